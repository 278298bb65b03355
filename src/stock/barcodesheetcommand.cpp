/*
 * The command reads the products, refuses an empty list, writes the PDF and prints a one-line
 * summary to out. It returns 0 only once the file has been written.
 */
#include "stock/barcodesheetcommand.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "stock/barcodesheet.h"

#include <QTextStream>

namespace BarcodeSheetCommand {

int run(TillContext& till, const QString& file, QTextStream& out)
{
    QList<BarcodeSheet::Entry> entries;
    try {
        entries = BarcodeSheet::products(till);
    } catch (const DbError& e) {
        till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        till.messages.ShowError(QStringLiteral("The products could not be read (%1)").arg(e.text()));
        return 1;
    }
    if (entries.isEmpty()) {
        till.messages.ShowError(QStringLiteral("There are no products with a barcode; no sheet was written"));
        return 1;
    }
    QString error;
    if (!BarcodeSheet::write(entries, file, &error)) {
        till.messages.ShowError(error);
        return 1;
    }
    // The page count is a ceiling division: 24 entries make 1 page, 25 make 2.
    const qsizetype pages = (entries.size() + BarcodeSheet::PerPage - 1) / BarcodeSheet::PerPage;
    out << entries.size() << " barcodes on " << pages << (pages == 1 ? " page" : " pages") << " in " << file
        << Qt::endl;
    return 0;
}

} // namespace BarcodeSheetCommand
