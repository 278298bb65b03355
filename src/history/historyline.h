#pragma once

#include <QString>

/// One row of the invoice line grid: a row code the cashier never sees (the
/// line number, "-D<offerid>", "-T<taxid>" or "0" for refunds), the text and
/// the amount, both as shown.
struct HistoryLine {
    QString code;
    QString text;
    QString amount;

    friend bool operator==(const HistoryLine&, const HistoryLine&) = default;
};
