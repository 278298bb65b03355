/*
 * Presents a list of GridRow values to Qt views as a flat table with four columns. Every change to
 * the list is wrapped in the matching begin and end call for an insert, a remove or a reset, so
 * attached views update their rows in step rather than reading a list that changed under them.
 */
#include "sales/salegridmodel.h"

SaleGridModel::SaleGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int SaleGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a cell; returning 0 for it keeps the table flat.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SaleGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SaleGridModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and those outside the rows before m_rows.at is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GridRow& r = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case CodeColumn:
            return r.code;
        case DescriptionColumn:
            return r.description;
        case AmountColumn:
            return r.amount;
        default:
            // The margin column, and any other column, shows an empty string.
            return QString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        // Amounts line up on the right and text on the left, both centred vertically.
        if (index.column() == AmountColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

QVariant SaleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers exist; the margin column's name is empty.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    static const char* const names[] = {"Code", "Description", "Amount", ""};
    return QString::fromLatin1(names[section]);
}

void SaleGridModel::append(const GridRow& row)
{
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
}

void SaleGridModel::removeAt(int i)
{
    // An index outside the rows is ignored.
    if (i < 0 || i >= m_rows.size())
        return;
    beginRemoveRows({}, i, i);
    m_rows.removeAt(i);
    endRemoveRows();
}

void SaleGridModel::removeWithCodePrefix(const QString& prefix)
{
    // Walks from the end, so removing row i never shifts a row still to be checked; only each
    // code's first two characters are compared with prefix.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (m_rows.at(i).code.left(2) == prefix)
            removeAt(i);
}

void SaleGridModel::clear()
{
    // An empty model emits no reset.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
