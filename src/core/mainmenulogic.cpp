/*
 * Startup and menu helpers built on the shared TillContext. InitializeSettings writes fixed values
 * into several Session fields before reading the key/value settings table, so the table only needs
 * rows for what differs. CheckExpireQty and DeniedButtons query the database and turn a DbError
 * into a message instead of letting it reach the menu. ClockText is pure formatting.
 */
#include "core/mainmenulogic.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/expiryrule.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <cmath>

std::optional<QList<Permissions::Button>> MainMenuLogic::DeniedButtons()
{
    try {
        // A DbError here becomes nullopt, which tells the caller to shut every gated button rather
        // than none.
        return Permissions::DeniedButtons(m_till.db, m_till.session.CurrentStaff);
    } catch (const DbError& e) {
        m_till.log.WriteErrorLog(QStringLiteral("Permissions of %1: %2").arg(m_till.session.CurrentStaff, e.text()));
        m_till.messages.ShowError(Permissions::readFailureMessage());
        return std::nullopt;
    }
}

void MainMenuLogic::InitializeSettings()
{
    Session& s = m_till.session;
    // Pole display defaults (SetPoleDisplayDefaults), then the other switches.
    s.PolePortNo = 4;
    s.PoleCommSettings = QStringLiteral("9600,N,8,1");
    s.AutoReceipt = false;
    s.CardProcess = false;
    s.YespayHost = QStringLiteral("127.0.0.1");
    s.YespayPort = QStringLiteral("8050");
    s.CashDrawerCode = QStringLiteral("27,112,0,25,250");
    try {
        for (const Row& row : m_till.db.query(QStringLiteral("select * from sysdatatext"))) {
            const QString key = row.text(QStringLiteral("property"));
            // A poledisplayport value of " 3.6" is trimmed and rounded to 4, and text that is not
            // a number becomes 0.
            const QString value = row.text(QStringLiteral("value"));
            // Only "Yes" in exact case switches a flag on; "yes", "Y" or an empty value switch it
            // off.
            const bool yes = value == QLatin1String("Yes");
            // Unknown property names are ignored. When a name appears twice, the later row wins.
            if (key == QLatin1String("autoreceipt"))
                s.AutoReceipt = yes;
            else if (key == QLatin1String("cardprocess"))
                s.CardProcess = yes;
            else if (key == QLatin1String("cashback"))
                s.CashbackEnabled = yes;
            else if (key == QLatin1String("vkeyboard"))
                s.VirtualKeyboard = yes;
            else if (key == QLatin1String("poledisplayport"))
                s.PolePortNo = int(std::lround(value.trimmed().toDouble()));
            else if (key == QLatin1String("poledisplaysettings"))
                s.PoleCommSettings = value;
            else if (key == QLatin1String("yespayip"))
                s.YespayHost = value;
            else if (key == QLatin1String("yespayport"))
                s.YespayPort = value;
            else if (key == QLatin1String("cashdrawercode"))
                s.CashDrawerCode = value;
            else if (key == QLatin1String("cashdrawerport"))
                s.CashDrawerPort = value;
        }
    } catch (const DbError& e) {
        // The till still runs on the defaults, but without its automatic
        // receipt or cash drawer the shop must know why.
        m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        // The query throws before any row is applied, so every switch keeps its default or earlier
        // value.
        m_till.messages.ShowError(settingsFailureMessage() + QStringLiteral(" (") + e.text() + QLatin1Char(')'));
    }
}

void MainMenuLogic::CheckExpireQty()
{
    try {
        // The statement is count(*) followed by ExpiryRule's clause, with the clock's current date
        // as its single bound value.
        const QVariant count = m_till.db.scalar(
            QStringLiteral("select count(*) as quantity ") + ExpiryRule::batchesDue(true),
            {m_till.clock.now().date()});
        // A count of zero, or a null count, shows nothing.
        if (count.toLongLong() > 0)
            m_till.messages.ShowInfo(
                QString::number(count.toLongLong()) +
                QStringLiteral(" Product type(s) about to expire. Please check all expiring items"));
    } catch (const DbError& e) {
        // Unlike the settings and permissions reads, this failure is shown but not logged.
        m_till.messages.ShowError(e.text());
    }
}

QString MainMenuLogic::ClockText(const QDateTime& at)
{
    // hour() and minute() are not padded, so 08:05 shows as "8:5".
    return at.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  ") + QString::number(at.time().hour()) +
           QLatin1Char(':') + QString::number(at.time().minute());
}
