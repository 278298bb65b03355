/*
 * Lays out receipts on 80 mm paper at 600 units per inch and writes each finished document as a
 * single PDF page as tall as its content. A writer over an in-memory buffer is used only for
 * measuring; output makes a fresh writer per document, to the fixed file or the next free numbered
 * file in the folder, and throws PrinterError when the folder, file or painting fails.
 */
#include "devices/pdfprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>

namespace {

QPageLayout receiptLayout(double heightMm)
{
    const double m = PdfPrinter::MarginMm;
    return QPageLayout(QPageSize(QSizeF(PdfPrinter::PaperWidthMm, heightMm), QPageSize::Millimeter,
                                 QStringLiteral("Receipt")),
                       QPageLayout::Portrait, QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

} // namespace

PdfPrinter::PdfPrinter(QString target, bool folder) : m_target(std::move(target)), m_folder(folder)
{
    // The measuring writer targets the in-memory buffer, so creating a printer writes no file.
    m_metrics = std::make_unique<QPdfWriter>(&m_scratch);
    m_metrics->setResolution(Resolution);
    m_metrics->setPageLayout(receiptLayout(200));
}

std::unique_ptr<PdfPrinter> PdfPrinter::toFile(const QString& path)
{
    return std::unique_ptr<PdfPrinter>(new PdfPrinter(path, false));
}

std::unique_ptr<PdfPrinter> PdfPrinter::toFolder(const QString& folder)
{
    return std::unique_ptr<PdfPrinter>(new PdfPrinter(folder, true));
}

double PdfPrinter::printableWidth() const
{
    // Worked: (80 - 2 x 4) mm / 25.4 x 600 gives about 1701 units.
    return (PaperWidthMm - 2 * MarginMm) / 25.4 * Resolution;
}

QString PdfPrinter::nextFile() const
{
    const QDir dir(m_target);
    // Scans from 1 every time, so a deleted receipt's number is used again.
    for (int n = 1;; ++n) {
        // Padded to four digits: 7 gives receipt-0007.pdf; 10000 and up simply grow longer.
        const QString name = dir.filePath(QStringLiteral("receipt-%1.pdf").arg(n, 4, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            return name;
    }
}

void PdfPrinter::output(const QList<Item>& items, double height)
{
    if (m_folder && !QDir().mkpath(m_target))
        throw PrinterError(QStringLiteral("Cannot create the folder %1 for PDF receipts").arg(m_target));
    const QString file = m_folder ? nextFile() : m_target;
    QPdfWriter pdf(file);
    pdf.setResolution(Resolution);
    pdf.setTitle(QStringLiteral("Receipt"));
    pdf.setCreator(QStringLiteral("Tillora"));
    // Back to millimetres plus both margins: 1200 units used gives 50.8 + 8 = 58.8 mm.
    pdf.setPageLayout(receiptLayout(height / Resolution * 25.4 + 2 * MarginMm));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw PrinterError(QStringLiteral("Cannot write the PDF file %1").arg(file));
    // The bottom bound is exclusive, so one unit past the used height keeps items that start
    // exactly there.
    paintItems(painter, items, 0, height + 1);
    if (!painter.end())
        throw PrinterError(QStringLiteral("Cannot write the PDF file %1").arg(file));
    // Recorded only after painting ended well; a throw leaves the previous name.
    m_lastFile = file;
}
