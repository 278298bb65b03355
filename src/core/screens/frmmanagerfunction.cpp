/*
 * Builds the manager functions menu as a full-screen window: a heading over a centred frame that
 * holds a three-column grid of twelve touch buttons. menuTargets() is the table from button object
 * names to screen names. The constructor looks up each ordinary button's screen in that table and
 * opens it through ScreenRegistry, and Messages reports any screen that could not be opened. Paid
 * IN, Paid OUT, Refund and Back are wired by hand because they pass an extra argument to the
 * opener or simply return to the main menu.
 */
#include "core/screens/frmmanagerfunction.h"

#include "core/screens/menunavigation.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Paid IN and Paid OUT both map to frmPaidinout, because the direction is not part of this table.
// The hand-wired handlers in the constructor pass it instead. Buttons marked opens false below are
// still listed, so the table names a destination for every button.
QList<MenuTarget> frmManagerFunction::menuTargets()
{
    return {
        {QStringLiteral("cmdStaff"), QStringLiteral("frmStaff")},
        {QStringLiteral("cmdStaffLoginHistory"), QStringLiteral("frmLoginHistory")},
        {QStringLiteral("cmdPaidin"), QStringLiteral("frmPaidinout")},
        {QStringLiteral("cmdPaidout"), QStringLiteral("frmPaidinout")},
        {QStringLiteral("cmdDepartmentSettings"), QStringLiteral("frmDepartmentSettings")},
        {QStringLiteral("cmdCurrencySettings"), QStringLiteral("frmCurrencySettings")},
        {QStringLiteral("cmdStaffPermission"), QStringLiteral("frmStaffPermission")},
        {QStringLiteral("cmdMixandMatch"), QStringLiteral("frmMixandMatch")},
        {QStringLiteral("cmdTaxes"), QStringLiteral("frmTax")},
        {QStringLiteral("cmdRefund"), QStringLiteral("frmHistory")},
        {QStringLiteral("cmdSettings"), QStringLiteral("frmSettings")},
        {QStringLiteral("cmdBack"), QStringLiteral("frmMain")},
    };
}

frmManagerFunction::frmManagerFunction(ScreenRegistry& screens, Messages& messages, QWidget* parent)
    : QWidget(parent), m_screens(screens), m_messages(messages)
{
    setObjectName(QStringLiteral("frmManagerFunction"));
    setWindowTitle(QStringLiteral("Manager Functions"));
    TouchStyle::makeFullScreenWindow(this);

    auto* lblHeading = new QLabel(QStringLiteral("MANAGER FUNCTIONS"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty("role", QStringLiteral("heading"));
    lblHeading->setAlignment(Qt::AlignCenter);

    auto* fraManager = new QFrame(this);
    fraManager->setObjectName(QStringLiteral("fraManager"));
    fraManager->setProperty("role", QStringLiteral("frame"));
    auto* grid = new QGridLayout(fraManager);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);

    // The order of items is the grid order: item i goes to row i / 3, column i % 3. Twelve items
    // therefore fill four rows of three.
    struct Item {
        const char* name;
        const char* caption;
        bool opens; // opens its screen from menuTargets(); false: a special action
    };
    const Item items[] = {
        {"cmdStaff", "Staff Management", true},
        {"cmdStaffLoginHistory", "Login History", true},
        {"cmdPaidin", "Paid IN", false},
        {"cmdPaidout", "Paid OUT", false},
        {"cmdDepartmentSettings", "Department Settings", true},
        {"cmdCurrencySettings", "Currency Settings", true},
        {"cmdStaffPermission", "Staff Permission", true},
        {"cmdMixandMatch", "Mix And  Match", true},
        {"cmdTaxes", "Tax", true},
        {"cmdRefund", "Refund", false},
        {"cmdSettings", "Settings", true},
        {"cmdBack", "<< Back", false},
    };
    // Worked example: cmdRefund is index 9, so it lands at row 3, column 0, and cmdBack at index
    // 11 lands at row 3, column 2.
    int i = 0;
    for (const Item& item : items) {
        QPushButton* b = TouchStyle::menuButton(fraManager, item.name, item.caption);
        grid->addWidget(b, i / 3, i % 3);
        ++i;
        if (item.opens) {
            // The screen name is looked up once, when the menu is built, and captured by value.
            // sayIfNotOpened shows a message when open reports that the screen could not be
            // opened.
            const QString screen = MenuNavigation::screenFor(menuTargets(), b->objectName());
            connect(b, &QPushButton::clicked, this,
                    [this, screen] { MenuNavigation::sayIfNotOpened(MenuNavigation::open(m_screens, screen), m_messages); });
        }
    }
    // findChild searches all descendants by default, so it finds buttons parented to fraManager.
    // Each of these four had opens false above, so each gets exactly one click handler.
    auto find = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The bool passed to openPaidInOut picks the direction: false for Paid IN, true for Paid OUT.
    // Both open the same screen.
    connect(find("cmdPaidin"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openPaidInOut(m_screens, false), m_messages); });
    connect(find("cmdPaidout"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openPaidInOut(m_screens, true), m_messages); });
    // Refund opens the history screen with its flag set to true. It does not go through the plain
    // frmHistory entry in menuTargets().
    connect(find("cmdRefund"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openHistory(m_screens, true), m_messages); });
    // This menu is hidden before the main menu is shown, so only one of the two full-screen
    // windows stays up.
    connect(find("cmdBack"), &QPushButton::clicked, this, [this] {
        hide();
        m_screens.show(QStringLiteral("frmMain"));
    });

    // The outer grid centres the frame. Rows 1 and 3 and columns 0 and 2 are empty stretch cells
    // around the frame at (2,1), and the heading spans all three columns of row 0.
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addWidget(lblHeading, 0, 0, 1, 3);
    outer->addWidget(fraManager, 2, 1);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(3, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}
