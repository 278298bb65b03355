/*
 * Runs the reports screen and the command-line card report against a CardTerminalSimulator on a
 * local port. Each case starts with two card payments in the terminal's batch. Screen cases click
 * buttons by object name and wait for exchangeFinished before reading the title label and the
 * grid. An X report waits for Print, while a Z report asks first, prints at once and closes the
 * batch. Report paper goes to the card receipt printer, and the screen's own printer is checked to
 * stay empty. CardReportCommand::run is checked for its exit code, its text output and the PDF it
 * writes.
 */
#include "card/cardreceipts.h"
#include "card/cardreportcommand.h"
#include "card/cardterminal.h"
#include "cardsimulator.h"
#include "core/session.h"
#include "devices/recordingprinter.h"
#include "reports/screens/frmreport.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

/// The card terminal's X and Z reports from the reports screen ("Card" in
/// cmbType) and from `tillora --card-report`, against the simulator with a
/// batch of two payments.
class TestCardReports : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("card_reports")};
    std::unique_ptr<CardTerminalSimulator> sim;
    std::unique_ptr<RecordingPrinter> cardPrinter;
    std::unique_ptr<CardReceipts> paper;
    std::unique_ptr<CardTerminal> terminal;
    std::unique_ptr<RecordingPrinter> reportPrinter;
    std::unique_ptr<frmReport> screen;

    template <typename T> T* find(const char* name) const
    {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name)
    {
        auto* b = find<QPushButton>(name);
        QVERIFY2(b, name);
        b->click();
    }
    void finish()
    {
        // The spy is made before busy() is checked. If the exchange has already ended, busy() is
        // false and the wait is skipped.
        QSignalSpy done(terminal.get(), &CardTerminal::exchangeFinished);
        if (terminal->busy())
            QVERIFY(done.wait(5000));
    }
    QStringList grid() const
    {
        // Reads column 0 as the label and column 2 as the value, giving "label|value" rows.
        const QAbstractItemModel* m = find<QTableView>("flexGridReport")->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 0)).toString() + QLatin1Char('|') + m->data(m->index(r, 2)).toString();
        return out;
    }
    // Two payments in the terminal's batch: 12.50 Visa, 4.00 Mastercard.
    void batch()
    {
        // Each queued script answers one payment with the given scheme. 12.50 + 4.00 gives a sale
        // count of 2 and 16.50 in total.
        for (const char* scheme : {"004", "005"}) {
            CardTerminalSimulator::Script s;
            s.scheme = QString::fromLatin1(scheme);
            sim->enqueue(s);
        }
        terminal->RequestCardPayment(12.5);
        finish();
        terminal->RequestCardPayment(4);
        finish();
        // The payment receipts are dropped so that report cases count only report prints.
        cardPrinter->documents.clear();
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        sim = std::make_unique<CardTerminalSimulator>();
        // Port 0 lets the simulator pick a free port, which is then written into the session.
        QVERIFY(sim->listen(0));
        // A fixed report date makes every title read 05/06/2012.
        sim->reportDate = QDate(2012, 6, 5);
        t.session().YespayPort = QString::number(sim->port());
        cardPrinter = std::make_unique<RecordingPrinter>(48);
        paper = std::make_unique<CardReceipts>(t.till(), *cardPrinter);
        terminal = std::make_unique<CardTerminal>(t.till(), paper.get());
        reportPrinter = std::make_unique<RecordingPrinter>(48);
        screen = std::make_unique<frmReport>(t.till(), reportPrinter.get());
        screen->setCardTerminal(terminal.get());
        find<QComboBox>("cmbType")->setCurrentText(QStringLiteral("Card"));
        batch();
    }
    void cleanup()
    {
        // Teardown order: the screen holds the terminal and the terminal talks to the simulator,
        // so each is destroyed before the object it uses.
        screen.reset();
        terminal.reset();
        sim.reset();
    }

    void xShownThenPrinted()
    {
        click("cmdXReport");
        finish();
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Credit/Debit Card XReport : 05/06/2012"));
        QAbstractItemModelTester tester(find<QTableView>("flexGridReport")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList rows = grid();
        QCOMPARE(rows.mid(0, 9), (QStringList{"Batch No : 1|", "|", "Total Sale Count :|2", "|", "Total Refund Count :|0",
                                              "|", "Total Sale Amount :|16.50", "|", "Total Refund Amount :|0.00"}));
        QCOMPARE(rows.mid(9), (QStringList{"|", "004|", "Credit Count :|0", "Debit Count :|1", "Credit Totals :|0.00",
                                           "Debit Totals :|12.50", "|", "005|", "Credit Count :|0", "Debit Count :|1",
                                           "Credit Totals :|0.00", "Debit Totals :|4.00"}));
        // The X report went to the card printer only after Print, and never to the screen's
        // printer.
        QCOMPARE(cardPrinter->documents.size(), 0); // an X waits for Print
        click("cmdPrint");
        QCOMPARE(cardPrinter->documents.size(), 1);
        QCOMPARE(reportPrinter->documents.size(), 0);
        QVERIFY(cardPrinter->documents.first().texts().contains(QStringLiteral("Report Date : 05/06/2012")));
        QCOMPARE(t.messages().errors(), QStringList());
    }

    void zAsksThenPrints()
    {
        t.messages().answers.enqueue(Messages::No);
        click("cmdZReport");
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to get credit/debit card Z report ?"});
        // Answering No starts no exchange. The three exchanges are the two payments and this Z
        // report.
        QVERIFY(!terminal->busy());
        click("cmdZReport"); // Yes
        finish();
        QCOMPARE(find<QLabel>("lblTitle")->text(), QStringLiteral("Credit/Debit Card ZReport : 05/06/2012"));
        QCOMPARE(cardPrinter->documents.size(), 1); // printed at once
        QCOMPARE(sim->exchanges().size(), 3);
        // The batch is closed: the next X counts nothing.
        click("cmdXReport");
        finish();
        // After the Z report the batch is closed, so the next X report counts no sales.
        QVERIFY(grid().contains(QStringLiteral("Total Sale Count :|0")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        // "x" and "Z" both run, so kind ignores case. Any other letter exits with 2, prints
        // nothing and writes no PDF. The first output line is the title, and rows use a tab
        // between label and value.
        QTest::newRow("x") << "x" << 0 << "Credit/Debit Card XReport : 05/06/2012";
        QTest::newRow("Z") << "Z" << 0 << "Credit/Debit Card ZReport : 05/06/2012";
        QTest::newRow("neither") << "y" << 2 << QString();
    }
    void commandLine()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
        QString text;
        QTextStream out(&text);
        QCOMPARE(CardReportCommand::run(t.till(), kind, pdf, out), code);
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), title);
        QCOMPARE(QFileInfo(pdf).size() > 0, code == 0);
        if (code == 0)
            QVERIFY(text.contains(QStringLiteral("Total Sale Amount :\t16.50\n")));
    }

    void commandLineWithoutTerminal()
    {
        // With the simulator closed the command exits with 1, writes no text and shows one
        // connection error.
        sim->close();
        QString text;
        QTextStream out(&text);
        QCOMPARE(CardReportCommand::run(t.till(), QStringLiteral("x"), QString(), out), 1);
        QCOMPARE(text, QString());
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().startsWith(QLatin1String("Yespay connection error : ")));
    }
};

QTEST_MAIN(TestCardReports)
#include "test_cardreports.moc"
