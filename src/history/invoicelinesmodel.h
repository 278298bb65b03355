#pragma once

#include "history/historyline.h"

#include <QAbstractTableModel>
#include <QList>

/// The lines of the invoice on display: three columns, the row code (never
/// shown), the text and the amount; rows are appended one at a time.
class InvoiceLinesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { CodeColumn = 0, TextColumn = 1, AmountColumn = 2, ColumnCount = 3 };

    explicit InvoiceLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<HistoryLine>& lines() const { return m_lines; }
    void append(const HistoryLine& line);
    void clear();

private:
    QList<HistoryLine> m_lines;
};
