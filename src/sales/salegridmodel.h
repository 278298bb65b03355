#pragma once

#include "sales/gridrow.h"

#include <QAbstractTableModel>
#include <QList>

/// The sale grid as an item model: four columns (the row code, which the
/// screen never shows, the description, the amount and an empty margin),
/// rows appended at the end and removed by index.
class SaleGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { CodeColumn = 0, DescriptionColumn = 1, AmountColumn = 2, MarginColumn = 3, ColumnCount = 4 };

    explicit SaleGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<GridRow>& rows() const { return m_rows; }
    const GridRow& row(int i) const { return m_rows.at(i); }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    /// "AddItem": appends one row at the end.
    void append(const GridRow& row);
    void removeAt(int i);
    /// Removes every row whose code starts with `prefix` (last row first).
    void removeWithCodePrefix(const QString& prefix);
    void clear();

private:
    QList<GridRow> m_rows;
};
