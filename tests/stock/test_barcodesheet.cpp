/*
 * Checks the barcode sheet from the outside. BarcodeSheet::picture must match LabelCode::draw for
 * the type each code is expected to get, and write must lay out 24 entries per PDF page. A path in
 * a missing folder must fail with an error naming the file. Each test writes into its own
 * temporary directory, which goes away with the test object.
 */
#include "labelcode.h"
#include "stock/barcodesheet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

/// The barcode sheet: each code drawn as the scanner expects it, 24 to an A4
/// page, and a file that cannot be written reported.
class TestBarcodeSheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Counts page objects by matching "/Type /Page" not followed by "s", which leaves out the
    // /Pages tree node. It returns -1 when the file cannot be read or does not start as a PDF;
    // Latin-1 keeps every byte as one character.
    static int pageCount(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = f.readAll();
        if (!pdf.startsWith("%PDF"))
            return -1;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        return int(QString::fromLatin1(pdf).count(page));
    }

private slots:
    void codesAsTheScannerReadsThem_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("type"); // the label tool's type it is drawn as
        // A code of a standard form is drawn as its type. One that fails its check digit, a shop's
        // own text and a 15-character code are all expected as type 4.
        QTest::newRow("EAN-13") << "2001010070005" << 0;
        QTest::newRow("EAN-13, wrong check digit") << "2001010070003" << 4;
        QTest::newRow("EAN-8") << "96385074" << 1;
        QTest::newRow("UPC-A") << "036000291452" << 2;
        QTest::newRow("a shop's own code") << "TEA-80" << 4;
        QTest::newRow("15 characters") << "ABCDEFGHIJ12345" << 4;
    }
    void codesAsTheScannerReadsThem()
    {
        QFETCH(QString, code);
        QFETCH(int, type);
        QString error;
        const QImage expected = LabelCode::draw(type, code, &error);
        QVERIFY2(!expected.isNull(), qPrintable(error));
        QCOMPARE(BarcodeSheet::picture(code), expected);
    }

    void twentyFourToAPage_data()
    {
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("pages");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a full page") << 24 << 1;
        QTest::newRow("one over") << 25 << 2;
        // 49 entries fill two pages of 24 and put one on a third page.
        QTest::newRow("three pages") << 49 << 3;
    }
    void twentyFourToAPage()
    {
        QFETCH(int, products);
        QFETCH(int, pages);
        QList<BarcodeSheet::Entry> entries;
        for (int i = 0; i < products; ++i)
            entries.append({QStringLiteral("96385074"), QStringLiteral("Crème brûlée, a long description %1").arg(i),
                            1.25 + i});
        const QString path = dir.filePath(QStringLiteral("sheet-%1.pdf").arg(products));
        QString error;
        QVERIFY2(BarcodeSheet::write(entries, path, &error), qPrintable(error));
        QCOMPARE(pageCount(path), pages);
    }

    void unwritableFileReported()
    {
        QString error;
        QVERIFY(!BarcodeSheet::write({{QStringLiteral("96385074"), QStringLiteral("Gum"), 1.0}},
                                     dir.filePath(QStringLiteral("no/such/folder/sheet.pdf")), &error));
        // The folder under the temporary directory does not exist, so writing fails and the
        // message must name the file.
        QVERIFY(error.contains(QStringLiteral("sheet.pdf")));
    }
};

QTEST_MAIN(TestBarcodeSheet)
#include "test_barcodesheet.moc"
