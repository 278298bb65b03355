/*
 * Builds the till program's objects and drives its start-up sequence. The constructor creates the
 * shared state, the message dialogs, the database, the context, the launcher, the analysis link
 * and the login and main-menu logic. It then builds the devices, the core screens, the AppServices
 * bundle handed to each subsystem registration, and finally the signal wiring; later steps take
 * references to earlier objects, so this order must hold. start() shows the splash, whose finished
 * signal calls OpenLogin; that runs LoginLoad to read the settings, connect and upgrade the
 * schema, then shows login, announces the unreachable database or exits. Every exit request goes
 * through exitProgram, which leaves QCoreApplication::exit to the event loop.
 */
#include "app/tillapp.h"

#include "app/subsystems.h"

#include "core/analysislink.h"
#include "core/appfolder.h"
#include "core/detachedprocesslauncher.h"
#include "core/loginservice.h"
#include "core/mainmenulogic.h"
#include "core/schemaupgrade.h"
#include "card/cardreceipts.h"
#include "card/cardterminal.h"
#include "core/screens/appservices.h"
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

#include <QApplication>
#include <QDir>
#include <QTimer>

TillApp::TillApp() : TillApp(Options{}) {}

TillApp::TillApp(Options options)
    : m_options(std::move(options)), m_log(AppFolder::filePath(QStringLiteral("Errorlog.log"))),
      m_settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey())
{
    // The log, till.ini and settings file all live in this folder; mkpath leaves an existing
    // folder as it is.
    QDir().mkpath(AppFolder::path());
    m_session.TillName = TillIdentity::read(AppFolder::filePath(QStringLiteral("till.ini")));
    m_message = std::make_unique<frmMessage>();
    m_confirm = std::make_unique<frmConfirm>();
    m_dialogMessages = std::make_unique<DialogMessages>(*m_message, *m_confirm);
    // A Messages given in Options replaces the dialogs for every later user, but the dialogs are
    // still built either way.
    m_messages = m_options.messages ? m_options.messages : m_dialogMessages.get();
    m_db = std::make_unique<Database>(m_session, m_messages, &m_log);
    // The context holds references, so the database, messages, session, clock, log and events must
    // outlive it; a clock given in Options takes the place of m_clock.
    m_context = std::make_unique<TillContext>(TillContext{*m_db, *m_messages, m_session, m_options.clock ? *m_options.clock : m_clock, m_log, m_events});

    // Without a launcher in Options the app owns a DetachedProcessLauncher; launcher then points
    // at whichever one is used and is later handed to the services.
    ProcessLauncher* launcher = m_options.launcher;
    if (!launcher) {
        m_ownLauncher = std::make_unique<DetachedProcessLauncher>();
        launcher = m_ownLauncher.get();
    }
    m_analysis = std::make_unique<AnalysisLink>(*m_messages, *launcher, AppFolder::path(), m_options.analysisPort);
    m_loginService = std::make_unique<LoginService>(*m_context, m_settings);
    m_mainLogic = std::make_unique<MainMenuLogic>(*m_context);

    // Devices come before the services, which take the pole display, drawer and receipts; the core
    // screens need the login service, main logic and analysis link built above.
    buildDevices();
    buildCoreScreens();
    // Settings saved anywhere are read again into the session's switches,
    // before any subsystem hears of the change.
    QObject::connect(&m_events, &TillEvents::settingsChanged, m_main, [this] { m_mainLogic->InitializeSettings(); });
    m_services = std::make_unique<AppServices>(*m_context, m_keypad, *m_keyboard, *m_poleDisplay, m_cashDrawer,
                                               m_receipts.get());
    m_services->settingsFile = &m_settings;
    m_services->cardTerminal = m_cardTerminal.get();
    m_services->cardPayments = m_cardTerminal.get();
    m_services->launcher = launcher;
    m_services->analysis = m_analysis.get();
    // Each subsystem registers into m_screens with the filled-in services, so the settings, card,
    // launcher and analysis fields must be set before this loop.
    for (const ScreenRegistration registration : subsystemRegistrations())
        registration(*m_services, m_screens);
    // Wiring comes last because it connects signals of m_main, m_login and m_splash, which exist
    // only after buildCoreScreens.
    wire();
}

TillApp::~TillApp() = default;

void TillApp::buildCoreScreens()
{
    m_splash = std::make_unique<frmSplash>();
    // The keyboard is created first because frmLogin and frmMain take it by reference; frmMain and
    // frmManagerFunction also receive the registry itself.
    m_keyboard = m_screens.create<frmKeyboard>(QStringLiteral("frmKeyboard"));
    m_smallKeypad = m_screens.create<frmSmallKeypad>(QStringLiteral("frmSmallKeypad"), m_keypad, *m_messages);
    m_login = m_screens.create<frmLogin>(QStringLiteral("frmLogin"), *m_loginService, m_session, *m_keyboard);
    m_main = m_screens.create<frmMain>(QStringLiteral("frmMain"), *m_context, m_screens, *m_loginService, *m_mainLogic,
                                       *m_analysis, *m_keyboard);
    m_managerFunction =
        m_screens.create<frmManagerFunction>(QStringLiteral("frmManagerFunction"), m_screens, *m_messages);
}

void TillApp::buildDevices()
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
    m_cardReceipts = std::make_unique<CardReceipts>(*m_context, *m_printer);
    m_cardTerminal = std::make_unique<CardTerminal>(*m_context, m_cardReceipts.get());
    // Devices from Options replace only the pointers; the owned serial pole display and device
    // drawer are still built and kept alive.
    if (m_options.poleDisplay)
        m_poleDisplay = m_options.poleDisplay;
    if (m_options.cashDrawer)
        m_cashDrawer = m_options.cashDrawer;
}

void TillApp::wire()
{
    // The main menu's first load is the till opening: the subsystems do
    // their start-up work (the sales screen opens the pole display).
    QObject::connect(m_main, &frmMain::tillOpening, &m_events, &TillEvents::tillOpening);
    QObject::connect(m_main, &frmMain::terminalClosed, m_main,
                     [this] { m_poleDisplay->DisplayTitle(QStringLiteral("TERMINAL CLOSED")); });

    // The login screen opens only once the splash has finished; OpenLogin may instead end the run
    // or hand over to the settings screen.
    QObject::connect(m_splash.get(), &frmSplash::finished, m_login, [this] { OpenLogin(); });
    QObject::connect(m_login, &frmLogin::loggedIn, m_main, [this] {
        m_main->ShowAfterLogin();
        m_login->hide();
    });
    // Leaving from the login screen disables every screen and closes the analysis program before
    // the exit is queued.
    QObject::connect(m_login, &frmLogin::exitRequested, m_main, [this] {
        m_screens.disableAll();
        m_analysis->CloseTallyscope();
        exitProgram(0);
    });
    QObject::connect(m_main, &frmMain::shutDownRequested, m_main, [this] { exitProgram(0); });
    QObject::connect(&m_events, &TillEvents::endRequested, m_main, [this] {
        m_screens.disableAll();
        exitProgram(0);
    });
}

bool TillApp::start()
{
    // qobject_cast yields null under a plain QCoreApplication, so the touch style is skipped
    // there.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        TouchStyle::apply(*app);
    m_splash->show();
    m_splash->Start();
    // Always true; failures show up later, in LoginLoad.
    return true;
}

void TillApp::OpenLogin()
{
    if (!LoginLoad()) {
        // m_unreachable, set by LoginLoad, separates a connection failure from a failed schema
        // upgrade; only the upgrade failure ends the run with code 1.
        if (m_unreachable)
            // The settings screen takes over; saving the connection ends the run.
            emit m_events.databaseUnreachable();
        else
            exitProgram(1);
        return;
    }
    m_login->showFullScreen();
    m_login->raise();
    m_login->activateWindow();
}

bool TillApp::LoginLoad()
{
    // Reset on each call so databaseUnreachable() reports only this attempt.
    m_unreachable = false;
    KeepOnTop(m_keyboard, true);
    KeepOnTop(m_message.get(), true);
    m_session.VirtualKeyboard = true;
    ConnectionSettings cs;
    QString error;
    // An unreadable settings file leaves nothing to connect with: the
    // connection fails as it would with wrong settings.
    bool readable = m_settings.ReadConnectionSettings(&cs, &error);
    if (!readable) {
        m_log.WriteErrorLog(error);
        m_messages->ShowError(error);
    }
    // The short-circuit keeps ConnectDatabase from running with unread settings; the connect error
    // is logged only when the file was readable, since an unreadable file was already logged
    // above.
    if (!readable || !m_db->ConnectDatabase(cs, m_options.databaseName, &error)) {
        m_unreachable = true;
        if (readable)
            m_log.WriteErrorLog(error);
        m_messages->ShowError(QStringLiteral(
            "MySQL database not connected. Please do MySQL server settings through following settings window ..."));
        return false;
    }
    // A database left at an older version (a till started without the
    // scripts) is brought up to date in place before anything reads it.
    try {
        const SchemaUpgrade::Result r = SchemaUpgrade::upgrade(*m_db);
        // Each step in r.applied is written to the error log as a record of the upgrade.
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
    if (!m_requestedExit)
        m_requestedExit = code;
    // requestedExit keeps only the first code asked for, while each call still queues its own exit
    // with its own code, run by the event loop at zero delay.
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}
