/*
 * The reorder screen, built over a ReorderList that holds the rows, the supplier names, the
 * selected row and the keypad field. The form rebuilds its seven-column model from those rows and
 * adds new supplier names to the combo whenever the list reports a change. That happens after
 * Generate List, after scanned barcodes (ProcessBarcode) and after keypad results. Clicking a row
 * selects it in the list and fills the quantity box. Edit then applies the quantity and confirm
 * choice to that row. The two print keys filter by the chosen supplier, and Item Sales Analysis
 * passes the list's chosen product to the AnalysisLink.
 */
#include "stock/screens/frmorder.h"

#include "core/analysislink.h"
#include "core/messages.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "devices/printlayout.h"
#include "stock/screens/stockreportwindow.h"
#include "stock/screens/stockscreenkit.h"
#include "stock/stockprintouts.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

frmOrder::frmOrder(TillContext& till, ScreenRegistry& screens, Keypad& keypad, Printer* printer,
                   StockReportWindow* report, AnalysisLink* analysis, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmOrder"), QStringLiteral("Orders"), screens, parent), m_till(till),
      m_list(till), m_keypad(keypad), m_printer(printer), m_report(report), m_analysis(analysis)
{
    setWindowTitle(QStringLiteral("Order"));
    m_grid = new QStandardItemModel(0, 7, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Barcode"), QStringLiteral("Description"),
                                       QStringLiteral("Stock"), QStringLiteral("Order Qty (PK)"),
                                       QStringLiteral("PK Units"), QStringLiteral("Supplier"),
                                       QStringLiteral("Confirm")});
    flexGridOrder = addListGrid(QStringLiteral("flexGridOrder"), m_grid);
    flexGridOrder->horizontalHeader()->setStretchLastSection(false);
    flexGridOrder->setColumnWidth(0, 155);
    flexGridOrder->setColumnWidth(1, 400);
    // A click goes through the list's SelectRow rather than only the view's selection, because
    // Edit and AnalysisProduct work on the list's own selected row.
    connect(flexGridOrder, &QTableView::clicked, this, &frmOrder::flexGridOrder_Click);

    txtQty = addField(QStringLiteral("txtQty"), QStringLiteral("Order Qty (PK)"), Entry::Keypad, {}, false);
    cmbConfirm = addChoice(QStringLiteral("cmbConfirm"), QStringLiteral("Confirm"),
                           {QStringLiteral("Yes"), QStringLiteral("No")});
    // The combo starts with one entry, "All". showSuppliers appends from the combo's current
    // count, so the first name it adds is suppliers[1].
    cmbSupplier = addChoice(QStringLiteral("cmbSupplier"), QStringLiteral("Supplier"), {QStringLiteral("All")});
    QPushButton* cmdBarcode = StockScreenKit::barcodeKeypadButton(this);
    findChildren<QFormLayout*>().constLast()->addRow(cmdBarcode);
    connect(cmdBarcode, &QPushButton::clicked, this, &frmOrder::cmdBarcode_Click);

    QPushButton* cmdPrint = addButton(QStringLiteral("cmdPrint"), QStringLiteral("Print"));
    connect(cmdPrint, &QPushButton::clicked, this, &frmOrder::cmdPrint_Click);
    connect(addButton(QStringLiteral("cmdPrintAsReceipt"), QStringLiteral("Print As Receipt")),
            &QPushButton::clicked, this, &frmOrder::cmdPrintAsReceipt_Click);
    QPushButton* cmdEdit = addButton(QStringLiteral("cmdEdit"), QStringLiteral("Edit"));
    connect(cmdEdit, &QPushButton::clicked, this, &frmOrder::cmdEdit_Click);
    QPushButton* cmdGenerateList = addButton(QStringLiteral("cmdGenerateList"), QStringLiteral("Generate List"));
    connect(cmdGenerateList, &QPushButton::clicked, this, &frmOrder::cmdGenerateList_Click);
    startButtonRow();
    cmdHistoricalAnalysis = addButton(QStringLiteral("cmdHistoricalAnalysis"), QStringLiteral("Item Sales Analysis"));
    connect(cmdHistoricalAnalysis, &QPushButton::clicked, this, &frmOrder::cmdHistoricalAnalysis_Click);
    QPushButton* cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeTo(QStringLiteral("frmMain")); });
    // The analysis key is disabled while the link reports it is busy. Without a link the key stays
    // enabled, but its handler returns without doing anything.
    if (m_analysis)
        connect(m_analysis, &AnalysisLink::busyChanged, this,
                [this](bool busy) { cmdHistoricalAnalysis->setEnabled(!busy); });

    // The scanner types wherever the focus is on this screen.
    for (QWidget* w : std::initializer_list<QWidget*>{this, flexGridOrder, cmbConfirm, cmdClose, cmdEdit,
                                                      cmdGenerateList, cmdPrint})
        w->installEventFilter(this);
    // The keypad is registered under Order; results come back through SKeyPadReturn.
    StockScreenKit::useSmallerKeys(this);
    setKeypad(keypad, Keypad::Order);
    keypad.registerTarget(Keypad::Order, this);
}

void frmOrder::showRows()
{
    // The rows are rebuilt on every call, and the list's SelectedRow, not the view's last
    // selection, is reselected when it falls within the row count.
    m_grid->setRowCount(0);
    for (const OrderLine& l : std::as_const(m_list.rows)) {
        QList<QStandardItem*> cells;
        for (const QString& text : {l.barcode, l.description, QString::number(l.stock), l.orderQty,
                                    QString::number(l.packunits), QString::number(l.supplier), l.confirm}) {
            auto* cell = new QStandardItem(text);
            cell->setEditable(false);
            cells << cell;
        }
        m_grid->appendRow(cells);
    }
    if (m_list.SelectedRow < m_grid->rowCount())
        flexGridOrder->selectRow(m_list.SelectedRow);
}

// Adds only the names beyond what the combo already holds and never removes any. The combo
// therefore matches the list by index only as long as the list of suppliers only grows.
void frmOrder::showSuppliers()
{
    for (int i = cmbSupplier->count(); i < m_list.suppliers.size(); ++i)
        cmbSupplier->addItem(m_list.suppliers[i]);
}

void frmOrder::ProcessBarcode(QChar key)
{
    // The list reports whether a key changed anything. A partial barcode leaves the screen as it
    // is.
    if (m_list.ProcessBarcode(key)) {
        showRows();
        showSuppliers();
    }
}

void frmOrder::cmdGenerateList_Click()
{
    m_list.GenerateList();
    showRows();
    showSuppliers();
}

void frmOrder::flexGridOrder_Click(const QModelIndex& index)
{
    // SelectRow returns a quantity only when the row gives one. Otherwise the box keeps its text.
    if (const auto qty = m_list.SelectRow(index.row()))
        txtQty->setText(*qty);
}

void frmOrder::cmdEdit_Click()
{
    // Edit works on the row last chosen through SelectRow; the grid is rebuilt only on success.
    if (m_list.Edit(txtQty->text(), cmbConfirm->currentText()))
        showRows();
}

void frmOrder::cmdPrint_Click()
{
    // The combo's text, "All" or a supplier, selects which rows go into the document.
    if (const auto doc = m_list.Print(cmbSupplier->currentText())) {
        if (m_report)
            m_report->ShowReport(*doc);
    }
}

void frmOrder::cmdPrintAsReceipt_Click()
{
    if (!m_list.CanPrint())
        return;
    // Three checks run in order: the list must be printable, the supplier text must resolve to a
    // name for the heading, and a printer must exist. Any failure stops printing.
    const QString supplier = cmbSupplier->currentText();
    const std::optional<QString> name = m_list.SupplierText(supplier);
    if (!name)
        return;
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the list on."));
        return;
    }
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    // The same supplier text filters the rows through chosenRows, so the heading and the lines
    // agree.
    StockPrintouts::PrintOrderList(*name, m_list.chosenRows(supplier), out);
}

void frmOrder::cmdHistoricalAnalysis_Click()
{
    // The product is a pair whose two parts go to AnalyseProduct in order. Nothing happens without
    // a product or without a link.
    const auto product = m_list.AnalysisProduct();
    if (!product || !m_analysis)
        return;
    m_analysis->AnalyseProduct(product->first, product->second);
}

void frmOrder::cmdBarcode_Click()
{
    // The next keypad result is treated as a barcode.
    m_list.KeypadField = ReorderList::BarcodeField;
    StockScreenKit::askKeypadBarcode(m_keypad, Keypad::Order, screens());
}

void frmOrder::SKeyPadReturn()
{
    // The list may rewrite the quantity through the pointer. The box and grid are updated only
    // when it reports a change, but the form is always brought back in front.
    QString qty = txtQty->text();
    if (m_list.SKeyPadReturn(m_keypad.Result, &qty)) {
        txtQty->setText(qty);
        showRows();
        showSuppliers();
    }
    show();
    raise();
}

bool frmOrder::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the quantity box sends the next keypad result to the order quantity.
    if (event->type() == QEvent::MouseButtonPress && watched == txtQty)
        m_list.KeypadField = ReorderList::OrderQtyField;
    // Scanner handling skips the quantity box and consumes every key it takes. All other events
    // fall through to the base filter.
    if (watched != txtQty && StockScreenKit::scannerKeys(event, [this](QChar key) { ProcessBarcode(key); }))
        return true;
    return MaintenanceForm::eventFilter(watched, event);
}
