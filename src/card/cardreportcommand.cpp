/*
 * Runs a card X or Z report from the command line. It builds a printer (the till's, or a PDF file
 * when one is named), the receipt printer over it and a terminal, then waits in a local event loop
 * for the exchange to end. The report is written to `out` as it arrives; an X report is printed
 * afterwards, a Z report by the terminal itself.
 */
#include "card/cardreportcommand.h"

#include "card/cardreceipts.h"
#include "card/cardterminal.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "devices/pdfprinter.h"
#include "devices/printerfactory.h"

#include <QEventLoop>
#include <QTextStream>

namespace CardReportCommand {

int run(TillContext& till, const QString& kind, const QString& pdfFile, QTextStream& out)
{
    const QString k = kind.toLower();
    if (k != QLatin1String("x") && k != QLatin1String("z")) {
        till.messages.ShowError(QStringLiteral("--card-report takes x or z"));
        return 2;
    }
    const bool z = k == QLatin1String("z");
    const std::unique_ptr<Printer> printer =
        pdfFile.isEmpty() ? PrinterFactory::CreateTillPrinter() : std::unique_ptr<Printer>(PdfPrinter::toFile(pdfFile));
    CardReceipts paper(till, *printer);
    CardTerminal terminal(till, &paper);
    bool shown = false;
    QObject::connect(&terminal, &CardTerminal::cardReportShown, &terminal, [&](const CardReport& report) {
        shown = true;
        out << report.title << '\n';
        for (const CardReportRow& row : report.rows)
            out << row.label << '\t' << row.value << '\n';
        out.flush();
    });
    QEventLoop loop;
    QObject::connect(&terminal, &CardTerminal::exchangeFinished, &loop, &QEventLoop::quit);
    if (z)
        terminal.RequestCardZReport(); // printed as soon as it is shown
    else
        terminal.RequestCardXReport();
    // start can return without starting an exchange, for example on a database error. No
    // exchangeFinished would then come, so the loop runs only while one is under way.
    if (terminal.busy())
        loop.exec();
    if (!shown)
        return 1;
    return z || terminal.PrintCardReport() ? 0 : 1;
}

} // namespace CardReportCommand
