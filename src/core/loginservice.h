#pragma once

#include <QString>

class DbError;
class SettingsFile;
struct TillContext;

/// Login, logout and shut-down with their loginhistory rows. Staff are
/// checked against their stored password hash; the built-in administrator
/// ("admin", exact case) against the settings file.
class LoginService {
public:
    enum class LoginOutcome { Failed, LoggedIn, AdminPasswordNeeded };
    enum class LogoutOutcome { Cancelled, NothingOpen, LoggedOut };
    enum class ShutDownOutcome { Cancelled, ClosedOpenLogin, NoOpenLogin };

    static constexpr int AdminPasswordMin = 6;
    static constexpr int AdminPasswordMax = 35;

    LoginService(TillContext& till, const SettingsFile& settings);

    /// The login button. On success CurrentStaff is set and a login row is
    /// written. AdminPasswordNeeded: "admin" while no administrator password
    /// is stored; the caller asks for a new one (CreateAdminPassword).
    LoginOutcome Login(const QString& userName, const QString& password);

    /// Stores the first administrator password (typed twice) and logs the
    /// administrator in. Failed with a message when the two differ or the
    /// length is outside 6..35.
    LoginOutcome CreateAdminPassword(const QString& password, const QString& confirm);

    /// The rules an administrator password must meet, wherever it is set:
    /// the message to show, or an empty text when the two texts will do.
    static QString CheckAdminPassword(const QString& password, const QString& confirm);

    /// Asks, then closes the open login row this till wrote (status 1).
    /// NothingOpen: the last row was already closed; nothing else should happen.
    LogoutOutcome Logout();

    /// Asks, then closes an open login row with status 2. Anything but
    /// Cancelled means the program ends.
    ShutDownOutcome ShutDown();

private:
    void reportError(const DbError& e) const;
    bool recordLogin(const QString& staff);
    /// Closes this till's login row when it is still open; false when there
    /// is none or it is closed.
    bool closeLastLogin(int status);

    TillContext& m_till;
    const SettingsFile& m_settings;
    /// The loginhistory row this till's login wrote (0: none open).
    qint64 m_loginRowId = 0;
};
