#pragma once

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/keypad.h"
#include "core/screens/screenregistry.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"

#include <QString>
#include <memory>
#include <vector>

class AnalysisLink;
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
class Sale;
class frmConfirm;
class frmKeyboard;
class frmLogin;
class frmMain;
class frmManagerFunction;
class frmMessage;
class frmSmallKeypad;
class frmSplash;
class frmSales;

/// Wires the program together: the shared state, the dialogs, every screen
/// (created once, registered by form name) and the start-up sequence
/// splash -> login -> main menu.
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

    TillContext& context() { return *m_context; }
    ScreenRegistry& screens() { return m_screens; }
    Keypad& keypad() { return m_keypad; }
    frmSplash& splash() { return *m_splash; }
    frmLogin& login() { return *m_login; }
    frmMain& mainMenu() { return *m_main; }
    frmKeyboard& keyboard() { return *m_keyboard; }
    AnalysisLink& analysis() { return *m_analysis; }
    Sale& sale() { return *m_sale; }
    frmSales& sales() { return *m_sales; }

private:
    void buildCoreScreens();
    void buildSubsystemScreens();
    void wire();
    void exitProgram(int code);

    /// Creates a screen once, registers it under its form name and keeps it
    /// for the whole run.
    template <typename T, typename... Args> T* addScreen(const QString& name, Args&&... args)
    {
        auto screen = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = screen.get();
        m_screens.registerScreen(name, raw);
        m_ownedScreens.push_back(std::move(screen));
        return raw;
    }

    Options m_options;
    Session m_session;
    Clock m_clock;
    ErrorLog m_log;
    SettingsFile m_settings;
    Keypad m_keypad;
    ScreenRegistry m_screens;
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

    // Devices: constructed in buildSubsystemScreens by the devices code; null
    // means "no such device" and every user copes with that.
    PoleDisplay* m_poleDisplay = nullptr;
    CashDrawer* m_cashDrawer = nullptr;
    std::unique_ptr<SerialPoleDisplay> m_ownPoleDisplay;
    std::unique_ptr<DeviceCashDrawer> m_ownCashDrawer;
    std::unique_ptr<Printer> m_printer;
    /// The invoice receipt (the sales screen at completion and RECEIPT, the
    /// history screen for reprints).
    std::unique_ptr<Receipts> m_receipts;

    // The sale in progress, shared by the sales screen and the items page.
    std::unique_ptr<Sale> m_sale;

    // Screens last, so they go before everything they use.
    std::vector<std::unique_ptr<QWidget>> m_ownedScreens;
    std::unique_ptr<frmSplash> m_splash;
    frmKeyboard* m_keyboard = nullptr;
    frmSmallKeypad* m_smallKeypad = nullptr;
    frmLogin* m_login = nullptr;
    frmMain* m_main = nullptr;
    frmManagerFunction* m_managerFunction = nullptr;
    frmSales* m_sales = nullptr;
};
