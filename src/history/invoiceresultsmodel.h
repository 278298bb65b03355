#pragma once

#include "core/rows.h"

#include <QAbstractTableModel>

/// The invoices a search found, one row each, in 14 headed columns: invoice
/// number, staff, date, time, the eight amounts, the status and the refund,
/// each as the database returns it. The rows keep every column of the
/// invoice, so a chosen result shows its header without asking again.
class InvoiceResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        InvoiceIdColumn, StaffColumn, DateColumn, TimeColumn, DiscountColumn, CardChargeColumn, CashColumn,
        CardColumn, CouponColumn, LayawayColumn, SubTotalColumn, NetTotalColumn, StatusColumn, RefundColumn,
        ColumnCount
    };

    explicit InvoiceResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// The invoice column behind each grid column.
    static QString columnName(int column);

    const Row& invoice(int row) const { return m_rows.at(row); }
    int size() const { return int(m_rows.size()); }
    /// Shown text of one cell.
    QString text(int row, int column) const;

    void setRows(const Rows& rows);
    void clear();

private:
    Rows m_rows;
};
