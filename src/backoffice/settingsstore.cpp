/*
 * Reads and writes the shop-wide settings rows and checks typed values before they are saved.
 * Stored reads every key and value in one query. Save writes each given key inside a single write
 * transaction and raises settingsChanged only when that transaction succeeded. valueInForce gives
 * the value assumed for a key with no row. The check functions build on wholeNumberIn, and each
 * returns an empty text for a good value.
 */
#include "backoffice/settingsstore.h"

#include "core/database.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <QStringList>
#include <cmath>

QString SettingsStore::valueInForce(const QString& key)
{
    // Built once, on first use. A key not listed here gives an empty text, which is QHash::value's
    // default.
    static const QHash<QString, QString> inForce = {
        {QStringLiteral("autoreceipt"), QStringLiteral("No")},
        {QStringLiteral("cardprocess"), QStringLiteral("No")},
        {QStringLiteral("cashback"), QStringLiteral("No")},
        {QStringLiteral("vkeyboard"), QStringLiteral("Yes")},
        {QStringLiteral("poledisplayport"), QStringLiteral("4")},
        {QStringLiteral("poledisplaysettings"), QStringLiteral("9600,N,8,1")},
        {QStringLiteral("yespayip"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("yespayport"), QStringLiteral("8050")},
        {QStringLiteral("cashdrawercode"), QStringLiteral("27,112,0,25,250")},
    };
    return inForce.value(key);
}

std::optional<QHash<QString, QString>> SettingsStore::Stored()
{
    try {
        QHash<QString, QString> out;
        for (const Row& row : m_till.db.query(QStringLiteral("select property, value from sysdatatext")))
            out.insert(row.text(QStringLiteral("property")), row.text(QStringLiteral("value")));
        return out;
    } catch (const DbError& e) {
        // A failed query is reported through the database and becomes nullopt rather than an empty
        // map, so callers can tell an empty table from an unreadable one.
        m_till.db.reportFailure(e, e.text());
        return std::nullopt;
    }
}

bool SettingsStore::Save(const KeyValues& keys)
{
    const bool saved = write([&](Database& db) {
        for (const auto& [key, value] : keys) {
            // Each key is looked up first: no row means insert, otherwise its existing row is
            // updated in place.
            const Rows found =
                db.query(QStringLiteral("select * from sysdatatext where property = ?"), {key});
            if (found.isEmpty())
                db.ExecuteSql(QStringLiteral("insert into sysdatatext values(?, ?)"), {key, value});
            else
                db.ExecuteSql(QStringLiteral("update sysdatatext set value=? where property=?"),
                              {value, key});
        }
    });
    // settingsChanged goes out only after the whole transaction succeeded; a failed save announces
    // nothing.
    if (saved)
        emit m_till.events.settingsChanged();
    return saved;
}

namespace
{
/// A whole number written in plain digits, within [low, high].
bool wholeNumberIn(const QString& text, int low, int high)
{
    // A limit of five characters keeps toInt within int range (the largest is 99999), and the
    // digits-only test refuses signs, spaces and dots.
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int n = text.toInt();
    return n >= low && n <= high;
}
} // namespace

QString SettingsStore::checkPort(const QString& text)
{
    // For example, "8050" passes; "0" and "65536" fail the range, and "80a" fails the digit test.
    return wholeNumberIn(text, 1, 65535) ? QString()
                                         : QStringLiteral("Please enter a port number from 1 to 65535");
}

QString SettingsStore::checkIpAddress(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    bool ok = parts.size() == 4;
    for (const QString& part : parts)
        ok = ok && part.size() <= 3 && wholeNumberIn(part, 0, 255);
    return ok ? QString() : QStringLiteral("Please enter an IP address such as 127.0.0.1");
}

QString SettingsStore::checkDrawerCode(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty text is refused outright; otherwise every comma-separated part must be 0 to 255. So
    // "27,112,0,25,250" passes, while "27,,0" or a trailing comma fails on the empty part.
    bool ok = !text.isEmpty();
    for (const QString& part : parts)
        ok = ok && part.size() <= 3 && wholeNumberIn(part, 0, 255);
    return ok ? QString()
              : QStringLiteral(
                    "Please enter the cash drawer code as numbers from 0 to 255 separated by commas");
}

QString SettingsStore::checkTillFloat(const QString& text)
{
    bool ok = false;
    const double amount = text.toDouble(&ok);
    // Any number above zero passes; "0", negatives, text that doesn't parse and infinite or NaN
    // values are refused.
    return ok && std::isfinite(amount) && amount > 0 ? QString() : QStringLiteral("Please enter valid value");
}
