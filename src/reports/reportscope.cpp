/*
 * Builds the SQL conditions and bound parameters that keep every report statement inside its
 * scope, and the whole-number money arithmetic the reports use. Each condition's placeholders
 * match its params list in count and order, so the two must always be used together. The money
 * helpers turn stored doubles into exact millionths, sum them in SQL as integers, and round once
 * to whole pence for display.
 */
#include "reports/reportscope.h"

#include "core/formatting.h"

#include <cmath>

ReportScope ReportScope::days(const QDate& from, const QDate& to)
{
    ReportScope s;
    s.byDate = true;
    s.from = from;
    s.to = to;
    return s;
}

QString ReportScope::invoiceCondition(const QString& prefix) const
{
    // Both ends are inclusive, so a one-day scope binds the same date twice.
    if (byDate)
        return prefix + QStringLiteral("date between ? and ?");
    return prefix + QStringLiteral("invoiceid > ? and ") + prefix + QStringLiteral("invoiceid <= ?");
}

QVariantList ReportScope::invoiceParams() const
{
    if (byDate)
        return {from, to};
    return {afterInvoice, upToInvoice};
}

QString ReportScope::timeCondition(const QString& column) const
{
    // The range is half-open on date-times: it runs from midnight of the first day up to, but not
    // including, the midnight after the last day. A seven-day scope therefore ends at the start of
    // the eighth day.
    if (byDate)
        return column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" < ?");
    // With no Z marker there is only an upper bound, and timeParams returns a single value to
    // match it.
    if (!hasMarker)
        return column + QStringLiteral(" <= ?");
    return column + QStringLiteral(" > ? and ") + column + QStringLiteral(" <= ?");
}

QVariantList ReportScope::timeParams() const
{
    if (byDate)
        return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    if (!hasMarker)
        return {upToTime};
    return {afterTime, upToTime};
}

namespace ReportMoney {

qint64 pence(qint64 micro)
{
    // Rounds half away from zero: 12345 gives (12345+5000)/10000 = 1 penny, 15000 gives 2, and
    // -15000 gives -2.
    const qint64 magnitude = (micro < 0 ? -micro : micro) + 5000;
    const qint64 p = magnitude / 10000;
    return micro < 0 ? -p : p;
}

qint64 micro(double pounds)
{
    // The value is scaled by a million and rounded to the nearest integer, so 11.37 becomes
    // 11370000.
    return std::llround(Fmt::Number(pounds).toDouble() * 1e6);
}

QString cell(qint64 p)
{
    return Fmt::Money(double(p) / 100.0) + QStringLiteral("  ");
}

QString exact(const QString& column)
{
    return QStringLiteral("cast(") + column + QStringLiteral(" as decimal(24,6))");
}

QString microSum(const QString& expression)
{
    // The product is cast to a signed integer in SQL, so callers read the result as a whole number
    // of millionths.
    return QStringLiteral("cast(sum(") + expression + QStringLiteral(") * 1000000 as signed)");
}

} // namespace ReportMoney
