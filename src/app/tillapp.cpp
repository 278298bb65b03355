#include "app/tillapp.h"

#include "core/analysislink.h"
#include "core/appfolder.h"
#include "core/detachedprocesslauncher.h"
#include "core/loginservice.h"
#include "core/mainmenulogic.h"
#include "core/schemaupgrade.h"
#include "core/tillidentity.h"
#include "core/screens/dialogmessages.h"
#include "core/screens/frmconfirm.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmlogin.h"
#include "core/screens/frmmain.h"
#include "core/screens/frmmanagerfunction.h"
#include "core/screens/frmmessage.h"
#include "core/screens/frmsmallkeypad.h"
#include "core/screens/frmsplash.h"
#include "core/screens/touchstyle.h"
#include "devices/cashdrawer.h"
#include "devices/devicecashdrawer.h"
#include "devices/poledisplay.h"
#include "devices/printer.h"
#include "devices/printerfactory.h"
#include "devices/receipts.h"
#include "devices/serialpoledisplay.h"
#include "history/screens/frmhistory.h"
#include "sales/sale.h"
#include "sales/screens/frmitems.h"
#include "sales/screens/frmsales.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

TillApp::TillApp() : TillApp(Options{}) {}

TillApp::TillApp(Options options)
    : m_options(std::move(options)), m_log(AppFolder::filePath(QStringLiteral("Errorlog.log"))),
      m_settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey())
{
    QDir().mkpath(AppFolder::path());
    m_session.TillName = TillIdentity::read(AppFolder::filePath(QStringLiteral("till.ini")));
    m_message = std::make_unique<frmMessage>();
    m_confirm = std::make_unique<frmConfirm>();
    m_dialogMessages = std::make_unique<DialogMessages>(*m_message, *m_confirm);
    m_messages = m_options.messages ? m_options.messages : m_dialogMessages.get();
    m_db = std::make_unique<Database>(m_session, m_messages, &m_log);
    m_context = std::make_unique<TillContext>(TillContext{*m_db, *m_messages, m_session, m_options.clock ? *m_options.clock : m_clock, m_log});

    ProcessLauncher* launcher = m_options.launcher;
    if (!launcher) {
        m_ownLauncher = std::make_unique<DetachedProcessLauncher>();
        launcher = m_ownLauncher.get();
    }
    m_analysis = std::make_unique<AnalysisLink>(*m_messages, *launcher, AppFolder::path(), m_options.analysisPort);
    m_loginService = std::make_unique<LoginService>(*m_context, m_settings);
    m_mainLogic = std::make_unique<MainMenuLogic>(*m_context);

    buildCoreScreens();
    buildSubsystemScreens();
    wire();
}

TillApp::~TillApp() = default;

void TillApp::buildCoreScreens()
{
    m_splash = std::make_unique<frmSplash>();
    m_keyboard = addScreen<frmKeyboard>(QStringLiteral("frmKeyboard"));
    m_smallKeypad = addScreen<frmSmallKeypad>(QStringLiteral("frmSmallKeypad"), m_keypad, *m_messages);
    m_login = addScreen<frmLogin>(QStringLiteral("frmLogin"), *m_loginService, m_session, *m_keyboard);
    m_main = addScreen<frmMain>(QStringLiteral("frmMain"), *m_context, m_screens, *m_loginService, *m_mainLogic,
                                *m_analysis, *m_keyboard);
    m_managerFunction = addScreen<frmManagerFunction>(QStringLiteral("frmManagerFunction"), m_screens, *m_messages);
}

// ---------------------------------------------------------------------------
// Each subsystem constructs its devices and screens here, once, and
// registers every screen under its form name:
//     auto* sales = addScreen<frmSales>(QStringLiteral("frmSales"), context(), m_keypad, m_screens, ...);
//     m_keypad.registerTarget(Keypad::Sales, sales);
// Devices go into members of their own and set m_poleDisplay / m_cashDrawer.
// Menu buttons find screens by name; permission gating finds their buttons
// by objectName at each login.
// ---------------------------------------------------------------------------
void TillApp::buildSubsystemScreens()
{
    // Till devices. They read their settings from the session at each use,
    // so they follow what start-up loads; the printer is looked up at the
    // first document, so a till without one still starts.
    m_ownPoleDisplay = std::make_unique<SerialPoleDisplay>(m_session, *m_messages);
    m_poleDisplay = m_ownPoleDisplay.get();
    m_ownCashDrawer = std::make_unique<DeviceCashDrawer>(m_session, *m_messages, m_log);
    m_cashDrawer = m_ownCashDrawer.get();
    m_printer = PrinterFactory::CreateTillPrinter();
    m_receipts = std::make_unique<Receipts>(*m_context, *m_printer);
    if (m_options.poleDisplay)
        m_poleDisplay = m_options.poleDisplay;

    // Sales: the sales screen takes the keypad's Enter for target 0.
    m_sale = std::make_unique<Sale>(*m_context, *m_poleDisplay, m_keypad);
    // No card terminal link yet: card tenders are refused until it is built.
    m_sale->setTenderDevices(m_cashDrawer, m_receipts.get(), nullptr);
    m_sales = addScreen<frmSales>(QStringLiteral("frmSales"), *m_sale, m_keypad, &m_screens);
    addScreen<frmItems>(QStringLiteral("frmItems"), *m_sale, &m_screens);

    // History: both menus open it through MenuNavigation::openHistory; it
    // takes the keypad's Enter for target 13 and reprints with the receipts.
    addScreen<frmHistory>(QStringLiteral("frmHistory"), *m_context, m_receipts.get(), m_keypad, m_keyboard);
}

void TillApp::wire()
{
    // Start-up step: the pole display is opened through the sales screen,
    // which is thereby loaded hidden.
    QObject::connect(m_main, &frmMain::poleDisplayStartRequested, m_sales, &frmSales::IniPoleDisplay);
    QObject::connect(m_main, &frmMain::terminalClosed, m_main,
                     [this] { m_poleDisplay->DisplayTitle(QStringLiteral("TERMINAL CLOSED")); });

    QObject::connect(m_splash.get(), &frmSplash::finished, m_login, [this] {
        if (!LoginLoad()) {
            exitProgram(1);
            return;
        }
        m_login->showFullScreen();
        m_login->raise();
        m_login->activateWindow();
    });
    QObject::connect(m_login, &frmLogin::loggedIn, m_main, [this] {
        m_main->ShowAfterLogin();
        m_login->hide();
    });
    QObject::connect(m_login, &frmLogin::exitRequested, m_main, [this] {
        m_screens.disableAll();
        m_analysis->CloseTallyscope();
        exitProgram(0);
    });
    QObject::connect(m_main, &frmMain::shutDownRequested, m_main, [this] { exitProgram(0); });
}

bool TillApp::start()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        TouchStyle::apply(*app);
    m_splash->show();
    m_splash->Start();
    return true;
}

bool TillApp::LoginLoad()
{
    KeepOnTop(m_keyboard, true);
    KeepOnTop(m_message.get(), true);
    m_session.VirtualKeyboard = true;
    ConnectionSettings cs;
    QString error;
    if (!m_settings.ReadConnectionSettings(&cs, &error)) {
        m_log.WriteErrorLog(error);
        m_messages->ShowError(error);
        return false;
    }
    if (!m_db->ConnectDatabase(cs, m_options.databaseName, &error)) {
        m_log.WriteErrorLog(error);
        m_messages->ShowError(QStringLiteral(
            "MySQL database not connected. Please do MySQL server settings through following settings window ..."));
        return false;
    }
    // A database left at an older version (a till started without the
    // scripts) is brought up to date in place before anything reads it.
    try {
        const SchemaUpgrade::Result r = SchemaUpgrade::upgrade(*m_db);
        for (const QString& step : r.applied)
            m_log.WriteErrorLog(QStringLiteral("Database upgraded to ") + step);
    } catch (const DbError& e) {
        m_log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        m_messages->ShowError(QStringLiteral("The shop's database could not be brought up to date: ") + e.text());
        return false;
    }
    return true;
}

void TillApp::exitProgram(int code)
{
    // After the current handler has returned, so no screen code runs on a
    // half-closed program.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}
