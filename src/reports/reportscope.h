#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

/// Which rows a report covers. A dated report takes invoices and sale lines
/// by their day and timed rows (wastage, paid in and out) from the first
/// day's midnight to the end of the last day. An X or Z report takes
/// invoices after the last Z marker up to an upper invoice fixed when the
/// report starts, and timed rows after the marker's time up to the start
/// time, so every statement of one report sees the same period.
struct ReportScope {
    bool byDate = true;
    QDate from, to;

    qint64 afterInvoice = 0; // last Z marker's invoice
    qint64 upToInvoice = 0;  // newest invoice when the report started
    bool hasMarker = false;  // no marker yet: no lower time bound at all
    QDateTime afterTime;     // last Z marker's time
    QDateTime upToTime;      // when the report started

    static ReportScope days(const QDate& from, const QDate& to);

    /// Condition on an invoice-numbered table (invoice, sale, invoicetaxes…)
    /// for the column `prefix` + "invoiceid" or `prefix` + "date".
    QString invoiceCondition(const QString& prefix = {}) const;
    QVariantList invoiceParams() const;
    /// Condition on a date-time column `column` (wastereturn, paidinout).
    QString timeCondition(const QString& column = QStringLiteral("date")) const;
    QVariantList timeParams() const;
};

/// Money as the reports add it: an exact sum in millionths of a pound,
/// rounded once to whole pence, a half penny away from zero.
namespace ReportMoney {
qint64 pence(qint64 micro);
/// A stored double taken at its written value (11.37, 0.175).
qint64 micro(double pounds);
/// "12.30  ": a report amount, two decimals and two blanks.
QString cell(qint64 pence);
/// SQL: the column as an exact decimal at its written value.
QString exact(const QString& column);
/// SQL: the exact sum of an expression in millionths of a pound, as an integer.
QString microSum(const QString& expression);
} // namespace ReportMoney
