#include "core/reporttablemodel.h"

// Presents one ReportSection, or the document's closing totals when built with Totals, as a flat
// Qt table. The model owns its copy of the document, and setDocument swaps it inside a model reset
// so attached views query everything again. Row and column counts come from the chosen section,
// with one extra row after the data rows when the section totals a column; data works out that
// row's values from ReportSection::total on every call. A section index that is neither Totals nor
// an existing section yields an empty table.
ReportTableModel::ReportTableModel(ReportDocument doc, int section, QObject* parent)
    : QAbstractTableModel(parent), m_doc(std::move(doc)), m_section(section)
{
}

void ReportTableModel::setDocument(ReportDocument doc)
{
    beginResetModel();
    m_doc = std::move(doc);
    endResetModel();
}

const ReportSection* ReportTableModel::section() const
{
    // Null for Totals or an out-of-range index; the counts are then 0, so data never reaches a
    // null section.
    return m_section >= 0 && m_section < m_doc.sections.size() ? &m_doc.sections[m_section] : nullptr;
}

bool ReportTableModel::isTotalRow(int row) const
{
    const ReportSection* s = section();
    // The total row sits just past the last data row, e.g. 3 data rows put it at row 3.
    return s && s->hasTotals() && row == s->rows.size();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_section == Totals)
        return int(m_doc.totals.size());
    const ReportSection* s = section();
    return s ? int(s->rows.size()) + (s->hasTotals() ? 1 : 0) : 0;
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_section == Totals)
        return 2;
    const ReportSection* s = section();
    return s ? int(s->columns.size()) : 0;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    // The check rejects invalid or foreign indexes and out-of-range rows and columns, which is
    // what lets the code below index totals, rows and columns directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row(), col = index.column();

    if (m_section == Totals) {
        const ReportDocument::Total& t = m_doc.totals[row];
        switch (role) {
        case Qt::DisplayRole:
            return col == 0 ? t.label : ReportDocument::moneyText(t.pence);
        case SortRole:
            // Amounts sort as raw pence rather than as formatted text.
            return col == 0 ? QVariant(t.label) : QVariant::fromValue<qint64>(t.pence);
        case Qt::TextAlignmentRole:
            return col == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case IsTotalRole:
            return true;
        default:
            return {};
        }
    }

    const ReportSection& s = *section();
    const ReportColumn& column = s.columns[col];
    const bool total = isTotalRow(row);
    // Total-row cells of untotalled columns stay invalid, so DisplayRole can show "Total" in
    // column 0 and blanks elsewhere, and SortRole returns the invalid variant.
    QVariant value;
    if (total)
        value = column.totalled && column.isFigure() ? QVariant::fromValue<qint64>(s.total(col)) : QVariant();
    else
        value = s.rows[row].value(col);

    switch (role) {
    case Qt::DisplayRole:
        if (total && !value.isValid())
            return col == 0 ? QStringLiteral("Total") : QString();
        return ReportDocument::cellText(column, value);
    case SortRole:
        return value;
    case Qt::TextAlignmentRole:
        // The alignment follows the column kind, so total-row figures line up under the data.
        return column.isFigure() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case IsTotalRole:
        return total;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int sectionNo, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and out-of-range columns go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || sectionNo < 0 || sectionNo >= columnCount())
        return QAbstractTableModel::headerData(sectionNo, orientation, role);
    if (m_section == Totals)
        return sectionNo == 0 ? QStringLiteral("Total") : QStringLiteral("Amount");
    return section()->columns[sectionNo].header;
}
