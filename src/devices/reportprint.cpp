/*
 * Lays a ReportDocument out on the till's printer with PrintLayout's text routines. Each data row
 * is split into its joined text columns and its figures, then printed either as one two-column
 * line or as wrapped text followed by one line per figure. Bold is switched on the printer itself
 * around the title, headings, totals and closing totals.
 */
#include "devices/reportprint.h"

#include "core/reportdocument.h"
#include "devices/printer.h"
#include "devices/printlayout.h"

#include <QStringList>

namespace {

/// The text columns of a row joined, and its figures with their headers.
struct PrintedRow {
    QString text;
    QList<QPair<QString, QString>> figures;
};

// Empty text cells are dropped so no double spaces appear; every figure column is kept, even with
// empty text.
PrintedRow printedRow(const ReportSection& s, const QVariantList& row)
{
    PrintedRow out;
    QStringList text;
    for (int c = 0; c < s.columns.size(); ++c) {
        const ReportColumn& col = s.columns[c];
        const QString cell = ReportDocument::cellText(col, row.value(c));
        if (col.isFigure())
            out.figures.append({col.header, cell});
        else if (!cell.isEmpty())
            text.append(cell);
    }
    out.text = text.join(QLatin1Char(' '));
    return out;
}

void printRow(PrintLayout& out, const PrintedRow& row)
{
    // Exactly one figure sits at the right of the row's own text; with none, only the text is
    // printed, and with several each gets its own indented line under its header.
    if (row.figures.size() == 1) {
        out.PrintTwoColumns(row.text, row.figures.first().second);
        return;
    }
    if (!row.text.isEmpty())
        out.PrintWrapped(row.text);
    for (const auto& [header, figure] : row.figures)
        out.PrintTwoColumns(QStringLiteral("  ") + header, figure);
}

void setBold(PrintLayout& out, bool bold)
{
    // After a failure the layout leaves out the rest of the document, so the font change is
    // skipped as well.
    if (!out.failed())
        out.printer().setFontBold(bold);
}

} // namespace

bool ReportPrint::print(const ReportDocument& doc, PrintLayout& out)
{
    setBold(out, true);
    out.PrintCentered(doc.title);
    setBold(out, false);
    for (const ReportDocument::Parameter& p : doc.parameters)
        out.PrintWrapped(p.label + QStringLiteral(": ") + p.value);

    for (const ReportSection& s : doc.sections) {
        out.PrintWrapped(QStringLiteral(" "));
        if (!s.heading.isEmpty()) {
            setBold(out, true);
            out.PrintWrapped(s.heading);
            setBold(out, false);
        }
        for (const QVariantList& row : s.rows)
            printRow(out, printedRow(s, row));
        if (s.hasTotals()) {
            // The total row prints "Total" as its text and collects only the totalled figure
            // columns, like any other row.
            PrintedRow total{QStringLiteral("Total"), {}};
            for (int c = 0; c < s.columns.size(); ++c)
                if (s.columns[c].totalled && s.columns[c].isFigure())
                    total.figures.append({s.columns[c].header, ReportDocument::cellText(s.columns[c], s.total(c))});
            setBold(out, true);
            printRow(out, total);
            setBold(out, false);
        }
    }

    if (!doc.totals.isEmpty()) {
        out.PrintWrapped(QStringLiteral(" "));
        setBold(out, true);
        for (const ReportDocument::Total& t : doc.totals)
            out.PrintTwoColumns(t.label, ReportDocument::moneyText(t.pence));
        setBold(out, false);
    }
    // False when any step failed; the layout has then already shown and logged the failure.
    return out.EndDoc();
}
