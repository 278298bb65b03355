/*
 * Adapts a Rows result to Qt's item views. Each column spec picks a query column by name and says
 * how to print it. setRows replaces the whole result inside a model reset, so attached views drop
 * their selection and read everything again.
 */
#include "core/querytablemodel.h"

#include "core/formatting.h"

#include <QDateTime>

QueryTableModel::QueryTableModel(QList<ColumnSpec> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void QueryTableModel::setRows(Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString QueryTableModel::text(const ColumnSpec& column, const QVariant& value)
{
    // Null prints empty in every format, so a missing date is blank rather than a default date.
    if (value.isNull())
        return {};
    switch (column.format) {
    case ColumnSpec::Format::Money:
        return Fmt::Money(value.toDouble());
    case ColumnSpec::Format::Integer:
        return QString::number(value.toLongLong());
    case ColumnSpec::Format::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ColumnSpec::Format::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case ColumnSpec::Format::Text:
        break;
    }
    // Text, and any format not matched above, uses QVariant's own string conversion.
    return value.toString();
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and indexes that have a parent before m_rows and m_columns are
    // indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ColumnSpec& column = m_columns[index.column()];
    const QVariant value = m_rows[index.row()].value(column.column);
    switch (role) {
    case Qt::DisplayRole:
        return text(column, value);
    case Qt::EditRole:
    // Sorting on the raw value keeps money and dates in numeric and time order rather than in the
    // order of their printed text.
    case SortRole:
        return value;
    case Qt::TextAlignmentRole: {
        // A set alignment wins over the default chosen by format.
        if (column.alignment)
            return int(column.alignment);
        const bool figure = column.format == ColumnSpec::Format::Money || column.format == ColumnSpec::Format::Integer;
        return int(figure ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, orientation, role);
}
