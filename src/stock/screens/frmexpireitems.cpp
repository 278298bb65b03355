/*
 * Lists stock batches that are close to their expiry date, using an ExpiringItems object that
 * holds the rows and does the work. The form rebuilds a seven-column read-only model from those
 * rows after each change. Generate List fills the rows from the typed day count. Edit applies the
 * quantity and remove choice to the selected row. Print sends a document to the report window, and
 * Print As Receipt lays the rows out on the receipt printer. Keypad results come back through
 * SKeyPadReturn into whichever box the keypad was opened for.
 */
#include "stock/screens/frmexpireitems.h"

#include "core/messages.h"
#include "core/tillcontext.h"
#include "devices/printlayout.h"
#include "stock/screens/stockreportwindow.h"
#include "stock/screens/stockscreenkit.h"
#include "stock/stockprintouts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

frmExpireItems::frmExpireItems(TillContext& till, ScreenRegistry& screens, Keypad& keypad, Printer* printer,
                               StockReportWindow* report, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmExpireItems"), QStringLiteral("Expire Items"), screens, parent),
      m_till(till), m_items(till), m_keypad(keypad), m_printer(printer), m_report(report)
{
    // The columns match the order of the values pushed per batch in showRows. Column 0 holds the
    // add ID.
    m_grid = new QStandardItemModel(0, 7, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Add ID"), QStringLiteral("Stock ID"),
                                       QStringLiteral("Description"), QStringLiteral("Expire Date"),
                                       QStringLiteral("Days Left"), QStringLiteral("Expire Qty"),
                                       QStringLiteral("Remove")});
    flexGridExpire = addListGrid(QStringLiteral("flexGridExpire"), m_grid);
    // The add ID stays in the model but is hidden from view.
    flexGridExpire->setColumnHidden(0, true);
    flexGridExpire->horizontalHeader()->setStretchLastSection(false);
    flexGridExpire->setColumnWidth(2, 320);
    flexGridExpire->setColumnWidth(3, 125);

    txtQty = addField(QStringLiteral("txtQty"), QStringLiteral("Expire Qty"), Entry::Keypad, {}, false);
    txtDays = addField(QStringLiteral("txtDays"), QStringLiteral("Days"), Entry::Keypad, {}, false);
    cmbRemove = addChoice(QStringLiteral("cmbRemove"), QStringLiteral("Remove"), {QStringLiteral("Yes"), QStringLiteral("No")});
    // Both boxes start at 0, and Remove starts at index 1, which is "No".
    txtQty->setText(QStringLiteral("0"));
    txtDays->setText(QStringLiteral("0"));
    cmbRemove->setCurrentIndex(1);

    connect(addButton(QStringLiteral("cmdPrint"), QStringLiteral("Print")), &QPushButton::clicked, this,
            &frmExpireItems::cmdPrint_Click);
    connect(addButton(QStringLiteral("cmdEdit"), QStringLiteral("Edit")), &QPushButton::clicked, this,
            &frmExpireItems::cmdEdit_Click);
    connect(addButton(QStringLiteral("cmdGenerateList"), QStringLiteral("Generate List")), &QPushButton::clicked,
            this, &frmExpireItems::cmdGenerateList_Click);
    startButtonRow();
    connect(addButton(QStringLiteral("cmdPrintAsReceipt"), QStringLiteral("Print As Receipt")),
            &QPushButton::clicked, this, &frmExpireItems::cmdPrintAsReceipt_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmMain")); });

    // The keypad is registered under ExpireItems, so results for that target return to
    // SKeyPadReturn.
    StockScreenKit::useSmallerKeys(this);
    setKeypad(keypad, Keypad::ExpireItems);
    keypad.registerTarget(Keypad::ExpireItems, this);
}

// Remembers the selected row number, rebuilds every row from the list, then reselects that number
// if it still exists. For example, row 4 selected before a rebuild that leaves 3 rows ends with
// nothing selected.
void frmExpireItems::showRows()
{
    const int selected = flexGridExpire->currentIndex().row();
    m_grid->setRowCount(0);
    for (const ExpiryBatch& b : std::as_const(m_items.rows)) {
        QList<QStandardItem*> cells;
        for (const QString& text :
             {QString::number(b.addid), QString::number(b.itemcode), b.description,
              ExpiringItems::dateText(b.expiredate), QString::number(b.daysLeft), b.expireQty, b.remove}) {
            auto* cell = new QStandardItem(text);
            // Cells are read-only; changes go through Edit and the rows are rebuilt from
            // ExpiringItems afterwards.
            cell->setEditable(false);
            cells << cell;
        }
        m_grid->appendRow(cells);
    }
    if (selected >= 0 && selected < m_grid->rowCount())
        flexGridExpire->selectRow(selected);
}

void frmExpireItems::cmdGenerateList_Click()
{
    // The days text is read as a number and rounded, so "2.6" gives 3 and text that is not a
    // number gives 0.
    m_items.GenerateList(int(std::lround(txtDays->text().toDouble())));
    // Clearing the current index first stops showRows from reselecting a row from the old list.
    // The first new row is then selected if there is one.
    flexGridExpire->setCurrentIndex({});
    showRows();
    if (!m_items.rows.isEmpty())
        flexGridExpire->selectRow(0);
}

void frmExpireItems::cmdEdit_Click()
{
    const QModelIndexList chosen = flexGridExpire->selectionModel()->selectedRows();
    // With nothing selected, row -1 is passed, and Edit decides what that means. The grid is
    // rebuilt only when Edit reports a change.
    const int row = chosen.isEmpty() ? -1 : chosen.first().row();
    if (m_items.Edit(row, txtQty->text(), cmbRemove->currentText()))
        showRows();
}

void frmExpireItems::cmdPrint_Click()
{
    // Print returns an optional document. Nothing is shown when it is empty or when there is no
    // report window.
    if (const auto doc = m_items.Print()) {
        if (m_report)
            m_report->ShowReport(*doc);
    }
}

void frmExpireItems::cmdPrintAsReceipt_Click()
{
    // The list must be printable before the printer is checked, so an unprintable list gives no
    // printer message.
    if (!m_items.CanPrint())
        return;
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the list on."));
        return;
    }
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    StockPrintouts::PrintExpireItems(m_items.rows, out);
}

void frmExpireItems::SKeyPadReturn()
{
    // The keypad value is multiplied by 100 and rounded to a whole number before it goes into the
    // box. For example, 1.5 is shown as "150".
    if (QLineEdit* box = keypadField())
        box->setText(QString::number(std::llround(m_keypad.Result.Value * 100)));
    show();
    raise();
}
