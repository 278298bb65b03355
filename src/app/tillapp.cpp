#include "app/tillapp.h"

#include "core/appfolder.h"
#include "core/screens/dialogmessages.h"
#include "core/screens/frmconfirm.h"
#include "core/screens/frmmessage.h"
#include "core/settingsfile.h"

#include <QApplication>
#include <QDir>

TillApp::TillApp() : m_log(AppFolder::filePath(QStringLiteral("Errorlog.log")))
{
    QDir().mkpath(AppFolder::path());
    m_message = std::make_unique<frmMessage>();
    m_confirm = std::make_unique<frmConfirm>();
    m_messages = std::make_unique<DialogMessages>(*m_message, *m_confirm);
    m_db = std::make_unique<Database>(m_session, m_messages.get(), &m_log);
    m_context = std::make_unique<TillContext>(TillContext{*m_db, *m_messages, m_session, m_clock, m_log});
}

TillApp::~TillApp() = default;

bool TillApp::start()
{
    SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
    ConnectionSettings cs;
    QString error;
    if (!settings.ReadConnectionSettings(&cs, &error)) {
        m_log.WriteErrorLog(error);
        m_messages->ShowError(error);
        return false;
    }
    if (!m_db->ConnectDatabase(cs, QStringLiteral("retaildb"), &error)) {
        m_log.WriteErrorLog(error);
        m_messages->ShowError(QStringLiteral(
            "MySQL database not connected. Please do MySQL server settings through following settings window ..."));
        return false;
    }
    m_messages->ShowInfo(QStringLiteral("Tillora is connected to the shop's database."));
    QApplication::quit();
    return true;
}
