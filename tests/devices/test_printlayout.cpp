/*
 * Tests PrintLayout's wrapping, centring, right alignment, two-column lines, prefix fitting,
 * picture placement and failure handling on a RecordingPrinter 40 units wide, where each character
 * takes one unit. init rebuilds the log, printer and layout before every test and deletes the log
 * file, so each test starts with no pages, messages or log entries. In the lines table, each row
 * gives the routine, the text and amount, the expected line texts, and the x of the last line;
 * earlier lines sit at x 0.
 */
#include "core/errorlog.h"
#include "devices/printlayout.h"
#include "devices/recordingprinter.h"
#include "recordingmessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

/// The print-layout routines on a printer 40 characters wide, one unit per
/// character, so every wrap and alignment is exact.
class TestPrintLayout : public QObject {
    Q_OBJECT

    enum Routine { Wrapped, Centered, Right, TwoColumns };

    QTemporaryDir dir;
    RecordingMessages messages;
    std::unique_ptr<ErrorLog> log;
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<PrintLayout> layout;

    // Cycles through a to z, so letters(28) ends in "ab".
    static QString letters(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s.append(QLatin1Char(char('a' + i % 26)));
        return s;
    }

private slots:
    void init()
    {
        messages.clear();
        log = std::make_unique<ErrorLog>(dir.filePath(QStringLiteral("Errorlog.log")));
        // Deletes any log file an earlier test left, so failureStopsTheDocument reads only its own
        // entry.
        QFile::remove(log->filePath());
        printer = std::make_unique<RecordingPrinter>(40);
        layout = std::make_unique<PrintLayout>(*printer, messages, *log);
    }

    void lines_data()
    {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("lines");
        // The x position of the last printed line only.
        QTest::addColumn<double>("lastX");

        const QString a40 = letters(40), a26 = letters(26);
        QTest::newRow("wrapped short") << int(Wrapped) << QStringLiteral("Milk") << QString() << QStringList{"Milk"} << 0.0;
        QTest::newRow("wrapped exactly the width") << int(Wrapped) << a40 << QString() << QStringList{a40} << 0.0;
        QTest::newRow("wrapped one over: last character on its own line")
            << int(Wrapped) << a40 + "!" << QString() << QStringList{a40, "!"} << 0.0;
        QTest::newRow("wrapped three lines") << int(Wrapped) << a40 + a40 + "tail" << QString()
                                             << QStringList{a40, a40, "tail"} << 0.0;
        QTest::newRow("wrapped empty prints nothing") << int(Wrapped) << QString() << QString() << QStringList{} << 0.0;
        QTest::newRow("wrapped blank line") << int(Wrapped) << QStringLiteral(" ") << QString() << QStringList{" "} << 0.0;
        // Centring puts text at (width - length)/2: (40-7)/2 = 16.5 for INVOICE.
        QTest::newRow("centred") << int(Centered) << QStringLiteral("INVOICE") << QString() << QStringList{"INVOICE"} << 16.5;
        // Only the final line is centred: "end." gives (40-4)/2 = 18.
        QTest::newRow("centred: only the last line") << int(Centered) << a40 + "end." << QString()
                                                     << QStringList{a40, "end."} << 18.0;
        QTest::newRow("centred blank") << int(Centered) << QStringLiteral(" ") << QString() << QStringList{" "} << 19.5;
        // Right alignment starts at width minus length: 40-4 = 36.
        QTest::newRow("right") << int(Right) << QStringLiteral("1.20") << QString() << QStringList{"1.20"} << 36.0;
        QTest::newRow("right: only the last line") << int(Right) << a40 + "Thank you" << QString()
                                                   << QStringList{a40, "Thank you"} << 31.0;
        QTest::newRow("right empty prints nothing") << int(Right) << QString() << QString() << QStringList{} << 0.0;

        // The amount is pushed to the right edge: 4 + 32 blanks + 4 = 40.
        QTest::newRow("two columns") << int(TwoColumns) << QStringLiteral("MILK") << QStringLiteral("1.20")
                                     << QStringList{"MILK" + QString(32, ' ') + "1.20"} << 0.0;
        // The description fills 0.65 x 40 = 26 columns, then 9 blanks and the 5-character amount
        // make 40.
        QTest::newRow("two columns, text at the 0.65 column")
            << int(TwoColumns) << a26 << QStringLiteral("12.50") << QStringList{a26 + QString(9, ' ') + "12.50"} << 0.0;
        // Only the first line carries the amount. Later lines are padded to 35, which is 40 less
        // the amount's 5 characters.
        QTest::newRow("two columns, long description wraps without the amount")
            << int(TwoColumns) << a26 + a26 + "xyz" << QStringLiteral("12.50")
            << QStringList{a26 + QString(9, ' ') + "12.50", a26 + QString(9, ' '), "xyz" + QString(32, ' ')} << 0.0;
        QTest::newRow("two columns, empty text prints no amount")
            << int(TwoColumns) << QString() << QStringLiteral("1.20") << QStringList{} << 0.0;
        // 26 + 14 = 40 leaves no room for blanks, so the amount follows the text directly.
        QTest::newRow("two columns, amount too wide for blanks")
            << int(TwoColumns) << a26 << letters(14) << QStringList{a26 + letters(14)} << 0.0;
    }
    void lines()
    {
        QFETCH(int, routine);
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QFETCH(QStringList, lines);
        QFETCH(double, lastX);
        switch (routine) {
        case Wrapped: layout->PrintWrapped(text); break;
        case Centered: layout->PrintCentered(text); break;
        case Right: layout->PrintRight(text); break;
        case TwoColumns: layout->PrintTwoColumns(text, amount); break;
        }
        QStringList got;
        for (const auto& l : printer->current.lines)
            got << l.text;
        QCOMPARE(got, lines);
        for (int i = 0; i < got.size(); ++i) {
            // Each line is one unit tall, so line i sits at y i.
            QCOMPARE(printer->current.lines.at(i).y, double(i));
            QCOMPARE(printer->current.lines.at(i).x, i == got.size() - 1 ? lastX : 0.0);
        }
        // None of these layouts should raise a message.
        QVERIFY(messages.all().isEmpty());
    }

    void fitPrefix_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("short text whole") << 40.0 << QStringLiteral("Milk") << QStringLiteral("Milk");
        QTest::newRow("at the limit 26") << 40.0 << letters(26) << letters(26);
        QTest::newRow("cut at 26") << 40.0 << letters(30) << letters(26);
        QTest::newRow("limit rounds 0.65 x 41 = 26.65 up to 27") << 41.0 << letters(30) << letters(27);
        QTest::newRow("empty") << 40.0 << QString() << QString();
    }
    void fitPrefix()
    {
        QFETCH(double, width);
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        RecordingPrinter p(width);
        PrintLayout l(p, messages, *log);
        QCOMPARE(l.FitPrefix(text), prefix);
    }

    void picture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("painted");
        QTest::addColumn<double>("nextY");
        // A 10-wide picture starts at (40-10)/2 = 15. The next y is the start of 3, plus the
        // height of 5, plus 25.
        QTest::newRow("narrow: centred at the top") << QSize(10, 5) << QRectF(15, 0, 10, 5) << 3.0 + 5 + 25;
        // (40-9)/2 = 15.5 is rounded to 16.
        QTest::newRow("odd width rounds the position") << QSize(9, 4) << QRectF(16, 0, 9, 4) << 3.0 + 4 + 25;
        // A picture of 100 by 20 is scaled to the width of 40, and its height to 8, keeping the
        // 5:1 shape.
        QTest::newRow("too wide: made the page wide") << QSize(100, 20) << QRectF(0, 0, 40, 8) << 3.0 + 8 + 25;
    }
    void picture()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, painted);
        QFETCH(double, nextY);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        // Starts the picture 3 units down, so nextY shows the picture's height plus a further 25.
        printer->setCurrentY(3);
        layout->PrintPicture(image);
        QCOMPARE(printer->current.pictures.size(), 1);
        QCOMPARE(printer->current.pictures.first().rect, painted);
        QCOMPARE(printer->CurrentY(), nextY);
    }

    void failureStopsTheDocument()
    {
        layout->PrintWrapped(QStringLiteral("first"));
        // The next line sent fails. The error must be shown once, logged, and must stop the rest
        // of the document.
        printer->failNextLine(QStringLiteral("Printer is out of paper"));
        layout->PrintCentered(QStringLiteral("second"));
        layout->PrintTwoColumns(QStringLiteral("third"), QStringLiteral("1.00"));
        QCOMPARE(messages.errors(), QStringList{QStringLiteral("Printer is out of paper")});
        QFile f(log->filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Printer is out of paper"));
        // Only "first" was recorded; the centred and two-column lines after the failure were not
        // printed.
        QCOMPARE(printer->current.lines.size(), 1);

        // Half a document is thrown away, and the next one prints normally.
        QVERIFY(!layout->EndDoc());
        // The failed document is killed rather than saved.
        QCOMPARE(printer->documents.size(), 0);
        QCOMPARE(printer->killed, 1);
        layout->PrintWrapped(QStringLiteral("next"));
        QVERIFY(layout->EndDoc());
        QCOMPARE(printer->documents.size(), 1);
        // The next document is unaffected by the earlier failure.
        QCOMPARE(printer->documents.first().texts(), QStringList{QStringLiteral("next")});
    }
};

QTEST_MAIN(TestPrintLayout)
#include "test_printlayout.moc"
