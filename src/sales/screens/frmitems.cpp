/*
 * Shows a full-screen grid of product buttons for one department and sells the touched product
 * through the Sale. The Sale's itemsPageRequested signal drives it: LoadItems asks the Sale for
 * the department's buttons and stores each barcode in m_barcodes at the same index as its button,
 * then the page shows itself. A click looks up the barcode by button index, goes back to the sales
 * screen and only then calls SellItem. Buttons past the last product are blanked and disabled.
 */
#include "sales/screens/frmitems.h"

#include "core/formatting.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "sales/sale.h"
#include "sales/screens/salekey.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
const char* const StyleSheet = R"(
#frmItems { background: #14213d; }
QPushButton { font-size: 16px; font-weight: bold; border: 1px solid #56606b; border-radius: 6px;
  background: #2f6fb5; color: white; padding: 2px 6px; min-height: 52px; min-width: 0px; }
QPushButton:pressed { background: #ffd866; color: black; }
QPushButton:disabled { background: #3b4252; border-color: #4c566a; }
QPushButton#cmdBack { background: #1c4573; }
)";
}

frmItems::frmItems(Sale& sale, ScreenRegistry* screens, QWidget* parent)
    : QWidget(parent), m_sale(sale), m_screens(screens)
{
    setObjectName(QStringLiteral("frmItems"));
    setWindowTitle(QStringLiteral("Items"));
    TouchStyle::makeFullScreenWindow(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(StyleSheet));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 10);
    g->setSpacing(8);
    // Buttons go four to a row, so button k sits at row k/4, column k%4; for example k = 9 lands
    // at row 2, column 1.
    for (int k = 0; k < Sale::ItemButtonCount; ++k) {
        auto* b = new SaleKey(QString(), this);
        b->setObjectName(QStringLiteral("cmdItem(%1)").arg(k));
        connect(b, &QPushButton::clicked, this, [this, k] {
            // A blank button has an empty barcode and ignores the click.
            const QString code = m_barcodes.value(k);
            if (code.isEmpty())
                return;
            // Leaving this page before selling means whatever the sale does next happens with the
            // sales screen in front.
            backToSales();
            m_sale.SellItem(code);
        });
        g->addWidget(b, k / 4, k % 4);
        cmdItem.append(b);
    }
    auto* back = new SaleKey(QStringLiteral("<<BACK"), this);
    back->setObjectName(QStringLiteral("cmdBack"));
    connect(back, &QPushButton::clicked, this, &frmItems::backToSales);
    // BACK takes the cell just after the last item button; with 35 buttons that is row 8, column
    // 3.
    g->addWidget(back, Sale::ItemButtonCount / 4, Sale::ItemButtonCount % 4);
    // One empty barcode per button, so LoadItems can assign by index with m_barcodes[k]; without
    // this the list is empty and that index is out of range.
    for (int i = 0; i < Sale::ItemButtonCount; ++i)
        m_barcodes << QString();

    connect(&m_sale, &Sale::itemsPageRequested, this, [this](const QString& department) {
        LoadItems(department);
        // On the display the sales screen is on.
        if (m_screens)
            if (QWidget* sales = m_screens->screen(QStringLiteral("frmSales")); sales && sales->screen())
                setScreen(sales->screen());
        if (m_screens && m_screens->has(objectName()))
            m_screens->show(objectName());
        else
            show();
    });
}

void frmItems::LoadItems(const QString& departmentName)
{
    const QList<SaleItemButton> items = m_sale.LoadItems(departmentName);
    // Every button is rewritten, so nothing from the previous department survives; products beyond
    // the button count are not shown.
    for (int k = 0; k < cmdItem.size(); ++k) {
        const bool used = k < items.size();
        m_barcodes[k] = used ? items.at(k).barcode : QString();
        cmdItem[k]->setText(used ? items.at(k).description : QString());
        cmdItem[k]->setNote(used ? Fmt::Money(items.at(k).unitprice) : QString());
        cmdItem[k]->setEnabled(used);
    }
}

void frmItems::backToSales()
{
    hide();
    if (m_screens && m_screens->has(QStringLiteral("frmSales")))
        m_screens->show(QStringLiteral("frmSales"));
}
