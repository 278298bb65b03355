/*
 * Builds the full-screen main menu: twelve buttons in a three-column grid, with a staff label and
 * a clock label. Most buttons look up their screen by button name in menuTargets and open it
 * through MenuNavigation, which reports when the screen could not be opened. On the first show,
 * ShowAfterLogin runs the one-time FormLoad. FormLoad places the shared keyboard, applies
 * permission gating, initialises the settings and starts the one-second clock. Later shows only
 * refresh the staff name and the gating. Logout and shutdown ask LoginService first; only then do
 * they hide screens and emit their signals.
 */
#include "core/screens/frmmain.h"

#include "core/analysislink.h"
#include "core/clock.h"
#include "core/loginservice.h"
#include "core/mainmenulogic.h"
#include "core/messages.h"
#include "core/permissions.h"
#include "core/screens/dialogmessages.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/menunavigation.h"
#include "core/screens/permissiongate.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString MainName = QStringLiteral("frmMain");
}

// Maps button object names to screen names. cmdRefund is listed, but its button opens history
// directly. The Business Analysis, Goto Windows, Logout and Shut Down buttons have their own
// handlers.
QList<MenuTarget> frmMain::menuTargets()
{
    return {
        {QStringLiteral("cmdSale"), QStringLiteral("frmSales")},
        {QStringLiteral("cmdRefund"), QStringLiteral("frmHistory")},
        {QStringLiteral("cmdReports"), QStringLiteral("frmReport")},
        {QStringLiteral("cmdManagerFunctions"), QStringLiteral("frmManagerFunction")},
        {QStringLiteral("cmdStock"), QStringLiteral("frmStockControl")},
        {QStringLiteral("cmdOrder"), QStringLiteral("frmOrder")},
        {QStringLiteral("cmdExpire"), QStringLiteral("frmExpireItems")},
        {QStringLiteral("cmdCustomer"), QStringLiteral("frmCustomer")},
    };
}

frmMain::frmMain(TillContext& till, ScreenRegistry& screens, LoginService& login, MainMenuLogic& logic,
                 AnalysisLink& analysis, frmKeyboard& keyboard, QWidget* parent)
    : QWidget(parent), m_till(till), m_screens(screens), m_login(login), m_logic(logic), m_analysis(analysis),
      m_keyboard(keyboard)
{
    setObjectName(MainName);
    setWindowTitle(QStringLiteral("Retail System"));
    TouchStyle::makeFullScreenWindow(this);

    auto* lblHeading = new QLabel(QStringLiteral("MAIN MENU"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty("role", QStringLiteral("heading"));
    lblHeading->setAlignment(Qt::AlignCenter);

    fraMain = new QFrame(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    fraMain->setProperty("role", QStringLiteral("frame"));
    auto* grid = new QGridLayout(fraMain);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    auto* cmdSale = TouchStyle::menuButton(fraMain, "cmdSale", "Point of Sale");
    auto* cmdRefund = TouchStyle::menuButton(fraMain, "cmdRefund", "History");
    auto* cmdReports = TouchStyle::menuButton(fraMain, "cmdReports", "Reports");
    auto* cmdManagerFunctions = TouchStyle::menuButton(fraMain, "cmdManagerFunctions", "Manager Functions");
    cmdBusinessAnalysis = TouchStyle::menuButton(fraMain, "cmdBusinessAnalysis", "Business Analysis");
    auto* cmdStock = TouchStyle::menuButton(fraMain, "cmdStock", "Stock Control");
    auto* cmdOrder = TouchStyle::menuButton(fraMain, "cmdOrder", "Orders");
    auto* cmdExpire = TouchStyle::menuButton(fraMain, "cmdExpire", "Expire Items");
    auto* cmdCustomer = TouchStyle::menuButton(fraMain, "cmdCustomer", "Customer");
    auto* cmdGotWindows = TouchStyle::menuButton(fraMain, "cmdGotWindows", "Goto Windows");
    auto* cmdLogout = TouchStyle::menuButton(fraMain, "cmdLogout", "Logout");
    auto* cmdShutdown = TouchStyle::menuButton(fraMain, "cmdShutdown", "Shut Down");
    const QList<QPushButton*> order{cmdSale,  cmdRefund, cmdReports,  cmdManagerFunctions, cmdBusinessAnalysis, cmdStock,
                                    cmdOrder, cmdExpire, cmdCustomer, cmdGotWindows,       cmdLogout,           cmdShutdown};
    // Button i goes to row i / 3 and column i % 3; for example, i = 4 (Business Analysis) lands at
    // row 1, column 1, and the twelve buttons fill rows 0 to 3.
    for (int i = 0; i < order.size(); ++i)
        grid->addWidget(order.at(i), i / 3, i % 3);

    lblStaff = new QLabel(this);
    lblStaff->setObjectName(QStringLiteral("lblStaff"));
    lblStaff->setProperty("role", QStringLiteral("status"));
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setProperty("role", QStringLiteral("status"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Heading on top, the frame centred, the two labels along the bottom
    // edge about 7 px in: the layout keeps it so on every resize.
    auto* outer = new QGridLayout(this);
    // Row 0 holds the heading, rows 1 and 3 are empty stretch rows that centre the frame in row 2,
    // and row 4 holds the labels.
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addWidget(lblHeading, 0, 0, 1, 3);
    outer->addWidget(fraMain, 2, 1);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(3, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    // The labels get a row of their own so their width never pushes the frame.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStaff, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch();
    bottom->addWidget(lblTime, 0, Qt::AlignRight | Qt::AlignBottom);
    outer->addLayout(bottom, 4, 0, 1, 3);

    // A button whose screen is not built yet says so instead of doing nothing.
    auto opens = [this](QPushButton* b, std::function<bool()> open) {
        // The result of open is passed to sayIfNotOpened, which reports through the till's
        // messages when the screen did not open.
        connect(b, &QPushButton::clicked, this, [this, open] { MenuNavigation::sayIfNotOpened(open(), m_till.messages); });
    };
    auto target = [](QPushButton* b) { return MenuNavigation::screenFor(menuTargets(), b->objectName()); };
    auto screen = [this, target](QPushButton* b) {
        // The screen name is looked up once, when the handler is connected, not on each click.
        return [this, name = target(b)] { return MenuNavigation::open(m_screens, name); };
    };
    auto alone = [this, target](QPushButton* b) {
        // openAlone is also given the main menu's name and the messages, unlike plain open.
        return [this, name = target(b)] { return MenuNavigation::openAlone(m_screens, name, MainName, m_till.messages); };
    };
    opens(cmdSale, screen(cmdSale));
    // History gets its own call with false instead of a lookup in menuTargets.
    opens(cmdRefund, [this] { return MenuNavigation::openHistory(m_screens, false); });
    opens(cmdReports, screen(cmdReports));
    opens(cmdManagerFunctions, alone(cmdManagerFunctions));
    connect(cmdBusinessAnalysis, &QPushButton::clicked, this, [this] {
        // Without its program the tool can only fail to start: say so now
        // rather than after the start guard.
        if (!m_analysis.toolInstalled()) {
            // The message names the missing file and the folder it was looked for in.
            m_till.messages.ShowInfo(QStringLiteral("The sales-analysis tool is not installed (%1 is not in %2)")
                                         .arg(AnalysisLink::toolFile(), m_analysis.appFolder()));
            return;
        }
        m_analysis.StartApp();
    });
    // The end of a request (also one from the orders screen) must not undo
    // the permission gating.
    connect(&m_analysis, &AnalysisLink::busyChanged, this,
            [this](bool busy) { cmdBusinessAnalysis->setEnabled(!busy && !m_analysisDenied); });
    opens(cmdStock, alone(cmdStock));
    opens(cmdOrder, screen(cmdOrder));
    opens(cmdExpire, screen(cmdExpire));
    opens(cmdCustomer, screen(cmdCustomer));
    connect(cmdGotWindows, &QPushButton::clicked, this, &frmMain::cmdGotWindows_Click);
    connect(cmdLogout, &QPushButton::clicked, this, &frmMain::cmdLogout_Click);
    connect(cmdShutdown, &QPushButton::clicked, this, &frmMain::cmdShutdown_Click);

    // The timer is only configured here; FormLoad starts it, and the call below fills the clock
    // label before that.
    Timer4.setInterval(1000);
    connect(&Timer4, &QTimer::timeout, this, &frmMain::UpdateClock);
    UpdateClock();
}

void frmMain::UpdateClock()
{
    // The label shows MainMenuLogic's format of the clock's current time.
    lblTime->setText(MainMenuLogic::ClockText(m_till.clock.now()));
}

void frmMain::ShowAfterLogin()
{
    showFullScreen();
    raise();
    activateWindow();
    // m_loaded makes FormLoad run once, on the first show after the first login.
    if (!m_loaded) {
        m_loaded = true;
        FormLoad();
    } else {
        // Later logins may be by different staff, so the name and the gating are read again.
        lblStaff->setText(m_till.session.CurrentStaff);
        ApplyPermissionGating();
    }
}

void frmMain::FormLoad()
{
    m_screenSize = size();
    // The keyboard is hidden and placed along the bottom of this window before it is made to stay
    // on top.
    m_keyboard.hide();
    placeKeyboard();
    lblStaff->setText(m_till.session.CurrentStaff);
    ApplyPermissionGating();
    KeepOnTop(&m_keyboard, true);
    // The settings are initialised before tillOpening is emitted and before the expiry check runs.
    m_logic.InitializeSettings();
    emit tillOpening();
    m_logic.CheckExpireQty();
    UpdateClock();
    // The timer starts last, after the clock label has been updated by hand.
    Timer4.start();
}

void frmMain::placeKeyboard()
{
    // The area is this window's rectangle in global coordinates.
    m_keyboard.SetLocation(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes before the first load are ignored, so the keyboard is never placed before FormLoad.
    if (!m_loaded)
        return;
    m_screenSize = size();
    placeKeyboard();
}

void frmMain::ApplyPermissionGating()
{
    const auto denied = m_logic.DeniedButtons();
    if (!denied) {
        // Fail closed: without the list of what is denied, nothing gated is
        // allowed (never what the previous member of staff was allowed).
        PermissionGate::Apply(m_screens, Permissions::allButtons());
        // The flag is set as well as the button being disabled, so a later busyChanged cannot
        // enable the button again.
        m_analysisDenied = true;
        cmdBusinessAnalysis->setEnabled(false);
        return;
    }
    PermissionGate::Apply(m_screens, *denied);
    // The button is denied when the list holds the pair of main menu name and the button's object
    // name.
    m_analysisDenied = denied->contains(Permissions::Button{MainName, cmdBusinessAnalysis->objectName()});
    // While the analysis link is busy, the button stays disabled, whatever the gating allows.
    if (m_analysis.busy())
        cmdBusinessAnalysis->setEnabled(false);
}

void frmMain::showTerminalClosed()
{
    emit terminalClosed();
}

void frmMain::cmdLogout_Click()
{
    // Any outcome other than LoggedOut leaves every screen as it is.
    if (m_login.Logout() != LoginService::LogoutOutcome::LoggedOut)
        return;
    // Every other screen is hidden, and errors from hiding them are shown through the till's
    // messages.
    m_screens.hideAllExcept({MainName}, [this](const QString& error) { m_till.messages.ShowError(error); });
    hide();
    // The login screen is shown before terminalClosed is emitted.
    m_screens.show(QStringLiteral("frmLogin"));
    showTerminalClosed();
}

void frmMain::cmdShutdown_Click()
{
    // Cancelled stops here; ClosedOpenLogin first returns to the login screen; every other outcome
    // goes straight to the shutdown steps below.
    const auto outcome = m_login.ShutDown();
    if (outcome == LoginService::ShutDownOutcome::Cancelled)
        return;
    if (outcome == LoginService::ShutDownOutcome::ClosedOpenLogin) {
        m_screens.show(QStringLiteral("frmLogin"));
        hide();
        showTerminalClosed();
    }
    // The close wait keeps the screens running; nothing may start now that
    // the program ends with it (a login, a sale).
    m_screens.disableAll();
    // The analysis link is closed before shutDownRequested is emitted.
    m_analysis.CloseTallyscope();
    emit shutDownRequested();
}

void frmMain::cmdGotWindows_Click()
{
    // The main menu is minimised, not hidden, and every other screen is hidden, with errors
    // reported through the messages.
    showMinimized();
    m_screens.hideAllExcept({MainName}, [this](const QString& error) { m_till.messages.ShowError(error); });
}
