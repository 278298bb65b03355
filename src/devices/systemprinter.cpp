/*
 * Prints a laid-out document on the platform's default printer and splits it into pages between
 * items. The `printer()` method creates the QPrinter the first time it is needed and keeps it in a
 * mutable member, so `metricsDevice`, `printableWidth` and `output` all share that one printer. A
 * missing default printer throws PrinterError from whichever of them runs first. `output` measures
 * the page height from the printer's paint rectangle, walks the items in order to choose the
 * breaks, and paints each slice through `paintItems`.
 */
#include "devices/systemprinter.h"

#include <QPainter>
#include <QPrinterInfo>

SystemPrinter::SystemPrinter() = default;

QPrinter& SystemPrinter::printer() const
{
    // Only the first call creates the printer. Later calls return the same object, so its settings
    // and the open job carry over between calls.
    if (!m_printer) {
        // Looked up at the first document, so a printer added after start-up
        // is found, and a till without one still starts.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw PrinterError(QStringLiteral("No printer is installed. Install the receipt printer as the default "
                                              "printer, or set TILLORA_PRINT_TO_PDF to a folder for PDF receipts."));
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        m_printer->setDocName(QStringLiteral("Tillora"));
    }
    return *m_printer;
}

double SystemPrinter::printableWidth() const
{
    QPrinter& p = printer();
    // The paint rectangle is taken in device pixels at the printer's own resolution, not in
    // points.
    return p.pageLayout().paintRectPixels(p.resolution()).width();
}

void SystemPrinter::output(const QList<Item>& items, double height)
{
    QPrinter& p = printer();
    const double pageHeight = p.pageLayout().paintRectPixels(p.resolution()).height();
    QPainter painter;
    if (!painter.begin(&p))
        throw PrinterError(QStringLiteral("The printer %1 could not start the document").arg(p.printerName()));
    // Break between items, never through a line of text.
    double top = 0;
    for (const Item& item : items) {
        // A page ends before an item whose bottom would pass the page that starts at `top`, unless
        // that item itself starts at `top`. Example: page height 1000, `top` 0, an item spanning
        // 950–1020 breaks the page at 950. An item taller than a page that starts at `top` gets no
        // break and runs past the page.
        if (item.rect.bottom() - top > pageHeight && item.rect.top() > top) {
            paintItems(painter, items, top, item.rect.top());
            if (!p.newPage())
                throw PrinterError(QStringLiteral("The printer %1 could not start a new page").arg(p.printerName()));
            top = item.rect.top();
        }
    }
    // The last slice runs from the last break to one past the document height.
    paintItems(painter, items, top, height + 1);
    painter.end();
}
