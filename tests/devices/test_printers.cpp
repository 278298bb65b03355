/*
 * Tests the PDF printer and the system printer. PDF documents are numbered files in a folder, each
 * on one page 80 mm wide whose height follows its lines; a killed or empty document writes no
 * file, and an unwritable path makes EndDoc throw PrinterError. The factory returns a PdfPrinter
 * when an environment variable names a folder. With no default printer installed, a PrintLayout on
 * the system printer reports one error and EndDoc returns false.
 */
#include "devices/pdfprinter.h"
#include "core/errorlog.h"
#include "devices/printerfactory.h"
#include "devices/printlayout.h"
#include "devices/systemprinter.h"
#include "recordingmessages.h"

#include <QPrinterInfo>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

/// The printers: PDF receipts (one 80 mm page per document, as long as its
/// content) and the default printer when there is none.
class TestPrinters : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    /// The page size (points) written in a PDF file.
    static QSizeF mediaBox(const QString& path)
    {
        QFile f(path);
        // An unreadable or non-PDF file gives an empty size, which fails the width comparisons.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray pdf = f.readAll();
        if (!pdf.startsWith("%PDF"))
            return {};
        // Matches the first MediaBox and captures width and height in points.
        static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const auto m = box.match(QString::fromLatin1(pdf));
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }

    static void printLines(Printer& p, int n)
    {
        for (int i = 0; i < n; ++i)
            p.PrintLine(QStringLiteral("Line %1").arg(i));
    }

private slots:
    void eachDocumentItsOwnFileAndLength()
    {
        const QString folder = dir.filePath(QStringLiteral("receipts"));
        auto printer = PdfPrinter::toFolder(folder);
        // Resolution converted from millimetres to points must match ScaleWidth once rounded.
        QCOMPARE(qRound(printer->ScaleWidth()), qRound(72 / 25.4 * PdfPrinter::Resolution));

        printLines(*printer, 5);
        printer->EndDoc();
        printer->PrintLine(QStringLiteral("thrown away"));
        printer->KillDoc();
        // Coming after KillDoc, this EndDoc must neither write a file nor use up a number.
        printer->EndDoc(); // nothing printed: no file
        printLines(*printer, 40);
        printer->EndDoc();

        // Only two files exist, numbered in order of completion.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"receipt-0001.pdf", "receipt-0002.pdf"}));
        const QSizeF shortOne = mediaBox(QDir(folder).filePath(QStringLiteral("receipt-0001.pdf")));
        const QSizeF longOne = mediaBox(QDir(folder).filePath(QStringLiteral("receipt-0002.pdf")));
        QCOMPARE(qRound(shortOne.width() / 72 * 25.4), 80);
        QCOMPARE(qRound(longOne.width() / 72 * 25.4), 80);
        // Forty lines take eight times the paper of five, margins aside.
        const double margins = 2 * PdfPrinter::MarginMm / 25.4 * 72;
        // Height less margins should scale with line count: 40/5 = 8, within a 0.2 tolerance.
        const double ratio = (longOne.height() - margins) / (shortOne.height() - margins);
        QVERIFY2(ratio > 7.8 && ratio < 8.2, qPrintable(QString::number(ratio)));
    }

    void unwritableFileFails()
    {
        auto printer = PdfPrinter::toFile(dir.filePath(QStringLiteral("no/such/folder/receipt.pdf")));
        printLines(*printer, 1);
        QVERIFY_THROWS_EXCEPTION(PrinterError, printer->EndDoc());
    }

    void factoryFollowsTheEnvironment()
    {
        // Unset immediately, so only this CreateTillPrinter call sees the variable.
        qputenv("TILLORA_PRINT_TO_PDF", dir.filePath(QStringLiteral("env")).toLocal8Bit());
        auto printer = PrinterFactory::CreateTillPrinter();
        qunsetenv("TILLORA_PRINT_TO_PDF");
        QVERIFY(dynamic_cast<PdfPrinter*>(printer.get()));
        printLines(*printer, 1);
        printer->EndDoc();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("env/receipt-0001.pdf"))));
    }

    void noDefaultPrinterSaysSo()
    {
        // Skipped on machines with a default printer, since then there is no failure to report.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        SystemPrinter printer;
        RecordingMessages messages;
        ErrorLog log(dir.filePath(QStringLiteral("Errorlog.log")));
        PrintLayout layout(printer, messages, log);
        layout.PrintCentered(QStringLiteral("INVOICE"));
        layout.PrintWrapped(QStringLiteral("Invoice No : 1"));
        // EndDoc returns false when the document could not be printed.
        QVERIFY(!layout.EndDoc());
        QCOMPARE(messages.errors().size(), 1);
        // Exactly one error message, starting with the no-printer text, although two lines were
        // printed.
        QVERIFY2(messages.errors().first().startsWith(QLatin1String("No printer is installed.")), qPrintable(messages.last()));
    }
};

QTEST_MAIN(TestPrinters)
#include "test_printers.moc"
