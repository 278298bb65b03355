/*
 * The product maintenance screen over an ItemMaster that holds the current product's fields, the
 * scan buffer and the keypad field. readBoxes copies every control into the master's fields before
 * each action, and showFields copies them back after it, so the master always works on what the
 * screen shows. Find fills the grid from those fields, and a row click loads that row into the
 * fields. Barcode keys typed into the barcode box go to the master one at a time, and Enter loads
 * the product. Import and Export pass a CSV file through ItemsCsv: an import is first run as a dry
 * run and stored only after the user confirms.
 */
#include "stock/screens/frmstock.h"

#include "core/messages.h"
#include "core/querytablemodel.h"
#include "core/screens/menunavigation.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "stock/itemscsv.h"
#include "stock/labelprint.h"
#include "stock/screens/stockscreenkit.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace
{
// The screen that Close returns to.
const QString StockControl = QStringLiteral("frmStockControl");

// Each entry names a header, the result column it shows and, where given, its number format.
// LoadRow receives a whole row from this model.
QList<ColumnSpec> stockColumns()
{
    using F = ColumnSpec::Format;
    return {
        {QStringLiteral("Stock ID"), QStringLiteral("itemcode"), F::Integer},
        {QStringLiteral("Description"), QStringLiteral("description")},
        {QStringLiteral("Category"), QStringLiteral("category")},
        {QStringLiteral("PLU Code"), QStringLiteral("plucode")},
        {QStringLiteral("Barcode"), QStringLiteral("barcode")},
        {QStringLiteral("Unit Price"), QStringLiteral("unitprice"), F::Money},
        {QStringLiteral("Profit Margin"), QStringLiteral("profitmargin"), F::Money},
        {QStringLiteral("PK Cost Price"), QStringLiteral("costprice"), F::Money},
        {QStringLiteral("PK Units"), QStringLiteral("packunits"), F::Integer},
        {QStringLiteral("Expireable"), QStringLiteral("expireable")},
        {QStringLiteral("Days of Alert"), QStringLiteral("expirealert"), F::Integer},
        {QStringLiteral("Stock Qty"), QStringLiteral("stock"), F::Integer},
        {QStringLiteral("Least Stock"), QStringLiteral("leaststock"), F::Integer},
        {QStringLiteral("PK Order Amt"), QStringLiteral("orderamount"), F::Integer},
        {QStringLiteral("Location"), QStringLiteral("location")},
        {QStringLiteral("Supplier"), QStringLiteral("supplier"), F::Integer},
        {QStringLiteral("Add To POS"), QStringLiteral("addtopos"), F::Integer},
    };
}

} // namespace

frmStock::frmStock(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                   LabelPrint* labels, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmStock"), QStringLiteral("Stock Details"), screens, parent),
      m_till(till), m_keypad(keypad), m_labels(labels), m_master(till)
{
    setWindowTitle(QStringLiteral("Stock"));
    m_grid = new QueryTableModel(stockColumns(), this);
    flexGridStock = addListGrid(QStringLiteral("flexGridStock"), m_grid);
    // On a 768-line display the list gets what the fields leave: a few rows.
    flexGridStock->setMinimumHeight(110);

    txtStockId = addField(QStringLiteral("txtStockId"), QStringLiteral("Stock ID"), Entry::Plain);
    // The stock ID and stock quantity are disabled, so they change only through showFields.
    txtStockId->setEnabled(false);
    txtDescription =
        addField(QStringLiteral("txtDescription"), QStringLiteral("Description"), Entry::Keyboard);
    cmbCategory = addChoice(QStringLiteral("cmbCategory"), QStringLiteral("Category"), {});
    // A long department name must not widen the screen past the display.
    cmbCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbCategory->setMinimumContentsLength(4);
    txtPluCode = addField(QStringLiteral("txtPluCode"), QStringLiteral("PLU Code"), Entry::Keyboard);
    txtBarcode = addField(QStringLiteral("txtBarcode"), QStringLiteral("Barcode"), Entry::Plain);
    startFieldColumn();
    txtLocation = addField(QStringLiteral("txtLocation"), QStringLiteral("Location"), Entry::Keyboard);
    txtSupplier = addField(QStringLiteral("txtSupplier"), QStringLiteral("Supplier"), Entry::Plain);
    // The supplier box cannot be typed into. A press opens the supplier screen, and SetSupplier
    // fills in the chosen ID.
    txtSupplier->setReadOnly(true);
    txtSupplier->installEventFilter(this);
    cmbAddPos = addChoice(QStringLiteral("cmbAddPos"), QStringLiteral("Add To POS"),
                          {QStringLiteral("NO"), QStringLiteral("YES")});
    txtStockQty = addField(QStringLiteral("txtStockQty"), QStringLiteral("Stock Qty"), Entry::Plain);
    txtStockQty->setEnabled(false);
    startFieldColumn();
    txtUnitPrice = addField(QStringLiteral("txtUnitPrice"), QStringLiteral("Unit Price"), Entry::Keypad);
    txtProfitMargin =
        addField(QStringLiteral("txtProfitMargin"), QStringLiteral("Profit Margin"), Entry::Keypad);
    txtCostPrice = addField(QStringLiteral("txtCostPrice"), QStringLiteral("PK Cost Price"), Entry::Keypad);
    txtPkUnits = addField(QStringLiteral("txtPkUnits"), QStringLiteral("PK Units"), Entry::Keypad, {}, false);
    startFieldColumn();
    cmbExpireable = addChoice(QStringLiteral("cmbExpireable"), QStringLiteral("Expireable"),
                              {QStringLiteral("Yes"), QStringLiteral("No")});
    txtExpireAlert =
        addField(QStringLiteral("txtExpireAlert"), QStringLiteral("Days of Alert"), Entry::Keypad, {}, false);
    txtLeastStock =
        addField(QStringLiteral("txtLeastStock"), QStringLiteral("Least Stock"), Entry::Keypad, {}, false);
    txtOrderAmount =
        addField(QStringLiteral("txtOrderAmount"), QStringLiteral("PK Order Amt"), Entry::Keypad, {}, false);
    // Seventeen fields and the list share one screen: the rows sit closer.
    for (QFormLayout* column : findChildren<QFormLayout*>())
        column->setVerticalSpacing(4);
    // Spacing is tightened only if the first form layout's parent turns out to be a box layout.
    if (auto* columns = qobject_cast<QBoxLayout*>(findChildren<QFormLayout*>().constFirst()->parent()))
        columns->setSpacing(12);
    // The filter records which numeric field the next keypad result is for.
    for (QLineEdit* box : {txtUnitPrice, txtProfitMargin, txtCostPrice, txtPkUnits, txtExpireAlert,
                           txtLeastStock, txtOrderAmount})
        box->installEventFilter(this);
    // The barcode box is filtered separately: double-click clears it and typed keys go to the
    // master.
    txtBarcode->installEventFilter(this);

    // Makes a wide key, connects it to the given handler and returns it.
    auto button = [this](const char* name, const char* caption, void (frmStock::*handler)()) {
        QPushButton* b = addButton(QString::fromLatin1(name), QString::fromLatin1(caption));
        // Nine keys in two rows under three columns of fields: the smaller
        // touch key fits them on a 1024x768 display.
        b->setProperty("role", QStringLiteral("widekey"));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    // The barcode keypad key sits beside the barcode box, at its height.
    auto* cmdBarcode = StockScreenKit::barcodeKeypadButton(this);
    connect(cmdBarcode, &QPushButton::clicked, this, &frmStock::cmdBarcode_Click);
    findChildren<QFormLayout*>().at(1)->addRow(cmdBarcode);
    button("cmdFind", "Find", &frmStock::cmdFind_Click);
    cmdNewKey = button("cmdNew", "New", &frmStock::cmdNew_Click);
    cmdSaveKey = button("cmdSave", "Save", &frmStock::cmdSave_Click);
    button("cmdDelete", "Delete", &frmStock::cmdDelete_Click);
    startButtonRow();
    button("cmdClear", "Clear", &frmStock::ClearAll);
    button("cmdPrintLabel", "Print Label", &frmStock::cmdPrintLabel_Click);
    button("cmdManageTaxes", "Manage Taxes", &frmStock::cmdManageTaxes_Click);
    QPushButton* cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    cmdClose->setProperty("role", QStringLiteral("widekey"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeTo(StockControl); });
    // The products file, for a shop bringing its goods from elsewhere: two
    // smaller keys under the last column of fields, where a row is free.
    auto* fileKeys = new QWidget(this);
    auto* fileRow = new QHBoxLayout(fileKeys);
    fileRow->setContentsMargins(0, 0, 0, 0);
    // Makes a small file key inside fileRow and connects it to the given handler.
    auto fileKey = [this, fileRow](const char* name, const char* caption, void (frmStock::*handler)()) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setStyleSheet(QStringLiteral("min-height: 48px; max-height: 48px; padding: 0px 2px;"));
        // They take the column's width, never widen it.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(60);
        b->setAccessibleName(QString::fromLatin1(caption) + QStringLiteral(" products (CSV file)"));
        connect(b, &QPushButton::clicked, this, handler);
        fileRow->addWidget(b);
        return b;
    };
    cmdImportItems = fileKey("cmdImportItems", "Import", &frmStock::cmdImportItems_Click);
    fileKey("cmdExportItems", "Export", &frmStock::cmdExportItems_Click);
    // The file keys go into the fourth form layout among the children.
    findChildren<QFormLayout*>().at(3)->addRow(fileKeys);

    connect(flexGridStock, &QTableView::clicked, this, &frmStock::flexGridStock_Click);

    // Returns the chosen path, or an empty string when the dialog is cancelled. Import and export
    // both do nothing on an empty path.
    chooseFile = [this](bool save) {
        const QString filter = QStringLiteral("CSV files (*.csv);;All files (*)");
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Export products"),
                                                   QStringLiteral("products.csv"), filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Import products"), QString(), filter);
    };

    setKeyboard(keyboard, till.session);
    setKeypad(keypad, Keypad::Stock);
    keypad.registerTarget(Keypad::Stock, this);

    // Shows the master's starting fields before the form is first displayed.
    showFields();
}

void frmStock::showEvent(QShowEvent* event)
{
    // Form load, at the first showing: the database is open by then.
    if (!m_loaded) {
        // Runs once: clears the scan buffer, resets Add To POS to "NO" and loads the categories,
        // which can only be read after the database is open.
        m_loaded = true;
        m_master.ScanBuffer.clear();
        cmbAddPos->setCurrentIndex(0);
        cmbCategory->addItems(m_master.LoadComboBox());
        cmbCategory->setCurrentIndex(0);
    }
    // Whoever may neither make nor change products may not import them:
    // the import follows the two keys' permissions.
    cmdImportItems->setEnabled(cmdNewKey->isEnabled() && cmdSaveKey->isEnabled());
    MaintenanceForm::showEvent(event);
}

void frmStock::cmdImportItems_Click()
{
    const QString path = chooseFile ? chooseFile(false) : QString();
    if (path.isEmpty())
        return;
    // A range of 0 to 0 shows a busy bar until the first progress step sets a maximum. The empty
    // cancel text gives the dialog no cancel key, and it appears only if the work takes longer
    // than 400 ms.
    QProgressDialog progress(QStringLiteral("Reading the products..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("prgImportItems"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // The counts from ItemsCsv are narrowed to int for the dialog.
    const ItemsCsv::Progress step = [&progress](qsizetype done, qsizetype total) {
        progress.setMaximum(int(total));
        progress.setValue(int(done));
    };
    ItemsCsv file(m_till);
    // First what would change, then, after a yes, the change itself.
    const ItemsCsv::ImportResult dry = file.ImportFile(path, true, step);
    progress.reset();
    if (!dry.ok) {
        m_till.messages.ShowError(dry.error + QStringLiteral("; nothing was imported"));
        return;
    }
    // When the dry run adds and updates nothing, the user is told and no second pass runs.
    if (dry.added.isEmpty() && dry.updated.isEmpty()) {
        m_till.messages.ShowInfo(QStringLiteral("Nothing to import: %1").arg(dry.summary()));
        return;
    }
    if (m_till.messages.AskConfirm(QStringLiteral("Import %1: %2 ?").arg(QFileInfo(path).fileName(), dry.summary()))
        != Messages::Yes)
        return;
    progress.setLabelText(QStringLiteral("Storing the products..."));
    // The same file is read again, this time with the changes stored.
    const ItemsCsv::ImportResult done = file.ImportFile(path, false, step);
    progress.reset();
    if (!done.ok) {
        m_till.messages.ShowError(done.error + QStringLiteral("; nothing was imported"));
        return;
    }
    // The grid is emptied so it does not show products as they were before the import.
    emptyGrid();
    m_till.messages.ShowInfo(QStringLiteral("Products imported: %1").arg(done.summary()));
}

void frmStock::cmdExportItems_Click()
{
    const QString path = chooseFile ? chooseFile(true) : QString();
    if (path.isEmpty())
        return;
    QString error;
    // On failure ExportFile fills error, which is shown as it is.
    if (!ItemsCsv(m_till).ExportFile(path, &error)) {
        m_till.messages.ShowError(error);
        return;
    }
    m_till.messages.ShowInfo(QStringLiteral("Products written to %1").arg(path));
}

void frmStock::readBoxes()
{
    ItemFields& f = m_master.fields;
    f.StockId = txtStockId->text();
    f.Description = txtDescription->text();
    f.Category = cmbCategory->currentText();
    f.PluCode = txtPluCode->text();
    f.Barcode = txtBarcode->text();
    f.UnitPrice = txtUnitPrice->text();
    f.ProfitMargin = txtProfitMargin->text();
    f.CostPrice = txtCostPrice->text();
    f.PkUnits = txtPkUnits->text();
    f.Expireable = cmbExpireable->currentText();
    f.ExpireAlert = txtExpireAlert->text();
    f.StockQty = txtStockQty->text();
    f.LeastStock = txtLeastStock->text();
    f.OrderAmount = txtOrderAmount->text();
    f.Location = txtLocation->text();
    f.Supplier = txtSupplier->text();
    // Add To POS is stored as 1 only for index 1 ("YES"), and as 0 otherwise.
    f.AddPos = cmbAddPos->currentIndex() == 1 ? 1 : 0;
}

void frmStock::showFields()
{
    const ItemFields& f = m_master.fields;
    txtStockId->setText(f.StockId);
    txtDescription->setText(f.Description);
    // A category no longer on the list is still shown as stored.
    if (cmbCategory->findText(f.Category) < 0 && !f.Category.isEmpty())
        cmbCategory->addItem(f.Category);
    cmbCategory->setCurrentText(f.Category);
    txtPluCode->setText(f.PluCode);
    txtBarcode->setText(f.Barcode);
    txtUnitPrice->setText(f.UnitPrice);
    txtProfitMargin->setText(f.ProfitMargin);
    txtCostPrice->setText(f.CostPrice);
    txtPkUnits->setText(f.PkUnits);
    // Only the exact text "Yes" selects index 0; any other value, empty included, shows "No".
    cmbExpireable->setCurrentIndex(f.Expireable == QLatin1String("Yes") ? 0 : 1);
    txtExpireAlert->setText(f.ExpireAlert);
    txtStockQty->setText(f.StockQty);
    txtLeastStock->setText(f.LeastStock);
    txtOrderAmount->setText(f.OrderAmount);
    txtLocation->setText(f.Location);
    txtSupplier->setText(f.Supplier);
    // Only an AddPos of 1 shows "YES".
    cmbAddPos->setCurrentIndex(f.AddPos == 1 ? 1 : 0);
}

void frmStock::emptyGrid()
{
    m_grid->setRows({});
}

void frmStock::cmdFind_Click()
{
    // Find uses the fields just read as its criteria. The grid stays empty when it returns
    // nothing.
    emptyGrid();
    readBoxes();
    if (const auto rows = m_master.Find())
        m_grid->setRows(*rows);
}

void frmStock::flexGridStock_Click()
{
    const QModelIndex current = flexGridStock->currentIndex();
    // A click with no rows or no current cell is ignored.
    if (m_grid->rowCount() < 1 || !current.isValid())
        return;
    // The screen's values reach the master before LoadRow replaces them with the clicked row.
    readBoxes();
    m_master.LoadRow(m_grid->rowAt(current.row()));
    showFields();
}

void frmStock::cmdNew_Click()
{
    readBoxes();
    // On success only the stock ID box is updated; the other boxes keep what was typed.
    if (m_master.New())
        txtStockId->setText(m_master.fields.StockId);
}

void frmStock::cmdSave_Click()
{
    readBoxes();
    const ItemMaster::SaveResult result = m_master.Save();
    // The grid is emptied after a save or a NoProduct result, so it shows no out-of-date figures.
    // Any other result leaves the list as it was.
    if (result == ItemMaster::SaveResult::NoProduct || result == ItemMaster::SaveResult::Saved)
        emptyGrid();
}

void frmStock::cmdDelete_Click()
{
    readBoxes();
    // A refused delete leaves the grid and boxes untouched.
    if (!m_master.Delete())
        return;
    emptyGrid();
    showFields();
}

void frmStock::ClearAll()
{
    readBoxes();
    m_master.ClearAll();
    emptyGrid();
    showFields();
}

// Only the box changes. The master takes the supplier on the next readBoxes.
void frmStock::SetSupplier(qint64 supplierid)
{
    txtSupplier->setText(QString::number(supplierid));
}

void frmStock::cmdBarcode_Click()
{
    m_master.KeypadField = ItemMaster::BarcodeField;
    StockScreenKit::askKeypadBarcode(m_keypad, Keypad::Stock, screens());
}

void frmStock::SKeyPadReturn()
{
    readBoxes();
    // The fields are redrawn whatever the result, but the form comes back in front only when the
    // master took the keypad value.
    const bool taken = m_master.SKeyPadReturn(m_keypad.Result);
    showFields();
    if (taken) {
        show();
        raise();
    }
}

void frmStock::cmdPrintLabel_Click()
{
    // Without a label printer the key does nothing. Otherwise the label uses the values just read
    // from the screen, even if they have not been saved.
    if (!m_labels)
        return;
    readBoxes();
    m_labels->PrintLabel(m_master.fields.Barcode, m_master.fields.Description, m_master.fields.UnitPrice);
}

void frmStock::cmdManageTaxes_Click()
{
    readBoxes();
    if (!m_master.CanManageTaxes())
        return;
    // The signal is sent before the taxes screen opens, so a receiver has the product before that
    // screen appears. An empty stock ID becomes 0.
    emit manageTaxesRequested(m_master.fields.Description, m_master.fields.Barcode,
                              m_master.fields.StockId.toLongLong());
    MenuNavigation::sayIfNotOpened(MenuNavigation::open(screens(), QStringLiteral("frmManageTaxes")),
                                   m_till.messages);
}

bool frmStock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtBarcode) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double-click empties the box, and the event is consumed.
            txtBarcode->clear();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.isEmpty())
                return false;
            bool loaded = false;
            bool ended = false;
            // One key event may carry several characters, for example "123\n" from a scanner. Each
            // character goes to the master in order, and just before the newline readBoxes passes
            // the other boxes to the master.
            for (const QChar c : text) {
                if (c == QLatin1Char('\n')) {
                    readBoxes();
                    loaded = m_master.BarcodeKey(c);
                    ended = true;
                } else {
                    m_master.BarcodeKey(c);
                }
            }
            if (!ended)
                return false; // the box shows the character as typed
            // After Enter, a loaded product redraws every box. Otherwise only the barcode box is
            // reset to the master's barcode, and the key is consumed.
            if (loaded)
                showFields();
            else
                txtBarcode->setText(m_master.fields.Barcode);
            return true;
        }
        // Other events on the barcode box are let through without the base filter.
        return false;
    }
    if (watched == txtSupplier && event->type() == QEvent::MouseButtonPress) {
        // A press on the supplier box opens the supplier screen; a message is shown if it cannot
        // be opened, and the press is consumed.
        MenuNavigation::sayIfNotOpened(MenuNavigation::open(screens(), QStringLiteral("frmSupplier")),
                                       m_till.messages);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Maps each numeric box to the field number the master uses for the next keypad result.
        // The press still reaches the base filter afterwards.
        const std::pair<QObject*, int> fields[] = {
            {txtUnitPrice, ItemMaster::UnitPriceField},     {txtCostPrice, ItemMaster::CostPriceField},
            {txtExpireAlert, ItemMaster::DaysOfAlertField}, {txtLeastStock, ItemMaster::LeastStockField},
            {txtOrderAmount, ItemMaster::OrderAmountField}, {txtProfitMargin, ItemMaster::ProfitMarginField},
            {txtPkUnits, ItemMaster::PackUnitsField}};
        for (const auto& [box, number] : fields)
            if (box == watched)
                m_master.KeypadField = number;
    }
    return MaintenanceForm::eventFilter(watched, event);
}
