#pragma once

#include "core/rows.h"

#include <QAbstractTableModel>
#include <QList>

/// One column of a list grid: its header, the query column it shows, how
/// the value is written and where it sits.
struct ColumnSpec {
    enum class Format { Text, Integer, Money, Date, DateTime };
    QString header;
    QString column;
    Format format = Format::Text;
    /// Unset: figures right, everything else left.
    Qt::Alignment alignment = {};
};

/// The rows of a query for a maintenance screen's list grid, shown through
/// column specs. Display text is formatted the house way (money "0.00",
/// dates dd/MM/yyyy); EditRole and SortRole give the raw value, and
/// rowAt() the whole row for loading it into the edit fields.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;

    explicit QueryTableModel(QList<ColumnSpec> columns, QObject* parent = nullptr);

    void setRows(Rows rows);
    const Rows& rows() const { return m_rows; }
    Row rowAt(int row) const { return m_rows.value(row); }
    const QList<ColumnSpec>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// A value as the grid shows it.
    static QString text(const ColumnSpec& column, const QVariant& value);

private:
    QList<ColumnSpec> m_columns;
    Rows m_rows;
};
