#pragma once

#include "core/database.h"

#include <QString>

class SettingsFile;
struct TillContext;

/// The settings screen's part that lives in the settings file rather than
/// the database: the server connection, the administrator password, and
/// creating the shop's database from the creation script. Secrets typed here
/// go only into the settings file (the administrator password scrambled, as
/// login reads it) or to the server; no message or log line carries them.
class ServerSettings {
public:
    ServerSettings(TillContext& till, const SettingsFile& file, QString scriptPath);

    /// The connection settings to show: server, user and driver version from
    /// the settings file, never the password. Empty when the file cannot be read.
    ConnectionSettings Shown() const;

    /// Stores a new administrator password, typed twice. Only the logged-in
    /// administrator may; the rules are the login's. No message on success.
    bool SaveAdminPassword(const QString& password, const QString& confirm);

    /// Stores the connection settings. True when they were stored: the
    /// shut-down message has been shown and the program must end, since the
    /// connection is opened once per run.
    bool SaveConnectionSettings(const ConnectionSettings& settings);

    /// "Setup Database" with the typed settings (asks first). True when the
    /// program must end: while connected, a script that ran replaced the
    /// database the till works in (the shut-down message has been shown).
    bool SetupDatabase(const ConnectionSettings& settings, bool tillConnected);

    static QString shutdownText();

private:
    void fail(const QString& error);

    TillContext& m_till;
    const SettingsFile& m_file;
    QString m_scriptPath;
};
