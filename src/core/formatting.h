#pragma once

#include <QDate>
#include <QString>
#include <QTime>

/// The few ways this program writes numbers and dates as text.
namespace Fmt {
/// Money as shown everywhere: "0.00".
QString Money(double value);
/// A number as plain decimal text with a point, up to 15 significant digits
/// ("12.5", "3", "0.1").
QString Number(double value);
/// Dates and times without leading zeros: 2012-5-9, 9:5:7.
QString SqlDate(const QDate& d);
QString SqlTime(const QTime& t);
QString SqlDateTime(const QDateTime& dt);
/// Rounds half to even on the double, to the given decimals
/// (0.125 -> 0.12, 0.375 -> 0.38).
double RoundHalfEven(double value, int decimals = 2);
/// An amount in pounds as whole pence, rounded by the same rule, for adding
/// money exactly.
qint64 Pence(double pounds);
} // namespace Fmt
