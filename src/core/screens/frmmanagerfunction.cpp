#include "core/screens/frmmanagerfunction.h"

#include "core/screens/menunavigation.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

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

    struct Item {
        const char* name;
        const char* caption;
        const char* screen; // opened by name; null: a special action
    };
    const Item items[] = {
        {"cmdStaff", "Staff Management", "frmStaff"},
        {"cmdStaffLoginHistory", "Login History", "frmLoginHistory"},
        {"cmdPaidin", "Paid IN", nullptr},
        {"cmdPaidout", "Paid OUT", nullptr},
        {"cmdDepartmentSettings", "Department Settings", "frmDepartmentSettings"},
        {"cmdCurrencySettings", "Currency Settings", "frmCurrencySettings"},
        {"cmdStaffPermission", "Staff Permission", "frmStaffPermission"},
        {"cmdMixandMatch", "Mix And  Match", "frmMixandMatch"},
        {"cmdTaxes", "Tax", "frmTax"},
        {"cmdRefund", "Refund", nullptr},
        {"cmdSettings", "Settings", "frmSettings"},
        {"cmdBack", "<< Back", nullptr},
    };
    int i = 0;
    for (const Item& item : items) {
        QPushButton* b = TouchStyle::menuButton(fraManager, item.name, item.caption);
        grid->addWidget(b, i / 3, i % 3);
        ++i;
        if (item.screen) {
            const QString screen = QString::fromLatin1(item.screen);
            connect(b, &QPushButton::clicked, this,
                    [this, screen] { MenuNavigation::sayIfNotOpened(MenuNavigation::open(m_screens, screen), m_messages); });
        }
    }
    auto find = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    connect(find("cmdPaidin"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openPaidInOut(m_screens, false), m_messages); });
    connect(find("cmdPaidout"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openPaidInOut(m_screens, true), m_messages); });
    connect(find("cmdRefund"), &QPushButton::clicked, this,
            [this] { MenuNavigation::sayIfNotOpened(MenuNavigation::openHistory(m_screens, true), m_messages); });
    connect(find("cmdBack"), &QPushButton::clicked, this, [this] {
        hide();
        m_screens.show(QStringLiteral("frmMain"));
    });

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addWidget(lblHeading, 0, 0, 1, 3);
    outer->addWidget(fraManager, 2, 1);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(3, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}
