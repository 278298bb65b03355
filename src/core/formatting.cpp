#include "core/formatting.h"

#include <algorithm>
#include <cmath>

namespace Fmt {

QString Money(double value)
{
    // Shown by the one money rule, whatever the amount's binary noise.
    value = RoundMoney(value);
    if (value == 0.0)
        value = 0.0; // no "-0.00"
    QString s = QString::number(value, 'f', 2);
    if (s == QLatin1String("-0.00"))
        s = QStringLiteral("0.00");
    return s;
}

QString Number(double value)
{
    return QString::number(value, 'g', 15);
}

QString SqlDate(const QDate& d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString SqlTime(const QTime& t)
{
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

QString SqlDateTime(const QDateTime& dt)
{
    return SqlDate(dt.date()) + QLatin1Char(' ') + SqlTime(dt.time());
}

qint64 Pence(double pounds)
{
    const double scaled = std::abs(pounds) * 100;
    double whole = std::floor(scaled);
    // Amounts are made from prices, rates and percentages with few decimals;
    // a fraction within a millionth of a penny of a half is that half.
    const double tolerance = 1e-6 * std::max(1.0, scaled * 1e-6);
    if (scaled - whole >= 0.5 - tolerance)
        whole += 1;
    const qint64 pence = qint64(whole);
    return pounds < 0 ? -pence : pence;
}

double RoundMoney(double pounds)
{
    return double(Pence(pounds)) / 100.0;
}

double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double floorPart = std::floor(scaled);
    const double diff = scaled - floorPart;
    double result;
    if (diff > 0.5)
        result = floorPart + 1;
    else if (diff < 0.5)
        result = floorPart;
    else
        result = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1;
    return result / scale;
}

} // namespace Fmt
