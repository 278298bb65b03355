/*
 * A table model over the lines of the invoice on display, kept as a list of HistoryLine in three
 * columns. InvoiceHistory fills it through `append`, one row at a time as InvoiceLookup produces
 * them, and empties it with `clear`. Views follow through the row-insert and reset notices.
 */
#include "history/invoicelinesmodel.h"

InvoiceLinesModel::InvoiceLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

int InvoiceLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int InvoiceLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceLinesModel::data(const QModelIndex& index, int role) const
{
    // This check refuses indexes from other models or outside the list, so the `at()` below only
    // gets an existing row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryLine& l = m_lines.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case CodeColumn:
            return l.code;
        case TextColumn:
            return l.text;
        // Column 2, the amount, is the only column left at this point.
        default:
            return l.amount;
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == AmountColumn ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                                  : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant InvoiceLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The grid shows no heading row; the names serve screen readers.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    static const char* const names[] = {"Code", "Line", "Amount"};
    return QString::fromLatin1(names[section]);
}

void InvoiceLinesModel::append(const HistoryLine& line)
{
    const int at = int(m_lines.size());
    // Only the one new row at the end is announced. Example: with 4 lines present, row 4 is
    // inserted.
    beginInsertRows({}, at, at);
    m_lines.append(line);
    endInsertRows();
}

void InvoiceLinesModel::clear()
{
    // An empty list skips the reset, so clearing twice does not make views reset again.
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}
