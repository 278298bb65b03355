/*
 * A table model over the invoice rows a search returned. Two parallel tables map each grid column
 * to a heading and to an invoice column name. The static_asserts keep both tables the same length
 * as the Column enum. Each cell is fetched by column name from the stored Row and formatted with
 * `InvoiceLookup::valueText`, so dates, times and doubles read the same as the header labels.
 * `setRows` replaces the whole list with a reset, and the full rows stay available through
 * `invoice()`.
 */
#include "history/invoiceresultsmodel.h"

#include "history/invoicelookup.h"

namespace {
// The order must follow the Column enum: entry n heads grid column n.
const char* const Headings[] = {"Invoice ID", "Staff",  "Date",     "Time",     "Discount",
                                "CardCharge", "Cash",   "Card",     "Coupon",   "Layaway",
                                "SubTotal",   "NetTotal", "Status", "Refund"};
// Each name is the invoice column shown in the matching grid column. Note that SubTotal shows
// "total" and Status shows the raw "cancel" value.
const char* const Columns[] = {"invoiceid", "staff",  "date",    "starttime", "discount", "cardcharge", "cash",
                               "card",      "coupon", "layaway", "total",     "nettotal", "cancel",     "refund"};
static_assert(std::size(Headings) == InvoiceResultsModel::ColumnCount);
static_assert(std::size(Columns) == InvoiceResultsModel::ColumnCount);
} // namespace

InvoiceResultsModel::InvoiceResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

int InvoiceResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InvoiceResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString InvoiceResultsModel::columnName(int column)
{
    // A column outside 0..13 gets an empty name.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(Columns[column]) : QString();
}

QString InvoiceResultsModel::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    // Example: column 3 reads "starttime" from the row and shows it as HH:mm:ss.
    return InvoiceLookup::valueText(m_rows.at(row).value(columnName(column)));
}

QVariant InvoiceResultsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    return {};
}

QVariant InvoiceResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromLatin1(Headings[section]);
}

void InvoiceResultsModel::setRows(const Rows& rows)
{
    // The model is always reset, even when the new list is empty or the same as before, so views
    // reload the grid after every search.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void InvoiceResultsModel::clear()
{
    // An empty list skips the reset, so clearing twice does not make views reset again.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
