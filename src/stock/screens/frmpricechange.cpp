/*
 * Finds products with PriceChange::Find, filtered by category, current price and keywords, and
 * shows them in a four-column query model. Set Price then gives every listed product the typed new
 * price. The categories come from ItemMaster on the first showing only. Both price boxes are
 * filled from the keypad as money text.
 */
#include "stock/screens/frmpricechange.h"

#include "core/formatting.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"
#include "stock/itemmaster.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

frmPriceChange::frmPriceChange(TillContext& till, ScreenRegistry& screens, Keypad& keypad,
                               frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmPriceChange"), QStringLiteral("Price Change"), screens, parent),
      m_till(till), m_change(till), m_keypad(keypad)
{
    using F = ColumnSpec::Format;
    // Each entry gives a header, the result column it reads and, where given, how it is formatted.
    // The itemcode column is also where cmdSetPrice_Click reads the IDs.
    m_grid = new QueryTableModel({{QStringLiteral("Stock ID"), QStringLiteral("itemcode"), F::Integer},
                                  {QStringLiteral("Description"), QStringLiteral("description")},
                                  {QStringLiteral("Barcode"), QStringLiteral("barcode")},
                                  {QStringLiteral("Unit Price"), QStringLiteral("unitprice"), F::Money}},
                                 this);
    QTableView* grid = addListGrid(QStringLiteral("flexGridPriceChange"), m_grid);
    // The widths of the list's columns in proportion: 1500, 4000, 1500, 1500.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The widths of the list's columns, in pixels.
    for (const auto& [column, width] : {std::pair{0, 150}, {1, 400}, {2, 150}, {3, 150}})
        grid->setColumnWidth(column, width);

    cmbCategory = addChoice(QStringLiteral("cmbCategory"), QStringLiteral("Category"), {});
    txtKeywords = addField(QStringLiteral("txtKeywords"), QStringLiteral("Keywords"), Entry::Keyboard);
    startFieldColumn();
    txtCurrentPrice =
        addField(QStringLiteral("txtCurrentPrice"), QStringLiteral("Current Price"), Entry::Keypad);
    txtNewPrice = addField(QStringLiteral("txtNewPrice"), QStringLiteral("New Price"), Entry::Keypad);

    connect(addButton(QStringLiteral("cmdSetPrice"), QStringLiteral("Set Price")), &QPushButton::clicked,
            this, &frmPriceChange::cmdSetPrice_Click);
    connect(addButton(QStringLiteral("cmdFind"), QStringLiteral("Find")), &QPushButton::clicked, this,
            &frmPriceChange::cmdFind_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmStockControl")); });

    setKeyboard(keyboard, till.session);
    setKeypad(keypad, Keypad::PriceChange);
    keypad.registerTarget(Keypad::PriceChange, this);
}

void frmPriceChange::showEvent(QShowEvent* event)
{
    // Form load, at the first showing: the database is open by then.
    if (!m_loaded) {
        // The flag makes this run once, so later showings do not add the categories a second time.
        m_loaded = true;
        ItemMaster departments(m_till);
        cmbCategory->addItems(departments.LoadComboBox());
        cmbCategory->setCurrentIndex(0);
    }
    MaintenanceForm::showEvent(event);
}

int frmPriceChange::KeypadField() const
{
    // Returns 0 when the keypad is not set to either price box.
    return keypadField() == txtCurrentPrice ? 1 : keypadField() == txtNewPrice ? 2 : 0;
}

void frmPriceChange::SKeyPadReturn()
{
    // The keypad value is written as money text into whichever box the keypad was opened for.
    if (QLineEdit* box = keypadField())
        box->setText(Fmt::Money(m_keypad.Result.Value));
    show();
    raise();
}

void frmPriceChange::cmdFind_Click()
{
    // The list is emptied first, so a search that returns nothing leaves no old rows behind for
    // Set Price to change.
    m_grid->setRows({});
    const auto rows = m_change.Find(cmbCategory->currentText(),
                                    ItemMaster::NumericValue(txtCurrentPrice->text()), txtKeywords->text());
    if (rows)
        m_grid->setRows(*rows);
}

void frmPriceChange::cmdSetPrice_Click()
{
    QList<qint64> itemcodes;
    // Every listed row is changed, not just the selected ones, so the list shown is exactly what
    // the new price applies to.
    for (const Row& r : m_grid->rows())
        itemcodes << r.integer(QStringLiteral("itemcode"));
    // The new price text is converted with NumericValue; PriceChange receives the IDs and that
    // value.
    m_change.SetPrice(itemcodes, ItemMaster::NumericValue(txtNewPrice->text()));
}
