/*
 * Drives the report screen offscreen against a reset test database, finding each widget by its
 * object name. Each test clicks buttons, then checks the title label, the grid model's cells, the
 * report kind, the questions asked and what the printer recorded. init resets the database, pins
 * the clock to 18:00 on 9 May 2012 and builds a fresh printer and screen, so every test starts
 * from the same empty day. cleanup destroys the screen before the next init replaces the printer.
 * seedSale puts one 12.00 cash invoice with one Grocery line into that day for tests that need
 * figures.
 */
#include "core/reporttablemodel.h"
#include "devices/recordingprinter.h"
#include "reports/reportslogic.h"
#include "reports/screens/frmreport.h"
#include "reports/screens/takingschart.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QtCharts/QAbstractAxis>
#include <QTemporaryDir>
#include <QTest>

/// The reports screen offscreen: its controls by name, what each button does
/// by the selected kind, the Z's question and printing.
class TestReportScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("reports_screen")};
    // Owns the recording printer while the screen is handed only the raw pointer. cleanup destroys
    // the screen first, so no screen still points at a printer that init is replacing.
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<frmReport> screen;

    // Searches the screen's descendants by object name and type. A missing or wrongly typed
    // control yields null plus a warning that names it, so the caller's QVERIFY or dereference
    // shows which name failed.
    template <typename T> T* find(const char* name) const
    {
        auto* w = screen->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test carries on past the click.
    void click(const char* name)
    {
        auto* b = find<QPushButton>(name);
        QVERIFY(b);
        b->click();
    }
    // Reads the display text of one grid cell as the screen shows it, so amounts keep their two
    // trailing spaces, e.g. "12.00  ".
    QString cell(int row, int column) const
    {
        const QAbstractItemModel* m = find<QTableView>("flexGridReport")->model();
        return m->data(m->index(row, column)).toString();
    }
    int gridRows() const { return find<QTableView>("flexGridReport")->model()->rowCount(); }
    // One finished invoice on the pinned day, with a Grocery line of 3 units for 12.00 at a cost
    // price of 3 each. The sale report reads NET TOTAL 1 / 12.00, and the profit is 12 − 3 × 3 =
    // 3.00.
    void seedSale()
    {
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, endtime, staff, nettotal, cash) "
                              "values (1, '2012-5-9', '9:0:0', 'Ann', 12, 12)"));
        t.exec(QStringLiteral("insert into sale (invoiceid, category, units, totalamount, date, costprice) "
                              "values (1, 'Grocery', 3, 12, '2012-5-9', 3)"));
    }

private slots:
    // The fixed clock makes the date button, titles and Z times predictable; every test gets a new
    // printer and screen.
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        t.clock().set(QDateTime(QDate(2012, 5, 9), QTime(18, 0)));
        printer = std::make_unique<RecordingPrinter>(40);
        screen = std::make_unique<frmReport>(t.till(), printer.get());
    }
    void cleanup() { screen.reset(); }

    // Object name and expected caption of each button. The date button shows the pinned day as
    // day/month/year without leading zeros.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("daily") << "cmdDaily" << "Daily Report";
        QTest::newRow("weekly") << "cmdWeekly" << "Weekly Report";
        QTest::newRow("monthly") << "cmdMonthly" << "Monthly Report";
        QTest::newRow("annual") << "cmdAnnual" << "Annual Report";
        QTest::newRow("x") << "cmdXReport" << "X Report";
        QTest::newRow("z") << "cmdZReport" << "Z Report";
        QTest::newRow("print") << "cmdPrint" << "Print";
        QTest::newRow("close") << "cmdClose" << "Close";
        QTest::newRow("csv") << "cmdExportCsv" << "Export CSV";
        QTest::newRow("pdf") << "cmdExportPdf" << "Export PDF";
        QTest::newRow("date") << "cmdDate" << "9/5/2012";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* b = find<QPushButton>(qPrintable(name));
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
    }

    // Before any button is pressed, the grid already has its three headed columns, the type box
    // offers three kinds with Sale selected, and the calendar is hidden.
    void loadsOnTodayWithSale()
    {
        QCOMPARE(screen->windowTitle(), QStringLiteral("Report"));
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Report"));
        auto* type = find<QComboBox>("cmbType");
        QCOMPARE(type->currentText(), QStringLiteral("Sale"));
        QCOMPARE(type->count(), 3);
        QVERIFY(find<QCalendarWidget>("calReport")->isHidden());
        const QAbstractItemModel* m = find<QTableView>("flexGridReport")->model();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Description"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Units"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Amount"));
    }

    // One model tester watches the grid through both rebuilds, so any inconsistent model signal
    // fails the test. The type box chooses sale or profit and the button chooses the period. Sale
    // plus Daily gives Daily; Profit plus Weekly gives WeeklyProfit. Its title runs from 9/5 to
    // 15/5/2012, seven days inclusive, and Grocery shows the profit of 3.00.
    void buttonsRunTheSelectedKind()
    {
        seedSale();
        QAbstractItemModelTester tester(find<QTableView>("flexGridReport")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        click("cmdDaily");
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Daily Report - 9/5/2012"));
        QCOMPARE(cell(0, 0), QStringLiteral("NET TOTAL"));
        QCOMPARE(cell(0, 1), QStringLiteral("1"));
        QCOMPARE(cell(0, 2), QStringLiteral("12.00  "));
        QCOMPARE(screen->reports().ReportKind, int(ReportsLogic::Daily));

        find<QComboBox>("cmbType")->setCurrentText(QStringLiteral("Profit"));
        click("cmdWeekly");
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Profit Report From 9/5/2012 To 15/5/2012"));
        QCOMPARE(screen->reports().ReportKind, int(ReportsLogic::WeeklyProfit));
        QCOMPARE(cell(0, 0), QStringLiteral("Grocery"));
        QCOMPARE(cell(0, 2), QStringLiteral("3.00  "));

        // No profit Z: nothing happens, nothing is asked.
        click("cmdZReport");
        QVERIFY(t.messages().confirms().isEmpty());
        QCOMPARE(screen->reports().ReportKind, int(ReportsLogic::WeeklyProfit));
    }

    // A day picked in the calendar is only stored for the next report. The button caption and
    // ReportDate (year-month-day, unpadded) change, while the title and row count stay those of
    // the daily report already on screen.
    void calendarChoosesTheDayWithoutARebuild()
    {
        click("cmdDaily");
        const int rows = gridRows();
        click("cmdDate");
        auto* cal = find<QCalendarWidget>("calReport");
        QVERIFY(!cal->isHidden());
        cal->setSelectedDate(QDate(2012, 4, 3));
        // setSelectedDate does not emit clicked, so the signal is raised by hand to stand in for a
        // mouse click on the day.
        emit cal->clicked(QDate(2012, 4, 3));
        QVERIFY(cal->isHidden());
        QCOMPARE(find<QPushButton>("cmdDate")->text(), QStringLiteral("3/4/2012"));
        QCOMPARE(screen->reports().ReportDate(), QStringLiteral("2012-4-3"));
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Daily Report - 9/5/2012"));
        QCOMPARE(gridRows(), rows);
    }

    // The answer queued for the Z question, and how many printed documents and zreport rows must
    // follow. Yes gives one of each; no gives none.
    void zIsPrintedOnlyWhenTaken_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("documents");
        QTest::newRow("yes") << int(Messages::Yes) << 1;
        QTest::newRow("no") << int(Messages::No) << 0;
    }
    // The row count in zreport is compared with the printed documents, which ties the print to a
    // recorded marker. The first printed line, trimmed, is the Z heading with the pinned day.
    void zIsPrintedOnlyWhenTaken()
    {
        QFETCH(int, answer);
        QFETCH(int, documents);
        seedSale();
        t.messages().answers.enqueue(answer);
        click("cmdZReport");
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to get sale Z report ?"});
        QCOMPARE(printer->documents.size(), documents);
        QCOMPARE(t.value(QStringLiteral("select count(*) from zreport")).toInt(), documents);
        if (documents) {
            QCOMPARE(printer->documents.first().texts().value(0).trimmed(), QStringLiteral("Z Report - 9/5/2012"));
            // "Print" prints the same grid again under the same heading.
            click("cmdPrint");
            QCOMPARE(printer->documents.size(), 2);
            QCOMPARE(printer->documents[1].texts(), printer->documents[0].texts());
        }
    }

    // With paidinout renamed, the Z fails. The table is renamed back straight after the click, so
    // later resets still find it. Nothing is printed, the grid has no rows, an error is shown and
    // no marker row remains.
    void failedZPrintsNothing()
    {
        seedSale();
        t.exec(QStringLiteral("rename table paidinout to paidinout_away"));
        click("cmdZReport");
        t.exec(QStringLiteral("rename table paidinout_away to paidinout"));
        QVERIFY(printer->documents.isEmpty());
        QCOMPARE(gridRows(), 0);
        QVERIFY(t.messages().errors().value(0).contains(QStringLiteral("No Z report was taken")));
        QCOMPARE(t.value(QStringLiteral("select count(*) from zreport")).toInt(), 0);
    }

    // TILLORA_HOME points at a throwaway folder for this test only. The scope guard restores the
    // previous value even when a check returns early.
    void exportsIntoTheReportsFolder()
    {
        QTemporaryDir home;
        const QByteArray before = qgetenv("TILLORA_HOME");
        qputenv("TILLORA_HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("TILLORA_HOME", before); });
        seedSale();
        find<QComboBox>("cmbType")->setCurrentText(QStringLiteral("Sale"));
        screen->reports().setReportDay(QDate(2012, 5, 1));
        // The monthly report from 1 May covers the seeded 9 May sale, so the CSV holds its NET
        // TOTAL and Grocery rows with the amounts' trailing spaces.
        click("cmdMonthly");
        click("cmdExportCsv");
        click("cmdExportPdf");
        const QStringList infos = t.messages().infos();
        QCOMPARE(infos.size(), 2);
        // Each export reports its path after a fixed prefix in an info message; cutting the prefix
        // off leaves the file to open.
        const QString csvPath = infos[0].mid(QStringLiteral("Report saved as ").size());
        const QString pdfPath = infos[1].mid(QStringLiteral("Report saved as ").size());
        QVERIFY(csvPath.startsWith(home.path() + QStringLiteral("/reports/monthly-2012-05-01")));
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        QVERIFY2(text.contains(QStringLiteral("NET TOTAL,1,12.00  ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Grocery,3,12.00  ")), qPrintable(text));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // The takings chart shows only for a sale report longer than a day. It is hidden with a null
    // image for Daily, shown with seven bars for Weekly, and hidden again for a profit report.
    void chartGoesWithThePeriodTakings()
    {
        seedSale();
        auto* chart = find<TakingsChart>("chtTakings");
        QVERIFY(chart);
        click("cmdDaily");
        QVERIFY(chart->isHidden());
        QVERIFY(screen->chartImage().isNull());
        screen->reports().setReportDay(QDate(2012, 5, 7));
        click("cmdWeekly");
        QVERIFY(!chart->isHidden());
        QCOMPARE(chart->barCount(), 7);
        const QImage image = screen->chartImage();
        QCOMPARE(image.size(), QSize(900, 450));
        // The one day with sales is drawn as a bar: some pixels are neither
        // white nor the axes' grey.
        int coloured = 0;
        // Sampling every third pixel both ways keeps the loop cheap. White and grey have low
        // saturation, so more than 100 saturated samples means a coloured bar was drawn.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const QColor c = image.pixelColor(x, y);
                coloured += c.saturation() > 60;
            }
        QVERIFY(coloured > 100);
        // The image is written under the folder named by TILLORA_PRINT_TO_PDF, or the temp folder
        // when that is unset. The folder is created first, and a failed save fails the test.
        const QString png = qEnvironmentVariable("TILLORA_PRINT_TO_PDF", QDir::tempPath()) + QStringLiteral("/takings-chart.png");
        QDir().mkpath(QFileInfo(png).path());
        QVERIFY(image.save(png));
        find<QComboBox>("cmbType")->setCurrentText(QStringLiteral("Profit"));
        click("cmdWeekly");
        QVERIFY(chart->isHidden());
    }

    void refillingFreesTheOldAxes()
    {
        // A till keeps this screen for weeks: each refill must free what the
        // last one built, not just take it off the chart.
        TakingsChart chart;
        chart.setBars(QStringLiteral("NET TOTAL"), {{QStringLiteral("Mon"), 1250}});
        // A QPointer turns null once its axis is deleted, so it can watch the first fill's axes
        // without keeping them alive.
        QList<QPointer<QAbstractAxis>> old;
        for (QAbstractAxis* axis : chart.chart()->axes())
            old << axis;
        QCOMPARE(old.size(), 2);
        chart.setBars(QStringLiteral("NET TOTAL"), {{QStringLiteral("Tue"), 900}});
        // After the refill the chart still has exactly two axes, and each old one must have been
        // deleted, not merely detached.
        QCOMPARE(chart.chart()->axes().size(), 2);
        for (const QPointer<QAbstractAxis>& axis : old)
            QVERIFY(axis.isNull());
    }

    // The screen is shown first, so being hidden after Close proves the button hid it.
    void closeHides()
    {
        screen->show();
        click("cmdClose");
        QVERIFY(screen->isHidden());
    }
};

// QTEST_MAIN creates the application object that the widgets and the chart need.
QTEST_MAIN(TestReportScreen)
#include "test_reportscreen.moc"
