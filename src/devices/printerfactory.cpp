/*
 * Returns a PDF printer into the TILLORA_PRINT_TO_PDF folder when that is non-empty, otherwise the
 * system printer.
 */
#include "devices/printerfactory.h"

#include "devices/pdfprinter.h"
#include "devices/systemprinter.h"

std::unique_ptr<Printer> PrinterFactory::CreateTillPrinter()
{
    const QString folder = qEnvironmentVariable("TILLORA_PRINT_TO_PDF");
    if (!folder.isEmpty())
        return PdfPrinter::toFolder(folder);
    return std::make_unique<SystemPrinter>();
}
