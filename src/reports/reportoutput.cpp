/*
 * Turns the report that ReportsLogic built last into printed or file output. PrintReport takes the
 * report document and its heading lines from ReportsLogic and sends them to a PrintLayout, one
 * two-column line per row. Export builds a file name from the report and hands the same document
 * to the CSV or PDF writer. Both only read ReportsLogic, so a report has to be generated before
 * either is called.
 */
#include "reports/reportoutput.h"

#include "core/messages.h"
#include "core/reportcsv.h"
#include "core/tillcontext.h"
#include "devices/printer.h"
#include "devices/printlayout.h"
#include "devices/reportpdf.h"
#include "reports/reportslogic.h"

#include <QDir>

namespace ReportOutput {

bool PrintReport(const ReportsLogic& reports, PrintLayout& out)
{
    // The till's printed layout: the heading for the report's kind, then the
    // description and amount of every grid row; the units are not printed.
    const ReportDocument doc = reports.document();
    const QStringList heading = reports.headingLines();
    // Font changes go straight to the printer and are skipped once the layout has failed; the
    // Print calls below are made either way, and EndDoc reports the outcome.
    if (!out.failed()) {
        out.printer().setFontBold(false);
        out.printer().setFontSize(14);
    }
    for (const QString& h : heading)
        out.PrintCentered(h);
    out.PrintWrapped(QStringLiteral(" "));
    if (!out.failed())
        out.printer().setFontSize(12);
    out.PrintTwoColumns(QStringLiteral("Description"), QStringLiteral("Amount"));
    out.PrintWrapped(QStringLiteral(" "));
    if (!out.failed())
        out.printer().setFontSize(10);
    // Only the first section is printed: column 0 is the description and column 2 the amount, and
    // column 1 (units) is skipped. A row with an empty description, such as a spacer row, also
    // gets an extra blank line before its own line.
    for (const QVariantList& row : doc.sections.first().rows) {
        const QString description = row.value(0).toString();
        if (description.isEmpty())
            out.PrintWrapped(QStringLiteral(" "));
        out.PrintTwoColumns(description, row.value(2).toString());
    }
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintCentered(QStringLiteral("--End Of Report--"));
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintWrapped(QStringLiteral(" "));
    return out.EndDoc();
}

bool Export(const ReportsLogic& reports, TillContext& till, Format format, const QString& folder, QString* path,
            const QImage& picture)
{
    // mkpath also returns true when the folder already exists, so only a failure to make it stops
    // the export.
    if (!QDir().mkpath(folder)) {
        till.messages.ShowError(QStringLiteral("The reports folder %1 cannot be made.").arg(folder));
        return false;
    }
    const QString file =
        QDir(folder).filePath(reports.exportFileName(format == Format::Csv ? QStringLiteral("csv") : QStringLiteral("pdf")));
    QString error;
    const ReportDocument doc = reports.document();
    // On failure the writer's error text is shown as it is, and `path` is left untouched.
    const bool ok = format == Format::Csv ? ReportCsv::write(doc, file, &error) : ReportPdf::write(doc, file, &error, picture);
    if (!ok) {
        till.messages.ShowError(error);
        return false;
    }
    if (path)
        *path = file;
    return true;
}

} // namespace ReportOutput
