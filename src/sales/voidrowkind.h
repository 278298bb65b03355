#pragma once

#include <QString>

/// The kind of a sale-grid row as Void sees it, worked out from the row's
/// code. Item and department lines (a plain line number) are Line.
enum class VoidRowKind {
    None = -1, // a "-<letter>" code Void does not know: Void does nothing
    Line = 0,
    Tax = 1,
    Offer = 2,
    Cash = 3,
    Coupon = 4,
    CardPayment = 5,
    Layaway = 6,
    Cashback = 8,
    CardCharge = 9,
    Discount = 10,
};

/// Classifies a grid row code: Line when it holds no "-" followed by a
/// capital letter, otherwise by the first such letter.
VoidRowKind CheckVoidItem(const QString& voiditem);
