/*
 * Tests the PDF printer. Each finished document becomes the next numbered file in a folder, on a
 * page 80 mm wide whose height follows its content. A killed or empty document writes no file. An
 * unwritable path makes EndDoc throw PrinterError. The printer factory returns a PdfPrinter when
 * an environment variable names a folder.
 */
#include "devices/pdfprinter.h"
#include "devices/printerfactory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

/// PDF receipts: one 80 mm page per document, as long as its content.
class TestPdfPrinter : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    /// The page size (points) written in a PDF file.
    static QSizeF mediaBox(const QString& path)
    {
        QFile f(path);
        // Returns an empty size when the file can't be read or isn't a PDF, so the width checks
        // fail.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray pdf = f.readAll();
        if (!pdf.startsWith("%PDF"))
            return {};
        // Reads the first MediaBox in the file, whose third and fourth numbers are the page width
        // and height in points.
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
        // ScaleWidth must equal Resolution times the points in a millimetre (72/25.4).
        QCOMPARE(qRound(printer->ScaleWidth()), qRound(72 / 25.4 * PdfPrinter::Resolution));

        printLines(*printer, 5);
        printer->EndDoc();
        printer->PrintLine(QStringLiteral("thrown away"));
        printer->KillDoc();
        printer->EndDoc(); // nothing printed: no file
        printLines(*printer, 40);
        printer->EndDoc();

        // The killed document took no number, so the 40-line document is file 0002.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"receipt-0001.pdf", "receipt-0002.pdf"}));
        const QSizeF shortOne = mediaBox(QDir(folder).filePath(QStringLiteral("receipt-0001.pdf")));
        const QSizeF longOne = mediaBox(QDir(folder).filePath(QStringLiteral("receipt-0002.pdf")));
        QCOMPARE(qRound(shortOne.width() / 72 * 25.4), 80);
        QCOMPARE(qRound(longOne.width() / 72 * 25.4), 80);
        // Forty lines take eight times the paper of five, margins aside.
        const double margins = 2 * PdfPrinter::MarginMm / 25.4 * 72;
        // Five and forty lines should differ in height by a factor of 8 once both margins are
        // subtracted. The 7.8 to 8.2 band allows for rounding.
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
        // The variable is unset straight after the factory call, so it affects only this printer.
        qputenv("TILLORA_PRINT_TO_PDF", dir.filePath(QStringLiteral("env")).toLocal8Bit());
        auto printer = PrinterFactory::CreateTillPrinter();
        qunsetenv("TILLORA_PRINT_TO_PDF");
        QVERIFY(dynamic_cast<PdfPrinter*>(printer.get()));
        printLines(*printer, 1);
        printer->EndDoc();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("env/receipt-0001.pdf"))));
    }
};

QTEST_MAIN(TestPdfPrinter)
#include "test_pdfprinter.moc"
