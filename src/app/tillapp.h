#pragma once

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/keypad.h"
#include "core/screens/screenregistry.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class AnalysisLink;
class AppServices;
class CardReceipts;
class CardTerminal;
class CashDrawer;
class DeviceCashDrawer;
class DialogMessages;
class LoginService;
class Messages;
class MainMenuLogic;
class PoleDisplay;
class Printer;
class ProcessLauncher;
class QWidget;
class Receipts;
class SerialPoleDisplay;
class frmConfirm;
class frmKeyboard;
class frmLogin;
class frmMain;
class frmManagerFunction;
class frmMessage;
class frmSmallKeypad;
class frmSplash;

/// Wires the program together: the shared state, the dialogs, the devices,
/// the start-up screens and the sequence splash -> login -> main menu.
/// Every subsystem builds and registers its own screens through its
/// registration function (subsystems.cpp); the app knows none of them.
class TillApp {
public:
    struct Options {
        QString databaseName = QStringLiteral("retaildb");
        /// Null: outside programs start detached with QProcess.
        ProcessLauncher* launcher = nullptr;
        quint16 analysisPort = 8020;
        /// Null: the shared message and confirmation windows.
        Messages* messages = nullptr;
        /// Null: the real time.
        const Clock* clock = nullptr;
        /// Null: the pole display on its serial port.
        PoleDisplay* poleDisplay = nullptr;
        /// Null: the cash drawer on its port device.
        CashDrawer* cashDrawer = nullptr;
    };

    TillApp();
    explicit TillApp(Options options);
    ~TillApp();

    /// Applies the touch look and shows the splash screen; the login screen
    /// follows after three ticks (it opens the database first).
    bool start();
    /// The login screen's load: reads the settings file and connects. False
    /// (shown and logged) when either fails.
    bool LoginLoad();
    /// After the splash: the login screen when LoginLoad succeeds; the
    /// settings screen for the connection when the database cannot be
    /// reached; otherwise the program ends.
    void OpenLogin();
    /// The last LoginLoad could not reach the database.
    bool databaseUnreachable() const { return m_unreachable; }
    /// The exit code the program was asked to end with (none while it runs).
    std::optional<int> requestedExit() const { return m_requestedExit; }

    TillContext& context() { return *m_context; }
    TillEvents& events() { return m_events; }
    ScreenRegistry& screens() { return m_screens; }
    Keypad& keypad() { return m_keypad; }
    frmSplash& splash() { return *m_splash; }
    frmLogin& login() { return *m_login; }
    frmMain& mainMenu() { return *m_main; }
    frmKeyboard& keyboard() { return *m_keyboard; }
    AnalysisLink& analysis() { return *m_analysis; }

private:
    void buildDevices();
    void buildCoreScreens();
    void wire();
    void exitProgram(int code);

    Options m_options;
    bool m_unreachable = false;
    std::optional<int> m_requestedExit;
    Session m_session;
    Clock m_clock;
    ErrorLog m_log;
    SettingsFile m_settings;
    Keypad m_keypad;
    TillEvents m_events;
    std::unique_ptr<frmMessage> m_message;
    std::unique_ptr<frmConfirm> m_confirm;
    std::unique_ptr<DialogMessages> m_dialogMessages;
    Messages* m_messages = nullptr;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TillContext> m_context;
    std::unique_ptr<ProcessLauncher> m_ownLauncher;
    std::unique_ptr<AnalysisLink> m_analysis;
    std::unique_ptr<LoginService> m_loginService;
    std::unique_ptr<MainMenuLogic> m_mainLogic;

    // Devices; a null drawer means "no such device" and every user copes.
    PoleDisplay* m_poleDisplay = nullptr;
    CashDrawer* m_cashDrawer = nullptr;
    std::unique_ptr<SerialPoleDisplay> m_ownPoleDisplay;
    std::unique_ptr<DeviceCashDrawer> m_ownCashDrawer;
    std::unique_ptr<Printer> m_printer;
    /// The invoice receipt (the sales screen at completion and RECEIPT, the
    /// history screen for reprints).
    std::unique_ptr<Receipts> m_receipts;
    /// The card terminal link and its receipts and reports on paper.
    std::unique_ptr<CardReceipts> m_cardReceipts;
    std::unique_ptr<CardTerminal> m_cardTerminal;

    // What the subsystems are handed, with the logic they keep for the run.
    std::unique_ptr<AppServices> m_services;

    // Screens last, so they go before everything they use.
    ScreenRegistry m_screens;
    std::unique_ptr<frmSplash> m_splash;
    frmKeyboard* m_keyboard = nullptr;
    frmSmallKeypad* m_smallKeypad = nullptr;
    frmLogin* m_login = nullptr;
    frmMain* m_main = nullptr;
    frmManagerFunction* m_managerFunction = nullptr;
};
