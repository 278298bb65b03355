#pragma once

#include "card/cardprotocol.h"

#include <QList>
#include <QString>

/// One row of a card report: a label and a value (both empty for a blank
/// row; a value alone is never given).
struct CardReportRow {
    QString label;
    QString value;
    bool operator==(const CardReportRow&) const = default;
};

/// The card terminal's X or Z report as shown on the reports screen and
/// printed: a title, the report date and its rows, read from a report reply
/// (the batch totals in its fields and the per-scheme blocks in the XML of
/// field 48).
struct CardReport {
    bool z = false;
    QString date; // DD/MM/YYYY
    QString title;
    QList<CardReportRow> rows;

    /// Reads a report reply. False with the reason when field 48 does not
    /// parse as XML or lacks an element; the reason is the text to show
    /// after "Card report error : ".
    static bool FromReply(const CardProtocol::CardReply& reply, bool z, CardReport* report, QString* error);
    /// Whole pence as pounds, "0.00" ("123456" -> "1234.56").
    static QString PenceText(const QString& pence);
};
