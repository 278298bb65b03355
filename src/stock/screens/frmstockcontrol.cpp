/*
 * Builds the stock control menu as a centred two-column grid of touch buttons and wires each
 * button to the screen that menuTargets names for it. Each button's target screen is looked up by
 * the button's object name once, while the menu is built. "<< Back" hides this menu and shows the
 * main one, and the stock report is asked to rebuild itself. Every other button opens its screen
 * through MenuNavigation, which reports any screen that could not be opened. Add Stock and Update
 * Stock share one dialog, so addUpdateRequested is emitted first to tell it which mode to use.
 */
#include "stock/screens/frmstockcontrol.h"

#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "reports/screens/rptstock.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// The first string of each pair must match the object name given to a button below, because
// screenFor finds the target by that name; renaming a button in only one place leaves it with no
// screen.
QList<MenuTarget> frmStockControl::menuTargets()
{
    return {
        {QStringLiteral("cmdStockDetails"), QStringLiteral("frmStock")},
        {QStringLiteral("cmdAddStock"), QStringLiteral("frmAddUpdateStock")},
        {QStringLiteral("cmdUpdateStock"), QStringLiteral("frmAddUpdateStock")},
        {QStringLiteral("cmdViewAdds"), QStringLiteral("frmViewAddStock")},
        {QStringLiteral("cmdViewUpdates"), QStringLiteral("frmViewUpdateStock")},
        {QStringLiteral("cmdStockReport"), QStringLiteral("rptStock")},
        {QStringLiteral("cmdWasteReturns"), QStringLiteral("frmWasteReturn")},
        {QStringLiteral("cmdPriceChange"), QStringLiteral("frmPriceChange")},
        {QStringLiteral("cmdPaperRoundAllocation"), QStringLiteral("frmPaperAllocation")},
        {QStringLiteral("cmdBack"), QStringLiteral("frmMain")},
    };
}

frmStockControl::frmStockControl(ScreenRegistry& screens, Messages& messages, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStockControl"));
    setWindowTitle(QStringLiteral("Stock Control"));
    TouchStyle::makeFullScreenWindow(this);

    auto* lblHeading = new QLabel(QStringLiteral("STOCK CONTROL"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setProperty("role", QStringLiteral("heading"));
    lblHeading->setAlignment(Qt::AlignCenter);

    auto* fraStock = new QFrame(this);
    fraStock->setObjectName(QStringLiteral("fraStock"));
    fraStock->setProperty("role", QStringLiteral("frame"));
    auto* grid = new QGridLayout(fraStock);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);

    // The order sets the layout: item i goes to row i / 2 and column i % 2. Ten items give five
    // rows, so "Paper Round Allocation" (i = 8) sits at row 4, column 0 and "<< Back" (i = 9) at
    // row 4, column 1.
    const std::pair<const char*, const char*> items[] = {
        {"cmdStockDetails", "Stock Details"},
        {"cmdAddStock", "Add Stock"},
        {"cmdUpdateStock", "Update Stock"},
        {"cmdViewAdds", "View Adds"},
        {"cmdViewUpdates", "View Updates"},
        {"cmdStockReport", "Stock Report"},
        {"cmdWasteReturns", "Waste/Return"},
        {"cmdPriceChange", "Price Change"},
        {"cmdPaperRoundAllocation", "Paper Round Allocation"},
        {"cmdBack", "<< Back"},
    };
    int i = 0;
    for (const auto& [name, caption] : items) {
        QPushButton* b = TouchStyle::menuButton(fraStock, name, caption);
        grid->addWidget(b, i / 2, i % 2);
        ++i;
        // The name is read back from the widget that menuButton built, and the screen is resolved
        // here and captured by value, so a click does no lookup; screens and messages are captured
        // by reference and must outlive this menu.
        const QString button = b->objectName();
        const QString screen = MenuNavigation::screenFor(menuTargets(), button);
        connect(b, &QPushButton::clicked, this, [this, &screens, &messages, button, screen] {
            if (button == QLatin1String("cmdBack")) {
                hide();
                screens.show(screen);
                return;
            }
            if (button == QLatin1String("cmdStockReport")) {
                // The report is run afresh each time it is opened.
                if (auto* report = screens.screenAs<rptStock>(screen))
                    report->ShowReport();
                else
                    MenuNavigation::sayIfNotOpened(false, messages);
                return;
            }
            // The signal goes out before the dialog is opened so that it already has its mode when
            // it appears: false for Add, true for Update.
            if (button == QLatin1String("cmdAddStock") || button == QLatin1String("cmdUpdateStock"))
                emit addUpdateRequested(button == QLatin1String("cmdUpdateStock"));
            MenuNavigation::sayIfNotOpened(MenuNavigation::open(screens, screen), messages);
        });
    }

    // The heading spans three columns on row 0 and the frame sits in cell (2, 1); stretch on rows
    // 1 and 3 and on columns 0 and 2 keeps the frame centred at any window size.
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(7, 16, 7, 7);
    outer->addWidget(lblHeading, 0, 0, 1, 3);
    outer->addWidget(fraStock, 2, 1);
    outer->setRowStretch(1, 1);
    outer->setRowStretch(3, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}
