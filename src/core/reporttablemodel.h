#pragma once

#include "core/reportdocument.h"

#include <QAbstractTableModel>

/// One section of a report for a grid on screen: the section's rows, then a
/// "Total" row when it totals a column. Built with `Totals` instead of a
/// section it lists the report's closing totals (label, amount). Display
/// text is the document's own; figures are right-aligned; SortRole gives
/// the raw value (pence, number, date).
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Totals = -1;
    enum Roles { SortRole = Qt::UserRole, IsTotalRole };

    ReportTableModel(ReportDocument doc, int section, QObject* parent = nullptr);

    /// Shows another document (a report run again with new parameters).
    void setDocument(ReportDocument doc);
    const ReportDocument& document() const { return m_doc; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ReportSection* section() const;
    bool isTotalRow(int row) const;

    ReportDocument m_doc;
    int m_section;
};
