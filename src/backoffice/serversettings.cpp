#include "backoffice/serversettings.h"

#include "core/errorlog.h"
#include "core/loginservice.h"
#include "core/messages.h"
#include "core/schemarunner.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"

ServerSettings::ServerSettings(TillContext& till, const SettingsFile& file, QString scriptPath)
    : m_till(till), m_file(file), m_scriptPath(std::move(scriptPath))
{
}

QString ServerSettings::shutdownText()
{
    return QStringLiteral("Tillora shutting down. Please restart again ...");
}

void ServerSettings::fail(const QString& error)
{
    m_till.log.WriteErrorLog(error);
    m_till.messages.ShowError(error);
}

ConnectionSettings ServerSettings::Shown() const
{
    ConnectionSettings stored;
    QString error;
    if (!m_file.ReadConnectionSettings(&stored, &error))
        return {};
    stored.password.clear();
    return stored;
}

bool ServerSettings::SaveAdminPassword(const QString& password, const QString& confirm)
{
    // Anyone else who reaches this screen could otherwise give themselves
    // the administrator's login and every permission with it.
    if (m_till.session.CurrentStaff != QLatin1String("Administrator")) {
        m_till.messages.ShowError(QStringLiteral("Only the administrator can change the administrator password"));
        return false;
    }
    if (const QString refused = LoginService::CheckAdminPassword(password, confirm); !refused.isEmpty()) {
        m_till.messages.ShowError(refused);
        return false;
    }
    QString error;
    if (!m_file.SaveAdminPassword(password, &error)) {
        fail(error);
        return false;
    }
    return true;
}

bool ServerSettings::SaveConnectionSettings(const ConnectionSettings& settings)
{
    const auto refuse = [this](const char* message) {
        m_till.messages.ShowError(QString::fromLatin1(message));
        return false;
    };
    if (settings.server.isEmpty())
        return refuse("Please specify IP address");
    if (settings.user.isEmpty())
        return refuse("Please specify username");
    if (settings.password.isEmpty())
        return refuse("Please specify password");
    QString error;
    if (!m_file.SaveConnectionSettings(settings, &error)) {
        fail(error);
        return false;
    }
    m_till.messages.ShowInfo(shutdownText());
    return true;
}

bool ServerSettings::SetupDatabase(const ConnectionSettings& typed, bool tillConnected)
{
    // The boxes hold no TLS setting: the till's own holds for the server too.
    ConnectionSettings settings = typed;
    ConnectionSettings stored;
    QString error;
    if (settings.tlsCa.isEmpty() && m_file.ReadConnectionSettings(&stored, &error))
        settings.tlsCa = stored.tlsCa;
    SchemaRunner runner(&m_till.messages, &m_till.log);
    const SchemaRunner::Result result = runner.SetupDatabase(settings, m_scriptPath, true);
    // Once a statement of the script has run, the database this run works in
    // may be gone or empty, whatever the outcome: start again on the new one.
    if (!tillConnected || result.statementsRun == 0)
        return false;
    m_till.messages.ShowInfo(shutdownText());
    return true;
}
