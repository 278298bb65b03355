/*
 * Checks credentials and keeps this till's loginhistory row in step with who is logged in. Login
 * looks up staff names in the staff table and checks the name "admin" against the settings file.
 * CreateAdminPassword is the next step when Login answers AdminPasswordNeeded. Both end in
 * recordLogin, which inserts the row and remembers its id, and Logout and ShutDown later close
 * that same row through closeLastLogin. Each public method catches DbError and passes it to
 * reportError, so callers only see outcomes.
 */
#include "core/loginservice.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/staffpassword.h"
#include "core/tillcontext.h"

LoginService::LoginService(TillContext& till, const SettingsFile& settings) : m_till(till), m_settings(settings) {}

LoginService::LoginOutcome LoginService::Login(const QString& userName, const QString& password)
{
    Messages& msg = m_till.messages;
    // An empty name fails before any query. An empty password is passed on and judged like any
    // other.
    if (userName.isEmpty()) {
        msg.ShowError(QStringLiteral("Please enter username"));
        return LoginOutcome::Failed;
    }
    try {
        // Exact comparison: "Admin" or "ADMIN" is looked up in the staff table like any other
        // name.
        if (userName != QLatin1String("admin")) {
            const Rows rows = m_till.db.query(QStringLiteral("select password,displayname from staff where username=?"),
                                              {userName});
            if (rows.isEmpty()) {
                msg.ShowError(QStringLiteral("The username does not exist"));
                return LoginOutcome::Failed;
            }
            // The stored password column goes to StaffPassword::Verify unchanged. When several
            // rows share the username, the first row returned decides.
            if (!StaffPassword::Verify(rows.first().text(QStringLiteral("password")), password)) {
                msg.ShowError(QStringLiteral("Wrong password"));
                return LoginOutcome::Failed;
            }
            // The session records displayname, not the typed username, so permissions and later
            // history rows key on the display name.
            return recordLogin(rows.first().text(QStringLiteral("displayname"))) ? LoginOutcome::LoggedIn
                                                                                  : LoginOutcome::Failed;
        }
        QString stored;
        bool isStored = false;
        QString error;
        // Three results: false is a read failure with its text in error, and true with isStored
        // false means no administrator password exists yet.
        if (!m_settings.ReadAdminPassword(&stored, &isStored, &error)) {
            m_till.log.WriteErrorLog(error);
            msg.ShowError(error);
            return LoginOutcome::Failed;
        }
        if (!isStored)
            return LoginOutcome::AdminPasswordNeeded;
        // An exact, case-sensitive comparison against the settings value.
        if (password != stored) {
            msg.ShowError(QStringLiteral("The administrator password is incorrect"));
            return LoginOutcome::Failed;
        }
        return recordLogin(QStringLiteral("Administrator")) ? LoginOutcome::LoggedIn : LoginOutcome::Failed;
    } catch (const DbError& e) {
        reportError(e);
        return LoginOutcome::Failed;
    }
}

QString LoginService::CheckAdminPassword(const QString& password, const QString& confirm)
{
    // Counts QChar units: 6 to 35 inclusive pass, so "abcde" fails and a 35-character password
    // passes.
    if (password.size() < AdminPasswordMin || password.size() > AdminPasswordMax)
        return QStringLiteral("Password length must between 6 - 35");
    if (password != confirm)
        return QStringLiteral("Password and confirm field not matching");
    // The settings file holds single-byte text only.
    for (const QChar c : password) {
        // Above 255 is outside Latin-1: "é" (233) passes and "€" (8364) fails.
        if (c.unicode() > 255)
            return QStringLiteral("The password may only use plain letters, digits and signs");
    }
    return {};
}

LoginService::LoginOutcome LoginService::CreateAdminPassword(const QString& password, const QString& confirm)
{
    Messages& msg = m_till.messages;
    if (const QString refused = CheckAdminPassword(password, confirm); !refused.isEmpty()) {
        msg.ShowError(refused);
        return LoginOutcome::Failed;
    }
    // Another till may have stored one meanwhile: never overwrite it.
    QString stored;
    bool isStored = false;
    QString error;
    // Short-circuit order: the save is tried only after a successful read that found nothing. A
    // failed read and a failed save both land in the same log-and-show branch.
    if (!m_settings.ReadAdminPassword(&stored, &isStored, &error) ||
        (!isStored && !m_settings.SaveAdminPassword(password, &error))) {
        m_till.log.WriteErrorLog(error);
        msg.ShowError(error);
        return LoginOutcome::Failed;
    }
    // Reached only when the read succeeded and found a password. That stored password is kept and
    // the typed one is discarded.
    if (isStored) {
        msg.ShowError(QStringLiteral("An administrator password is already set. Please log in with it"));
        return LoginOutcome::Failed;
    }
    try {
        return recordLogin(QStringLiteral("Administrator")) ? LoginOutcome::LoggedIn : LoginOutcome::Failed;
    } catch (const DbError& e) {
        reportError(e);
        return LoginOutcome::Failed;
    }
}

void LoginService::reportError(const DbError& e) const
{
    m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
    m_till.messages.ShowError(e.text());
}

bool LoginService::recordLogin(const QString& staff)
{
    const QDateTime now = m_till.clock.now();
    // The row's own id: the same member of staff may be logged in on
    // another till, whose row is not ours to close.
    m_loginRowId = m_till.db.insert(
        QStringLiteral("insert into loginhistory(staff,startdate,starttime,loginstatus) values(?, ?, ?, 0)"),
        {staff, now.date(), now.time()});
    // Set after the insert, so an insert that throws DbError leaves CurrentStaff unchanged.
    m_till.session.CurrentStaff = staff;
    return true;
}

bool LoginService::closeLastLogin(int status)
{
    // Covers a till that never logged in and a second Logout or ShutDown after the first, since
    // the id is zeroed below.
    if (m_loginRowId <= 0)
        return false;
    const QDateTime now = m_till.clock.now();
    // loginstatus=0 leaves an already closed row alone: closed is then 0 and the method reports
    // false.
    const int closed =
        m_till.db.ExecuteSql(QStringLiteral("update loginhistory set enddate=?, endtime=?, loginstatus=? where id=? "
                                            "and loginstatus=0"),
                             {now.date(), now.time(), status, m_loginRowId});
    // Zeroed whether or not a row changed. If ExecuteSql throws, this line is skipped and the id
    // is kept for a later attempt.
    m_loginRowId = 0;
    return closed > 0;
}

LoginService::LogoutOutcome LoginService::Logout()
{
    // Any answer other than Yes counts as Cancelled, and no row is touched.
    if (m_till.messages.AskConfirm(QStringLiteral("Are you sure to logout ?")) != Messages::Yes)
        return LogoutOutcome::Cancelled;
    try {
        return closeLastLogin(1) ? LogoutOutcome::LoggedOut : LogoutOutcome::NothingOpen;
    } catch (const DbError& e) {
        reportError(e);
        return LogoutOutcome::NothingOpen;
    }
}

LoginService::ShutDownOutcome LoginService::ShutDown()
{
    if (m_till.messages.AskConfirm(QStringLiteral("Are you sure to shut down system ?")) != Messages::Yes)
        return ShutDownOutcome::Cancelled;
    try {
        // Status 2 marks a row closed by shut-down, against 1 for logout and 0 for still open.
        return closeLastLogin(2) ? ShutDownOutcome::ClosedOpenLogin : ShutDownOutcome::NoOpenLogin;
    } catch (const DbError& e) {
        // The program still ends.
        reportError(e);
        return ShutDownOutcome::NoOpenLogin;
    }
}
