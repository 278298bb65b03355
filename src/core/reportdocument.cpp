/*
 * Implements the helpers that every renderer shares. addRow normalises incoming cells to each
 * column's kind, hasTotals and total work out a section's total row from the stored cells, and
 * cellText and moneyText produce the common display text.
 */
#include "core/reportdocument.h"

#include "core/formatting.h"

void ReportSection::addRow(const QVariantList& cells)
{
    QVariantList row;
    row.reserve(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        // Missing trailing cells read as an invalid QVariant and become 0, an invalid date or
        // empty text; cells beyond the last column are dropped.
        const QVariant cell = cells.value(c);
        switch (columns[c].kind) {
        case ReportColumn::Kind::Money:
            // Pounds are rounded to whole pence once here by Fmt::Pence, so total later adds
            // integers, not doubles.
            row.append(QVariant::fromValue<qint64>(Fmt::Pence(cell.toDouble())));
            break;
        case ReportColumn::Kind::Integer:
            row.append(QVariant::fromValue<qint64>(cell.toLongLong()));
            break;
        case ReportColumn::Kind::Date:
            row.append(cell.toDate());
            break;
        case ReportColumn::Kind::Text:
            row.append(cell.toString());
            break;
        }
    }
    rows.append(row);
}

bool ReportSection::hasTotals() const
{
    for (const ReportColumn& c : columns)
        if (c.totalled && c.isFigure())
            return true;
    return false;
}

qint64 ReportSection::total(int column) const
{
    // Out-of-range, untotalled or non-figure columns give 0 rather than failing.
    if (column < 0 || column >= columns.size() || !columns[column].totalled || !columns[column].isFigure())
        return 0;
    qint64 sum = 0;
    for (const QVariantList& row : rows)
        sum += row.value(column).toLongLong();
    return sum;
}

QString ReportDocument::moneyText(qint64 pence)
{
    return Fmt::Money(double(pence) / 100.0);
}

QString ReportDocument::cellText(const ReportColumn& column, const QVariant& cell)
{
    switch (column.kind) {
    case ReportColumn::Kind::Money:
        return moneyText(cell.toLongLong());
    case ReportColumn::Kind::Integer:
        return QString::number(cell.toLongLong());
    case ReportColumn::Kind::Date:
        return cell.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ReportColumn::Kind::Text:
        break;
    }
    // Text cells fall through to the variant's own string.
    return cell.toString();
}
