/*
 * A code's first "-" plus capital letter picks its kind: no marker gives Line, and an unknown
 * letter gives None.
 */
#include "sales/voidrowkind.h"

#include <QRegularExpression>

VoidRowKind CheckVoidItem(const QString& voiditem)
{
    static const QRegularExpression marker(QStringLiteral("-[A-Z]"));
    const QRegularExpressionMatch m = marker.match(voiditem);
    if (!m.hasMatch())
        return VoidRowKind::Line;
    // captured(0) is the two-character marker, so at(1) is the letter: 'T' for "3-T2".
    switch (m.captured(0).at(1).unicode()) {
    case 'T':
        return VoidRowKind::Tax;
    case 'D':
        return VoidRowKind::Offer;
    case 'C':
        return VoidRowKind::Cash;
    case 'V':
        return VoidRowKind::Coupon;
    case 'B':
        return VoidRowKind::CardPayment;
    case 'L':
        return VoidRowKind::Layaway;
    case 'Q':
        return VoidRowKind::Cashback;
    case 'R':
        return VoidRowKind::CardCharge;
    case 'S':
        return VoidRowKind::Discount;
    default:
        return VoidRowKind::None;
    }
}
