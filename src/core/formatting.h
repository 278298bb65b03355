#pragma once

#include <QDate>
#include <QString>
#include <QTime>

/// The few ways this program writes numbers and dates as text.
namespace Fmt {
/// Money as shown everywhere: "0.00", rounded by RoundMoney.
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
/// The one rule for money a person sees: whole pence, a half penny rounded
/// up (away from zero for a negative amount): 0.125 -> 0.13, 0.375 -> 0.38,
/// -0.125 -> -0.13. A value a hair off an exact half through binary
/// arithmetic (1.005 is 1.00499999...) counts as the half it stands for.
/// The result is the double nearest to its two-decimal text, so sums and
/// comparisons of rounded amounts are exact to the penny.
double RoundMoney(double pounds);
/// The same amount in whole pence, by the same rule (also for adding money
/// exactly).
qint64 Pence(double pounds);
} // namespace Fmt
