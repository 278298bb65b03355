/*
 * Runs the products CSV export and import for the command line, turning ItemsCsv's results into an
 * exit code and text on `out`; any failure is shown through the till's messages instead.
 */
#include "stock/itemscsvcommand.h"

#include "core/messages.h"
#include "core/tillcontext.h"
#include "stock/itemscsv.h"

#include <QTextStream>

namespace ItemsCsvCommand {

int exportItems(TillContext& till, const QString& file, QTextStream& out)
{
    QString error;
    if (!ItemsCsv(till).ExportFile(file, &error)) {
        till.messages.ShowError(error);
        return 1;
    }
    out << "Products written to " << file << Qt::endl;
    return 0;
}

int importItems(TillContext& till, const QString& file, bool dryRun, QTextStream& out)
{
    const ItemsCsv::ImportResult result = ItemsCsv(till).ImportFile(file, dryRun);
    if (!result.ok) {
        // The suffix tells the user the whole import was abandoned, since ItemsCsv writes nothing
        // when any row fails.
        till.messages.ShowError(result.error + QStringLiteral("; nothing was imported"));
        return 1;
    }
    // Only a dry run lists each change, added rows first and then updated ones with the columns
    // that would change; a real import prints just the counts.
    if (dryRun) {
        for (const ItemsCsv::Change& c : result.added)
            out << "line " << c.line << ": add " << c.barcode << ' ' << c.description << '\n';
        for (const ItemsCsv::Change& c : result.updated)
            out << "line " << c.line << ": update " << c.barcode << ' ' << c.description << " ("
                << c.columns.join(QStringLiteral(", ")) << ")\n";
        out << "Dry run, nothing written: " << result.summary() << Qt::endl;
    } else {
        out << "Products imported: " << result.summary() << Qt::endl;
    }
    return 0;
}

} // namespace ItemsCsvCommand
