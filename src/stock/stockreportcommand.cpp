/*
 * Runs the expiry and reorder reports from the command line. run first validates the arguments and
 * exits with 2 before any query, then generates the list and passes its ReportDocument to output.
 * With no file named, output writes the title, the parameters and each section as tab-separated
 * text to `out`. Otherwise it writes the CSV and then the PDF. Any kind other than "expiry" is
 * treated as the reorder report.
 */
#include "stock/stockreportcommand.h"

#include "core/messages.h"
#include "core/reportcsv.h"
#include "core/tillcontext.h"
#include "devices/reportpdf.h"
#include "stock/expiringitems.h"
#include "stock/reorderlist.h"

#include <QRegularExpression>
#include <QTextStream>

namespace StockReportCommand {

namespace {
const QString Expiry = QStringLiteral("expiry");
const QString Reorder = QStringLiteral("reorder");

bool wholeNumber(const QString& text)
{
    // One to nine digits only, so the later toInt or toLongLong cannot overflow: the largest
    // accepted value is 999999999. Signs, spaces and an empty string are rejected.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    return digits.match(text).hasMatch();
}

int output(TillContext& till, const ReportDocument& doc, const QString& csvFile, const QString& pdfFile,
           QTextStream& out)
{
    if (csvFile.isEmpty() && pdfFile.isEmpty()) {
        out << doc.title << "\n";
        for (const ReportDocument::Parameter& p : doc.parameters)
            out << p.label << ": " << p.value << "\n";
        for (const ReportSection& s : doc.sections) {
            QStringList cells;
            for (const ReportColumn& c : s.columns)
                cells << c.header;
            out << cells.join(QLatin1Char('\t')) << "\n";
            for (const QVariantList& row : s.rows) {
                cells.clear();
                // Cells come from the section's column count; a row shorter than that yields an
                // invalid QVariant for the missing cells.
                for (int c = 0; c < s.columns.size(); ++c)
                    cells << ReportDocument::cellText(s.columns[c], row.value(c));
                out << cells.join(QLatin1Char('\t')) << "\n";
            }
        }
        out.flush();
        return 0;
    }
    QString error;
    // The CSV file is written first, and its failure returns 1 before any PDF is attempted.
    if (!csvFile.isEmpty() && !ReportCsv::write(doc, csvFile, &error)) {
        till.messages.ShowError(error);
        return 1;
    }
    if (!pdfFile.isEmpty() && !ReportPdf::write(doc, pdfFile, &error)) {
        till.messages.ShowError(error);
        return 1;
    }
    return 0;
}
} // namespace

bool handles(const QString& kind)
{
    return kind == Expiry || kind == Reorder;
}

int run(TillContext& till, const QString& kind, const QString& days, const QString& supplier, const QString& csvFile,
        const QString& pdfFile, QTextStream& out)
{
    // Each option is checked against the report kind before any value is checked, so a misplaced
    // option is reported even if it is malformed.
    if (!days.isEmpty() && kind != Expiry) {
        till.messages.ShowError(QStringLiteral("--days goes with --report expiry only"));
        return 2;
    }
    if (!supplier.isEmpty() && kind != Reorder) {
        till.messages.ShowError(QStringLiteral("--supplier goes with --report reorder only"));
        return 2;
    }
    if (kind == Expiry) {
        if (!days.isEmpty() && !wholeNumber(days)) {
            till.messages.ShowError(QStringLiteral("--days needs a whole number of days, not \"%1\"").arg(days));
            return 2;
        }
        ExpiringItems items(till);
        // When --days is not given, the empty string converts to 0 and that is what GenerateList
        // receives.
        if (!items.GenerateList(days.toInt()))
            return 1;
        return output(till, items.document(), csvFile, pdfFile, out);
    }
    if (!supplier.isEmpty() && !wholeNumber(supplier)) {
        till.messages.ShowError(QStringLiteral("--supplier needs a supplier id, not \"%1\"").arg(supplier));
        return 2;
    }
    ReorderList list(till);
    if (!list.GenerateList())
        return 1;
    const std::optional<ReportDocument> note =
        list.document(supplier.isEmpty() ? QStringLiteral("All") : QString::number(supplier.toLongLong()));
    // An empty document counts as a failed report, giving exit code 1.
    if (!note)
        return 1;
    return output(till, *note, csvFile, pdfFile, out);
}

} // namespace StockReportCommand
