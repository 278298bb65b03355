/*
 * Builds small report documents, whose money is held as whole pence, and checks that the screen
 * model, the printed pages, the PDF and the CSV all show the same money figures in the same order.
 * expectedFigures lists what the document itself should show, and moneyIn and moneyInModel pull
 * the figures out of each rendered form, so the results compare as plain string lists. Further
 * tests pin the printed layout, throwing away a print after a printer failure, CSV quoting and
 * file layout, and the model's roles and reset. PDF text is read back with the external pdftotext
 * tool, and that test is skipped when the tool is not installed.
 */
#include "core/errorlog.h"
#include "core/reportcsv.h"
#include "core/reportdocument.h"
#include "core/reporttablemodel.h"
#include "devices/printlayout.h"
#include "devices/recordingprinter.h"
#include "devices/reportpdf.h"
#include "devices/reportprint.h"
#include "recordingmessages.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

/// The report document and its four renderers: one small day of trading
/// rendered to the screen's model, the printer, PDF and CSV must show the
/// same figures in the same order, and every total must be the sum of the
/// lines shown above it.
class TestReportDocument : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Shared by every test in the class; printerFailureThrowsTheDocumentAway clears it before
    // counting errors.
    RecordingMessages messages;

    using Kind = ReportColumn::Kind;

    /// Amounts that go wrong when added as doubles and rounded at the end
    /// (0.1 + 0.2, half pennies), and a text with a comma and a quote.
    static ReportDocument sample()
    {
        // In pence, Sales are 10 + 20 + 1001 - 250 = 781 and Cost is 5 + 13 + 750 - 100 = 668, so
        // Profit is 113, shown as 1.13; Payments total 580 + 200 = 780.
        ReportDocument doc;
        doc.title = QStringLiteral("Takings");
        doc.parameters = {{QStringLiteral("From"), QStringLiteral("01/12/2026")},
                          {QStringLiteral("To"), QStringLiteral("13/12/2026")}};
        ReportSection dept{
            QStringLiteral("Departments"),
            {{QStringLiteral("Department"), Kind::Text}, {QStringLiteral("Units"), Kind::Integer, true},
             {QStringLiteral("Sales"), Kind::Money, true}, {QStringLiteral("Cost"), Kind::Money, true}}, {}};
        dept.addRow({QStringLiteral("Grocery"), 3, 0.1, 0.05});
        dept.addRow({QStringLiteral("Sweets, \"loose\""), 12, 0.2, 0.125});
        dept.addRow({QStringLiteral("News"), 1, 10.005, 7.5});
        dept.addRow({QStringLiteral("Refunds"), -1, -2.5, -1.0});
        ReportSection tenders{
            QStringLiteral("Payments"), {{QStringLiteral("Tender"), Kind::Text}, {QStringLiteral("Amount"), Kind::Money, true}}, {}};
        tenders.addRow({QStringLiteral("Cash"), 5.8});
        tenders.addRow({QStringLiteral("Card"), 2.0});
        doc.sections = {dept, tenders};
        // addTotal takes pence, so the closing totals come from the already rounded column totals.
        doc.addTotal(QStringLiteral("Takings"), dept.total(2));
        doc.addTotal(QStringLiteral("Profit"), dept.total(2) - dept.total(3));
        return doc;
    }

    /// Every figure of the document in reading order: each row's figures,
    /// each section's totals, then the closing totals.
    static QStringList expectedFigures(const ReportDocument& doc)
    {
        // Only Money columns count; the Units figures are plain integers and are left out.
        QStringList out;
        for (const ReportSection& s : doc.sections) {
            for (const QVariantList& row : s.rows)
                for (int c = 0; c < s.columns.size(); ++c)
                    if (s.columns[c].kind == Kind::Money)
                        out << ReportDocument::cellText(s.columns[c], row.value(c));
            // Section totals come after that section's rows, and only for totalled Money columns.
            for (int c = 0; c < s.columns.size(); ++c)
                if (s.columns[c].kind == Kind::Money && s.columns[c].totalled)
                    out << ReportDocument::moneyText(s.total(c));
        }
        for (const ReportDocument::Total& t : doc.totals)
            out << ReportDocument::moneyText(t.pence);
        return out;
    }

    static QStringList moneyIn(const QString& text)
    {
        // Matches an optional minus, digits, a point and exactly two digits, not touching another
        // digit or point, so dates, unit counts and a value like 10.005 never match.
        static const QRegularExpression money(QStringLiteral("(?<![\\d.])-?\\d+\\.\\d\\d(?![\\d.])"));
        QStringList out;
        for (auto it = money.globalMatch(text); it.hasNext();)
            out << it.next().captured(0);
        return out;
    }

    // For the closing-totals model, called with no section, the figure is in column 1; for a
    // section, only its Money columns are read. Empty cells, such as the total row's untotalled
    // columns, are skipped.
    static QStringList moneyInModel(const QAbstractItemModel& model, const ReportSection* s)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                if (!s ? c == 1 : s->columns[c].kind == Kind::Money) {
                    const QString text = model.index(r, c).data().toString();
                    if (!text.isEmpty())
                        out << text;
                }
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void moneyIsKeptInPenceRoundedOnce()
    {
        const ReportDocument doc = sample();
        const ReportSection& dept = doc.sections[0];
        // 0.1 + 0.2 + 10.01 - 2.50, each rounded to the penny first.
        QCOMPARE(dept.total(2), qint64(10 + 20 + 1001 - 250));
        // Units: 3 + 12 + 1 - 1 = 15.
        QCOMPARE(dept.total(1), qint64(15));
        QCOMPARE(dept.total(0), qint64(0)); // a text column has no total
        // The program's one money rule: a half penny goes up.
        QCOMPARE(dept.rows[1].value(3).toLongLong(), qint64(13));
        QCOMPARE(ReportDocument::moneyText(-250), QStringLiteral("-2.50"));
        QCOMPARE(ReportDocument::moneyText(0), QStringLiteral("0.00"));
    }

    void allFourRenderersShowTheSameFigures()
    {
        const ReportDocument doc = sample();
        const QStringList expected = expectedFigures(doc);
        // 4 department rows with 2 money columns, 2 payment rows, 2 department totals, 1 payment
        // total and 2 closing totals.
        QCOMPARE(expected.size(), 4 * 2 + 2 + 2 + 1 + 2);
        QVERIFY(expected.contains(QStringLiteral("7.81"))); // the sales total
        QVERIFY(expected.contains(QStringLiteral("1.13"))); // the profit

        // Screen: one model per section and one for the closing totals.
        QStringList shown;
        for (int s = 0; s < doc.sections.size(); ++s) {
            ReportTableModel model(doc, s);
            // The tester checks the model against Qt's item model rules and fails this test on any
            // breach.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            shown << moneyInModel(model, &doc.sections[s]);
        }
        // Passing Totals in place of a section index builds the model for the closing totals.
        ReportTableModel totals(doc, ReportTableModel::Totals);
        QAbstractItemModelTester totalsTester(&totals, QAbstractItemModelTester::FailureReportingMode::QtTest);
        shown << moneyInModel(totals, nullptr);
        QCOMPARE(shown, expected);

        // Paper, on a printer wide enough that no figure wraps.
        ErrorLog log(dir.filePath(QStringLiteral("Errorlog.log")));
        // 48 characters is wide enough that no figure wraps; the loop below checks that no line is
        // longer.
        RecordingPrinter printer(48);
        PrintLayout layout(printer, messages, log);
        QVERIFY(ReportPrint::print(doc, layout));
        QCOMPARE(printer.documents.size(), 1);
        const QStringList paper = printer.documents.first().texts();
        QCOMPARE(moneyIn(paper.join(QLatin1Char('\n'))), expected);
        for (const QString& line : paper)
            QVERIFY2(line.size() <= 48, qPrintable(line));

        // CSV.
        const QString csv = QString::fromUtf8(ReportCsv::render(doc));
        QCOMPARE(moneyIn(csv), expected);

        // PDF, read back as text.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils, installed by scripts/setup) is needed to read the PDF back");
        const QString pdfPath = dir.filePath(QStringLiteral("takings.pdf"));
        QString error;
        QVERIFY2(ReportPdf::write(doc, pdfPath, &error), qPrintable(error));
        QProcess reader;
        // -layout keeps each row's cells on one line in reading order, and "-" sends the text to
        // standard output.
        reader.start(pdftotext, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
        // Waits at most 30 seconds for the reader to finish.
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString pdfText = QString::fromUtf8(reader.readAllStandardOutput());
        // The text containing a comma and quotes must appear in the PDF exactly as written.
        QVERIFY(pdfText.contains(QStringLiteral("Sweets, \"loose\"")));
        QCOMPARE(moneyIn(pdfText), expected);
    }

    void printedLayout()
    {
        ErrorLog log(dir.filePath(QStringLiteral("Errorlog.log")));
        // A 30-character page: the title is centred with 15 - 8 / 2 = 11 blanks, and each amount
        // is right-aligned to the edge.
        RecordingPrinter printer(30);
        PrintLayout layout(printer, messages, log);
        ReportDocument doc;
        doc.title = QStringLiteral("Payments");
        doc.parameters = {{QStringLiteral("Date"), QStringLiteral("13/12/2026")}};
        // A section with an empty title prints no heading line.
        ReportSection s{QString(), {{QStringLiteral("Tender"), Kind::Text}, {QStringLiteral("Amount"), Kind::Money, true}}, {}};
        s.addRow({QStringLiteral("Cash"), 5.8});
        // A whole number in a Money column prints as 12.00, and the Total row adds 5.80 + 12.00 =
        // 17.80.
        s.addRow({QStringLiteral("Card"), 12});
        doc.sections.append(s);
        QVERIFY(ReportPrint::print(doc, layout));
        QCOMPARE(printer.documents.first().texts(), (QStringList{
                                                        "           Payments",
                                                        "Date: 13/12/2026",
                                                        " ",
                                                        "Cash                      5.80",
                                                        "Card                     12.00",
                                                        "Total                    17.80",
                                                    }));
        const auto& lines = printer.documents.first().lines;
        // The title and the Total row are bold, and the parameter line is not.
        QVERIFY(lines.first().bold);
        QVERIFY(!lines[1].bold);
        QVERIFY(lines.last().bold);
    }

    void printerFailureThrowsTheDocumentAway()
    {
        ErrorLog log(dir.filePath(QStringLiteral("Errorlog.log")));
        RecordingPrinter printer(40);
        PrintLayout layout(printer, messages, log);
        messages.clear();
        // When the next line fails, print must return false, record no document, have the printer
        // kill the document once and report the error once.
        printer.failNextLine(QStringLiteral("Printer offline"));
        QVERIFY(!ReportPrint::print(sample(), layout));
        QCOMPARE(printer.documents.size(), 0);
        QCOMPARE(printer.killed, 1);
        QCOMPARE(messages.errors(), QStringList{"Printer offline"});
    }

    // Fields with a comma, quote, line feed or carriage return are wrapped in quotes, with each
    // inner quote doubled; other fields, including the empty one, pass through unchanged.
    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Milk" << "Milk";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "Sweets, loose" << "\"Sweets, loose\"";
        QTest::newRow("quote") << "12\" pizza" << "\"12\"\" pizza\"";
        QTest::newRow("line break") << "two\nlines" << "\"two\nlines\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(ReportCsv::field(text), field);
    }

    // The file holds the title, a blank line, the section title, a header row, then the rows and a
    // Total row with empty cells for untotalled columns. Lines end in CRLF and dates are written
    // as year-month-day.
    void csvShape()
    {
        ReportDocument doc;
        doc.title = QStringLiteral("Expiry");
        ReportSection s{QStringLiteral("Due"),
                        {{QStringLiteral("Item"), Kind::Text}, {QStringLiteral("Expires"), Kind::Date},
                         {QStringLiteral("Units"), Kind::Integer, true}},
                        {}};
        s.addRow({QStringLiteral("Milk, 1l"), QDate(2026, 12, 14), 4});
        s.addRow({QStringLiteral("Bread"), QDate(2026, 12, 15), 2});
        doc.sections.append(s);
        const QString path = dir.filePath(QStringLiteral("expiry.csv"));
        QString error;
        QVERIFY2(ReportCsv::write(doc, path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Expiry\r\n\r\nDue\r\nItem,Expires,Units\r\n"
                                                                "\"Milk, 1l\",2026-12-14,4\r\n"
                                                                "Bread,2026-12-15,2\r\nTotal,,6\r\n"));
        // Writing into a folder that does not exist fails, and the error names the path.
        QVERIFY(!ReportCsv::write(doc, dir.filePath(QStringLiteral("no/such/folder/x.csv")), &error));
        QVERIFY(error.contains(QStringLiteral("no/such/folder")));
    }

    void modelRolesAndReset()
    {
        ReportDocument doc = sample();
        ReportTableModel model(doc, 0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // 4 data rows plus the total row.
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sales"));
        // The News sale of 10.005 shows as 10.01 and sorts by its pence value, 1001.
        QCOMPARE(model.index(2, 2).data().toString(), QStringLiteral("10.01"));
        QCOMPARE(model.index(2, 2).data(ReportTableModel::SortRole).toLongLong(), qint64(1001));
        // Money is right-aligned and text left-aligned, both centred vertically.
        QCOMPARE(model.index(2, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model.index(2, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(model.index(4, 0).data().toString(), QStringLiteral("Total"));
        QVERIFY(model.index(4, 0).data(ReportTableModel::IsTotalRole).toBool());
        QVERIFY(!model.index(3, 0).data(ReportTableModel::IsTotalRole).toBool());

        doc.sections[0].rows.clear();
        // setDocument replaces the model's contents with the emptied section.
        model.setDocument(doc);
        QCOMPARE(model.rowCount(), 1); // the total row stays, at zero
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("0.00"));
        // A section index with no section behind it gives a model with no rows and no columns.
        ReportTableModel missing(doc, 7);
        QCOMPARE(missing.rowCount(), 0);
        QCOMPARE(missing.columnCount(), 0);
    }
};

QTEST_MAIN(TestReportDocument)
#include "test_reportdocument.moc"
