/*
 * Provides two list screens over stock history: one lists stock intakes and can cancel one, and
 * the other lists stock counts. Each screen builds a QueryTableModel from named columns and shows
 * it in a list grid whose id columns are hidden. It also adds start and end date pickers that
 * write straight into its public StartDate and EndDate. Find clears the grid first and then fills
 * it from its list object's Find, so the grid stays empty when Find yields nothing. A successful
 * cancel emits stockWritten.
 */
#include "stock/screens/frmviewstock.h"

#include "core/clock.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
/// Column widths in twips, shown at a tenth; 0 hides the column.
void setWidths(QTableView* grid, std::initializer_list<int> twips)
{
    // Interactive sizing with no stretched last section keeps the header from overriding the
    // widths set in the loop.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    int column = 0;
    for (const int w : twips) {
        // Each value is divided by ten, so 1500 becomes 150 pixels. A negative value leaves that
        // column at its current width, and columns beyond the list are left alone.
        if (w == 0)
            grid->setColumnHidden(column, true);
        else if (w > 0)
            grid->setColumnWidth(column, w / 10);
        ++column;
    }
}

/// The start and end date buttons with their calendars, both at today.
void addDateRange(MaintenanceForm* form, const QDate& today, QDate& start, QDate& end)
{
    // Both dates start at today, so a Find before any date is picked searches today only.
    start = end = today;
    // The date rows are appended to the last QFormLayout found among the form's children.
    QFormLayout* fields = form->findChildren<QFormLayout*>().constLast();
    // The callback captures day by reference, which binds it to the caller's StartDate or EndDate
    // member rather than to a local, so a picked date still reaches the form after this function
    // returns.
    const auto add = [&](const QString& button, const QString& calendar, const QString& caption, QDate& day) {
        const StockScreenKit::DatePicker picker =
            StockScreenKit::datePicker(form, button, calendar, [&day](const QDate& d) { day = d; });
        picker.show(today);
        auto* label = new QLabel(caption, form);
        // Making the button the label's buddy ties the caption to its date button.
        label->setBuddy(picker.button);
        fields->addRow(label, picker.button);
    };
    add(QStringLiteral("cmdStartDate"), QStringLiteral("calStart"), QStringLiteral("Start Date"), start);
    add(QStringLiteral("cmdEndDate"), QStringLiteral("calEnd"), QStringLiteral("End Date"), end);
}
} // namespace

frmViewAddStock::frmViewAddStock(TillContext& till, ScreenRegistry& screens, frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmViewAddStock"), QStringLiteral("View Stock Adds"), screens, parent),
      m_list(till)
{
    using F = ColumnSpec::Format;
    // The second string of each column is the field name read from the rows Find returns; "addid"
    // and "itemcode" are hidden below but still read, and cancelling uses "addid".
    m_grid = new QueryTableModel({{QStringLiteral("Invoice Ref"), QStringLiteral("invoiceid")},
                                  {QStringLiteral("Description"), QStringLiteral("description")},
                                  {QStringLiteral("Quantity"), QStringLiteral("quantity"), F::Integer},
                                  {QStringLiteral("Date"), QStringLiteral("date"), F::Date},
                                  {QStringLiteral("Staff"), QStringLiteral("staff")},
                                  {QStringLiteral("Expire Date"), QStringLiteral("expiredate"), F::Date},
                                  {QStringLiteral("Add ID"), QStringLiteral("addid"), F::Integer},
                                  {QStringLiteral("Stock ID"), QStringLiteral("itemcode"), F::Integer}},
                                 this);
    flexGridViewAdd = addListGrid(QStringLiteral("flexGridViewAdd"), m_grid);
    // The eight widths match the eight columns; the two zeros hide Add ID and Stock ID.
    setWidths(flexGridViewAdd, {1500, 3500, 1000, 1000, 1500, 1200, 0, 0});
    // Today is taken from the till's clock, not straight from the system date.
    addDateRange(this, till.clock.now().date(), StartDate, EndDate);
    txtInvoice = addField(QStringLiteral("txtInvoice"), QStringLiteral("Invoice Ref"), Entry::Keyboard);
    connect(addButton(QStringLiteral("cmdFind"), QStringLiteral("Find")), &QPushButton::clicked, this,
            &frmViewAddStock::cmdFind_Click);
    connect(addButton(QStringLiteral("cmdCancelAdd"), QStringLiteral("Cancel")), &QPushButton::clicked, this,
            &frmViewAddStock::cmdCancelAdd_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmStockControl")); });
    setKeyboard(keyboard, till.session);
}

void frmViewAddStock::cmdFind_Click()
{
    // Clearing first means a search that returns nothing leaves an empty grid instead of the
    // previous results.
    m_grid->setRows({});
    // The invoice reference box is passed along with both dates, and StockAddList decides how they
    // combine.
    if (const auto rows = m_list.Find(StartDate, EndDate, txtInvoice->text()))
        m_grid->setRows(*rows);
}

void frmViewAddStock::cmdCancelAdd_Click()
{
    // Only the first selected row counts; with nothing selected the id is 0 and Cancel is still
    // called with it.
    const QModelIndexList chosen = flexGridViewAdd->selectionModel()->selectedRows();
    const qint64 addid =
        chosen.isEmpty() ? 0 : m_grid->rowAt(chosen.first().row()).integer(QStringLiteral("addid"));
    // After a successful cancel the grid is emptied rather than searched again, so the list must
    // be found again to see the change.
    if (m_list.Cancel(addid)) {
        m_grid->setRows({});
        emit stockWritten();
    }
}

frmViewUpdateStock::frmViewUpdateStock(TillContext& till, ScreenRegistry& screens, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmViewUpdateStock"), QStringLiteral("View Stock Updates"), screens, parent),
      m_list(till)
{
    using F = ColumnSpec::Format;
    // The last two columns, Stock ID and Update ID, get zero widths below and are hidden.
    m_grid = new QueryTableModel({{QStringLiteral("Description"), QStringLiteral("description")},
                                  {QStringLiteral("Date"), QStringLiteral("date"), F::Date},
                                  {QStringLiteral("Stock Before"), QStringLiteral("currentqty"), F::Integer},
                                  {QStringLiteral("Counted"), QStringLiteral("newqty"), F::Integer},
                                  {QStringLiteral("Difference"), QStringLiteral("difference"), F::Integer},
                                  {QStringLiteral("Staff"), QStringLiteral("staff")},
                                  {QStringLiteral("Stock ID"), QStringLiteral("itemcode"), F::Integer},
                                  {QStringLiteral("Update ID"), QStringLiteral("updateid"), F::Integer}},
                                 this);
    QTableView* grid = addListGrid(QStringLiteral("flexGridViewUpdate"), m_grid);
    setWidths(grid, {3500, 1200, 1200, 1000, 1000, 1500, 0, 0});
    addDateRange(this, till.clock.now().date(), StartDate, EndDate);
    connect(addButton(QStringLiteral("cmdFind"), QStringLiteral("Find")), &QPushButton::clicked, this,
            &frmViewUpdateStock::cmdFind_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmStockControl")); });
}

void frmViewUpdateStock::cmdFind_Click()
{
    // The grid is emptied before the search so a failed Find leaves no stale rows.
    m_grid->setRows({});
    if (const auto rows = m_list.Find(StartDate, EndDate))
        m_grid->setRows(*rows);
}
