/*
 * Turns a card terminal report reply into a CardReport. Fixed batch rows come from the reply's
 * numbered fields, then a group of rows is added for each Report element in the XML held in field
 * 48. Amounts arrive as whole pence and go through PenceText, while counts are copied as text. The
 * caller's CardReport is written only after every part has been read, so on failure it is left
 * untouched.
 */
#include "card/cardreport.h"

#include "core/formatting.h"

#include <QDomDocument>

namespace {
// DDMMYYYY as DD/MM/YYYY (characters 1-2, 3-4, 5 on).
QString dayText(const QString& ddmmyyyy)
{
    return ddmmyyyy.left(2) + QLatin1Char('/') + ddmmyyyy.mid(2, 2) + QLatin1Char('/') + ddmmyyyy.mid(4);
}

// Looks only at direct children and takes the first match. A missing child sets the error to name
// it, and that false return stops the caller's chain of reads.
bool childText(const QDomElement& parent, const QString& name, QString* text, QString* error)
{
    const QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        *error = QStringLiteral("the report has no %1").arg(name);
        return false;
    }
    *text = child.text();
    return true;
}
} // namespace

QString CardReport::PenceText(const QString& pence)
{
    bool ok = false;
    // Surrounding spaces are trimmed first, so ' 99 ' gives Fmt::Money(0.99). Text that is not a
    // whole number gives Fmt::Money(0).
    const qint64 value = pence.trimmed().toLongLong(&ok);
    return Fmt::Money(ok ? double(value) / 100 : 0);
}

bool CardReport::FromReply(const CardProtocol::CardReply& reply, bool z, CardReport* report, QString* error)
{
    QDomDocument xml;
    QString reason;
    int line = 0;
    int column = 0;
    // A parse failure reports Qt's reason together with the line and column inside field 48.
    if (!xml.setContent(reply.field(48), &reason, &line, &column)) {
        *error = QStringLiteral("%1 (line %2, column %3)").arg(reason).arg(line).arg(column);
        return false;
    }
    const QDomNodeList dates = xml.elementsByTagName(QStringLiteral("ReportDate"));
    if (dates.isEmpty()) {
        *error = QStringLiteral("the report has no ReportDate");
        return false;
    }
    CardReport out;
    out.z = z;
    // The first ReportDate found anywhere in the document is used, and any later ones are ignored.
    out.date = dayText(dates.at(0).toElement().text());
    out.title = (z ? QStringLiteral("Credit/Debit Card ZReport : ") : QStringLiteral("Credit/Debit Card XReport : "))
        + out.date;
    const CardReportRow blank;
    out.rows << CardReportRow{QStringLiteral("Batch No : ") + reply.field(25), QString()} << blank
             << CardReportRow{QStringLiteral("Total Sale Count :"), reply.field(16)} << blank
             << CardReportRow{QStringLiteral("Total Refund Count :"), reply.field(17)} << blank
             << CardReportRow{QStringLiteral("Total Sale Amount :"), PenceText(reply.field(18))} << blank
             << CardReportRow{QStringLiteral("Total Refund Amount :"), PenceText(reply.field(19))};
    // Report elements are found at any depth and are taken in document order.
    const QDomNodeList blocks = xml.elementsByTagName(QStringLiteral("Report"));
    for (int i = 0; i < blocks.size(); ++i) {
        const QDomElement block = blocks.at(i).toElement();
        QString scheme, creditCount, debitCount, creditTotals, debitTotals;
        if (!childText(block, QStringLiteral("CardScheme"), &scheme, error)
            || !childText(block, QStringLiteral("CreditCount"), &creditCount, error)
            || !childText(block, QStringLiteral("DebitCount"), &debitCount, error)
            || !childText(block, QStringLiteral("CreditTotals"), &creditTotals, error)
            || !childText(block, QStringLiteral("DebitTotals"), &debitTotals, error))
            return false;
        out.rows << blank << CardReportRow{scheme, QString()}
                 << CardReportRow{QStringLiteral("Credit Count :"), creditCount}
                 << CardReportRow{QStringLiteral("Debit Count :"), debitCount}
                 << CardReportRow{QStringLiteral("Credit Totals :"), PenceText(creditTotals)}
                 << CardReportRow{QStringLiteral("Debit Totals :"), PenceText(debitTotals)};
    }
    *report = out;
    return true;
}
