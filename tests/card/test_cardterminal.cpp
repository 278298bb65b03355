/*
 * Drives card payments and card reports end to end against an in-process terminal simulator on a
 * local port. init builds a fresh database session, the simulator with a transcript file, a
 * recording printer, CardReceipts, the CardTerminal link, and a Sale wired to that link. It also
 * points the session's host and port at the simulator. Each test queues the simulator's answers
 * with enqueue, types amounts on the sale's keys, presses CARD and waits for exchangeFinished. It
 * then checks the sale snapshot, the invoice row, the grid codes, the printed documents, the
 * messages, the log and the transcript.
 */
#include "card/cardreceipts.h"
#include "card/cardterminal.h"
#include "cardsimulator.h"
#include "core/keypad.h"
#include "core/session.h"
#include "devices/recordingprinter.h"
#include "recordingdevices.h"
#include "sales/sale.h"
#include "testdatabase.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using Script = CardTerminalSimulator::Script;

/// Card payments and card reports end to end, headless: the sale asks, the
/// link talks to the terminal simulator on a local port, the outcome lands on
/// the sale, the receipts on a recording printer.
class TestCardTerminal : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("card_terminal")};
    RecordingPoleDisplay pole;
    RecordingCashDrawer drawer;
    Keypad keypad;
    QTemporaryDir dir;
    // init rebuilds these objects for every test, so no state carries over between tests.
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<CardReceipts> receipts;
    std::unique_ptr<CardTerminalSimulator> sim;
    std::unique_ptr<CardTerminal> terminal;
    std::unique_ptr<Sale> sale;

    // Reply limit given to setTimeouts. The "answer too late" row answers at 3000 ms, past this
    // 2000 ms limit.
    static constexpr int ReplyLimitMs = 2000;

    // A sale of `amount` on department 1, totalled: the tender keys are open.
    void openSale(double amount)
    {
        typed(amount);
        sale->DepartmentKey(0);
        // NetTotalKey totals the sale, and the tender keys such as CARD and CASH are pressed after
        // it.
        sale->NetTotalKey();
    }
    // An amount typed on the sales screen's digit keys, in pence.
    void typed(double amount)
    {
        // Clears any amount left on the keypad, one BackSlashKey at a time, so the new digits are
        // not appended to old ones.
        while (sale->snapshot().SaleKeypadAmount > 0)
            sale->BackSlashKey();
        // The amount is typed as whole pence: 12.50 rounds to 1250 and goes in as the digits 1, 2,
        // 5, 0.
        for (QChar c : QString::number(qRound64(amount * 100)))
            sale->DigitKey(c.digitValue());
    }
    // Waits until the exchange under way is over.
    void finish()
    {
        // The spy is attached before the check, so the signal is caught while wait runs the event
        // loop. An exchange that is already over, such as one to a refused connection, needs no
        // wait.
        QSignalSpy done(terminal.get(), &CardTerminal::exchangeFinished);
        if (terminal->busy())
            QVERIFY(done.wait(5000));
    }
    void card(double amount, const Script& script)
    {
        // The script is queued before the key press, so the simulator has its answer ready when
        // the request arrives.
        sim->enqueue(script);
        typed(amount);
        sale->CardKey();
        finish();
    }
    static Script script(const QString& spec)
    {
        Script s;
        QString error;
        // A malformed spec stops the whole run at once instead of failing a check later.
        if (!Script::parse(spec, &s, &error))
            qFatal("bad script %s: %s", qPrintable(spec), qPrintable(error));
        return s;
    }
    QStringList codes() const
    {
        QStringList out;
        for (const GridRow& row : sale->grid().rows())
            out << row.code;
        return out;
    }
    double invoiceValue(const char* column)
    {
        // Reads one column of the current invoice row, showing whether a payment reached the
        // database and not only the sale.
        return t.value(QStringLiteral("select %1 from invoice where invoiceid=?").arg(QLatin1String(column)),
                       {t.session().CurrentInvoiceId})
            .toDouble();
    }
    QStringList printed() const
    {
        QStringList out;
        for (const auto& doc : printer->documents)
            out << doc.texts();
        return out;
    }
    QString transcript() const
    {
        QFile f(dir.filePath(QStringLiteral("transcript.txt")));
        // A file that was never written reads as an empty transcript.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void init()
    {
        // Skips the test when no database is available, before anything touches it.
        REQUIRE_DB(t);
        t.reset();
        Session& s = t.session();
        s.CurrentStaff = QStringLiteral("Ann");
        s.CardProcess = true;
        s.CashbackEnabled = true;
        sim = std::make_unique<CardTerminalSimulator>();
        // Port 0 lets the simulator take any free port, which port() then reports for the session.
        QVERIFY(sim->listen(0));
        // Removing the file before each test stops text from earlier tests from satisfying or
        // failing the checks.
        QFile::remove(dir.filePath(QStringLiteral("transcript.txt")));
        QVERIFY(sim->setTranscript(dir.filePath(QStringLiteral("transcript.txt"))));
        s.YespayHost = QStringLiteral("127.0.0.1");
        s.YespayPort = QString::number(sim->port());
        printer = std::make_unique<RecordingPrinter>(48);
        receipts = std::make_unique<CardReceipts>(t.till(), *printer);
        terminal = std::make_unique<CardTerminal>(t.till(), receipts.get());
        // The short reply limit lets the no-answer rows end within a few seconds.
        terminal->setTimeouts(2000, ReplyLimitMs);
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        // The drawer and this card link become the sale's tender devices; the middle device is
        // left null.
        sale->setTenderDevices(&drawer, nullptr, terminal.get());
        sale->Load();
    }

    void cleanup()
    {
        // The sale goes first because it was handed the terminal, and the terminal goes before the
        // simulator it may still be connected to.
        sale.reset();
        terminal.reset();
        sim.reset();
    }

    void requestBytes()
    {
        openSale(30);
        card(12.50, script(QStringLiteral("approve")));
        // The 5 typed before CashBackKey becomes the cash back that the second payment sends as
        // 4=5.
        typed(5);
        sale->CashBackKey();
        card(10, script(QStringLiteral("approve")));
        terminal->RequestCardXReport();
        finish();
        terminal->RequestCardZReport();
        finish();
        QStringList requests;
        for (const auto& e : sim->exchanges()) {
            requests << QString::fromLatin1(e.request);
            // The simulator found nothing wrong with the format of any request.
            QCOMPARE(e.formatError, QString());
        }
        // Field 1 numbers the requests from 1 up. A payment sends 2=0 with its amount in field 3,
        // written without trailing zeros, and cash back adds field 4. The X and Z reports send
        // 2=36 and 2=37 with an amount of 0.
        QCOMPARE(requests, (QStringList{"1=1\r\n2=0\r\n3=12.5\r\n99=0", "1=2\r\n2=0\r\n3=10\r\n4=5\r\n99=0",
                                        "1=3\r\n2=36\r\n3=0\r\n99=0", "1=4\r\n2=37\r\n3=0\r\n99=0"}));
    }

    // Two tills on one server (and a till restarted) never send the same
    // transaction number.
    void transactionNumberRisesAcrossLinks()
    {
        Session other;
        // A second session on its own database connection gives a second link, as another till
        // would have, over the same database.
        std::unique_ptr<Database> otherDb = t.openSecondConnection(other);
        TillContext otherTill{*otherDb, t.messages(), t.session(), t.clock(), t.log(), t.events()};
        CardTerminal second(otherTill, nullptr);
        // The order first, second, first yields 1, 2, 3 only if the counter lives in the shared
        // database and not in each link.
        for (CardTerminal* link : {terminal.get(), &second, terminal.get()}) {
            QSignalSpy done(link, &CardTerminal::exchangeFinished);
            link->RequestCardXReport();
            QVERIFY(done.wait(5000));
        }
        QStringList numbers;
        for (const auto& e : sim->exchanges())
            numbers << e.fields.value(1);
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
        // The last number used is kept in the database under this property.
        QCOMPARE(t.value(QStringLiteral("select value from sysdatatext where property='yespaytransactionid'")).toString(),
                 QStringLiteral("3"));
    }

    // Every kind of answer to a payment of 12.50, then a second payment of
    // 1.00 answered on its own.
    void outcomes_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("message"); // start of the one message shown
        // documents counts the receipts printed: two copies when the terminal answered, none when
        // it dropped, sent garbage or never answered.
        QTest::addColumn<int>("documents");
        const QString failed = QStringLiteral("Credit/Debit card payment failed : ");
        const QString charged = QStringLiteral("card may have been charged");
        QTest::newRow("approved, CR LF") << "approve" << true << QString() << 2;
        QTest::newRow("approved offline") << "approve:2" << true << QString() << 2;
        // lf, pieces and no99 change how the answer is framed on the wire: LF line ends, several
        // separate writes, or no closing 99=0 before the connection closes. Each must still be
        // read as an approval.
        QTest::newRow("LF only") << "approve,lf" << true << QString() << 2;
        QTest::newRow("in pieces") << "approve,pieces" << true << QString() << 2;
        QTest::newRow("LF only in pieces") << "approve,lf,pieces" << true << QString() << 2;
        QTest::newRow("no 99=0, then closed") << "approve,no99" << true << QString() << 2;
        QTest::newRow("declined") << "decline:4" << false << failed + "Declined Online" << 2;
        QTest::newRow("code 99") << "decline:99" << false << failed + "Result Code Not Implemented 99" << 2;
        // The result code is compared as text, so 01 is not treated as an approval.
        QTest::newRow("01 is not 1") << "approve:01" << false << failed + "Result Code Not Implemented 01" << 2;
        // A connection dropped after the request was sent may still have charged the card, and the
        // message says so.
        QTest::newRow("dropped") << "drop" << false << "Yespay connection error : " + charged << 0;
        QTest::newRow("garbage") << "garbage" << false << "Yespay connection error : Line 1" << 0;
        QTest::newRow("no answer") << "hang" << false << "Yespay connection error : no answer" << 0;
        QTest::newRow("answer too late") << "approve,delay=3000" << false << "Yespay connection error : no answer" << 0;
    }
    void outcomes()
    {
        QFETCH(QString, spec);
        QFETCH(bool, approved);
        QFETCH(QString, message);
        QFETCH(int, documents);
        openSale(20);
        card(12.50, script(spec));
        // Whatever the outcome, no request is left waiting, and the typed and temporary card
        // amounts are cleared.
        QCOMPARE(sale->cardRequestWaiting(), false);
        QCOMPARE(sale->snapshot().TempCard, 0.0);
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);
        QCOMPARE(sale->snapshot().Card, approved ? 12.5 : 0.0);
        QCOMPARE(invoiceValue("card"), approved ? 12.5 : 0.0);
        // -B is the grid code of a card payment row, and it appears only after an approval.
        QCOMPARE(codes().count(QStringLiteral("-B")), approved ? 1 : 0);
        QCOMPARE(printer->documents.size(), documents);
        const QStringList errors = t.messages().errors();
        if (message.isEmpty()) {
            QCOMPARE(errors, QStringList());
            QCOMPARE(sale->display1(), QStringLiteral("CARD PAYMENT"));
            QCOMPARE(sale->display2(), QStringLiteral("12.50"));
            QCOMPARE(pole.last(), QStringLiteral("one|Card Payment|12.50"));
        } else {
            QCOMPARE(errors.size(), 1);
            // The expected message is split at " : ". The error must start with the part before,
            // such as "Credit/Debit card payment failed", and contain the part after, such as
            // "Declined Online".
            QVERIFY2(errors.first().startsWith(message.section(QLatin1String(" : "), 0, 0)), qPrintable(errors.first()));
            QVERIFY2(errors.first().contains(message.section(QLatin1String(" : "), 1)), qPrintable(errors.first()));
        }
        if (documents == 2) {
            // Both copies carry the result, a refusal too.
            const QString result = approved ? QStringLiteral("Approved Online") : message.section(QLatin1String(" : "), 1);
            for (const auto& doc : printer->documents) {
                bool found = false;
                for (const QString& line : doc.texts())
                    found = found || line.trimmed() == (spec == QLatin1String("approve:2") ? "Approved Offline" : result);
                QVERIFY2(found, qPrintable(doc.texts().join(QLatin1Char('\n'))));
            }
        }

        // Whatever the terminal sends late on that line pays nothing.
        sim->sendToOpenConnections("3=1\r\n99=0");
        // In the delay row the reply limit ended the wait at about 2 s and the scripted answer
        // comes at 3 s, so 1500 ms covers it; the other rows need only a short pause.
        QTest::qWait(spec.contains(QLatin1String("delay")) ? 1500 : 300); // the late answer comes at 3 s
        QCOMPARE(sale->snapshot().Card, approved ? 12.5 : 0.0);

        // The next request is answered on its own.
        t.messages().clear();
        card(1, script(QStringLiteral("approve")));
        QCOMPARE(t.messages().errors(), QStringList());
        // After an approval the card total is 12.50 + 1.00 = 13.50; otherwise it is the 1.00
        // alone.
        QCOMPARE(sale->snapshot().Card, approved ? 13.5 : 1.0);
        QCOMPARE(invoiceValue("card"), approved ? 13.5 : 1.0);
        QCOMPARE(codes().count(QStringLiteral("-B")), approved ? 2 : 1);
        // The newest grid row is the second payment, shown to two decimals.
        QCOMPARE(sale->grid().row(sale->grid().size() - 1).amount, QStringLiteral("1.00"));
    }

    void refusedConnection()
    {
        // Listening and then closing leaves a port where a connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        t.session().YespayPort = QString::number(closed.serverPort());
        closed.close();
        openSale(20);
        typed(12.5);
        sale->CardKey();
        finish();
        QCOMPARE(sale->cardRequestWaiting(), false);
        QCOMPARE(sale->snapshot().Card, 0.0);
        const QStringList errors = t.messages().errors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QLatin1String("Yespay connection error : ")), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QLatin1String("The request was not sent; nothing has been charged")),
                 qPrintable(errors.first()));
        // The simulator saw no request, which matches the message that nothing was sent.
        QCOMPARE(sim->exchanges().size(), 0);
    }

    void cashBack_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << "approve" << true;
        QTest::newRow("approved, no field 39") << "approve,cashback=no" << true;
        QTest::newRow("declined") << "decline:38" << false;
    }
    void cashBack()
    {
        QFETCH(QString, spec);
        QFETCH(bool, approved);
        openSale(10);
        typed(5);
        sale->CashBackKey();
        card(10, script(spec));
        // -Q is the grid code of the cash back row, and it is present whether or not the card was
        // approved.
        QCOMPARE(codes().count(QStringLiteral("-Q")), 1);
        QCOMPARE(codes().count(QStringLiteral("-B")), approved ? 1 : 0);
        QCOMPARE(sale->snapshot().Card, approved ? 10.0 : 0.0);
        QCOMPARE(sale->snapshot().Cashback, approved ? 5.0 : 0.0);
        QCOMPARE(sale->snapshot().TempCashback, approved ? 0.0 : 5.0); // a refused cash back stays pending
        QCOMPARE(invoiceValue("cashback"), approved ? 5.0 : 0.0);
        // Receipts print in both cases and show the sale, the cash back and their sum: 10.00 +
        // 5.00 = 15.00.
        QCOMPARE(printer->documents.size(), 2);
        for (const auto& doc : printer->documents) {
            const QStringList lines = doc.texts();
            QVERIFY(lines.contains(QStringLiteral("Sale Amount : 10.00")));
            QVERIFY(lines.contains(QStringLiteral("Cash Back Amount : 5.00")));
            QVERIFY(lines.contains(QStringLiteral("Total Amount : 15.00")));
        }
        if (approved) {
            QCOMPARE(sale->display1(), QStringLiteral("CARD AND CASH BACK"));
            QCOMPARE(sale->display2(), QStringLiteral("15.00"));
            QCOMPARE(pole.last(), QStringLiteral("one|Card And Cash Back|15.00"));
            // Completed with cash: the change handed over includes the cash back.
            sale->CashKey();
            QCOMPARE(t.session().InvoiceOpen, false);
            // The card already paid the 10.00 sale, so CASH with nothing typed hands over only the
            // 5.00 cash back as change.
            QCOMPARE(pole.last(), QStringLiteral("one|Change due|5.00"));
        } else {
            QCOMPARE(t.messages().errors(), QStringList{"Credit/Debit card payment failed : Cash Back Not Allowed"});
        }
    }

    // While a request waits, nothing changes or leaves the sale; the answer
    // then lands on the sale it was asked for.
    void saleHeldWhileWaiting()
    {
        openSale(20);
        sim->enqueue(script(QStringLiteral("approve,delay=300")));
        typed(12.5);
        sale->CardKey();
        // The 300 ms delay keeps the request open while the other keys are pressed.
        QVERIFY(sale->cardRequestWaiting());
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        typed(5);
        sale->CardKey();
        sale->CashKey();
        sale->Cancel();
        sale->Suspend();
        sale->Void();
        sale->Home();
        typed(3);
        sale->DepartmentKey(0);
        typed(2);
        sale->CashBackKey();
        QCOMPARE(t.messages().confirms(), QStringList()); // Cancel asked nothing
        // Eight presses are refused with the busy message: CARD, CASH, Cancel, Suspend, Void,
        // Home, the department key and CASH BACK. Typing digits is not refused.
        QCOMPARE(t.messages().errors(), QStringList(8, CardTerminal::busyMessage()));
        finish();
        QCOMPARE(sim->exchanges().size(), 1);
        QCOMPARE(sale->snapshot().Card, 12.5);
        QCOMPARE(sale->snapshot().TempCashback, 0.0);
        // The 3.00 department sale pressed while waiting was never added, so the subtotal is still
        // 20.
        QCOMPARE(sale->snapshot().SubTotal, 20.0);
        QCOMPARE(t.session().CurrentInvoiceId, invoiceId);
        QCOMPARE(invoiceValue("card"), 12.5);
        QCOMPARE(codes(), (QStringList{"1", "-B"}));
        // Free again: CASH completes the sale.
        typed(7.5);
        sale->CashKey();
        QCOMPARE(t.session().InvoiceOpen, false);
    }

    // The reports screen's request while a payment waits is refused; the
    // payment goes on.
    void reportWhilePaymentWaits()
    {
        openSale(20);
        sim->enqueue(script(QStringLiteral("approve,delay=300")));
        typed(12.5);
        sale->CardKey();
        terminal->RequestCardXReport();
        // The report request gets the same busy message and never reaches the simulator.
        QCOMPARE(t.messages().errors(), QStringList{CardTerminal::busyMessage()});
        finish();
        QCOMPARE(sale->snapshot().Card, 12.5);
        QCOMPARE(sim->exchanges().size(), 1);
    }

    // The card number is printed masked and goes nowhere else.
    void cardNumberStaysOffTheRecord_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::newRow("approved") << "approve,pan=4761739001010010";
        QTest::newRow("declined") << "decline:5,pan=4761739001010010";
        QTest::newRow("no 99=0") << "approve,no99,pan=4761739001010010";
    }
    void cardNumberStaysOffTheRecord()
    {
        QFETCH(QString, spec);
        openSale(20);
        card(12.5, script(spec));
        QCOMPARE(printer->documents.size(), 2);
        for (const auto& doc : printer->documents)
            QVERIFY(doc.texts().contains(QStringLiteral("PAN : ************0010")));
        // Matches any run of 16 digits, or the first eight digits of the scripted card number,
        // anywhere in the printed receipts, all messages, the log and the transcript.
        const QRegularExpression longRun(QStringLiteral("[0-9]{16}|47617390"));
        const QString everything = printed().join(QLatin1Char('\n')) + t.messages().all().join(QLatin1Char('\n'))
            + t.logText() + transcript();
        // The search would pass on an empty transcript, so the transcript must have been written.
        QVERIFY(!transcript().isEmpty());
        QVERIFY2(!longRun.match(everything).hasMatch(), qPrintable(longRun.match(everything).captured()));
    }

    // The payment was approved but its invoice row cannot be written: it
    // stays on the sale, and the log has what is needed to find it.
    void approvalNotSaved()
    {
        openSale(20);
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        // Renaming the cashback column makes writing the payment into the invoice fail. The name
        // is restored straight after the payment, so the rest of the test can write again.
        t.exec(QStringLiteral("alter table invoice rename column cashback to cashback_gone"));
        card(12.5, script(QStringLiteral("approve")));
        t.exec(QStringLiteral("alter table invoice rename column cashback_gone to cashback"));
        QCOMPARE(sale->snapshot().Card, 12.5);
        QCOMPARE(codes().count(QStringLiteral("-B")), 1);
        QCOMPARE(printer->documents.size(), 2);
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().startsWith(QLatin1String("The card payment of 12.50 was approved")));
        const QString log = t.logText();
        // The log keeps the invoice id, the card and cash back amounts, the authorisation code and
        // the EFT sequence number of the unsaved approval.
        QVERIFY2(log.contains(QStringLiteral("invoice %1, card 12.50, cash back 0.00, authorisation code A1000")
                                  .arg(invoiceId)),
                 qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("EFT sequence no 000001")), qPrintable(log));
        // Completing the sale writes it with everything else.
        typed(7.5);
        sale->CashKey();
        QCOMPARE(t.value(QStringLiteral("select card from invoice where invoiceid=?"), {invoiceId}).toDouble(), 12.5);
    }

    void reports()
    {
        openSale(30);
        // Two payments under different scheme codes, so the X report should list each scheme once
        // and total 12.50 + 4.00 = 16.50.
        card(12.5, script(QStringLiteral("approve,scheme=004")));
        card(4, script(QStringLiteral("approve,scheme=005")));
        // The report date set on the simulator appears day first in both report titles.
        sim->reportDate = QDate(2012, 6, 5);
        QSignalSpy shown(terminal.get(), &CardTerminal::cardReportShown);
        const qsizetype receiptsPrinted = printer->documents.size();

        terminal->RequestCardXReport();
        finish();
        QCOMPARE(shown.size(), 1);
        CardReport x = terminal->lastReport();
        QCOMPARE(x.title, QStringLiteral("Credit/Debit Card XReport : 05/06/2012"));
        QVERIFY(x.rows.contains(CardReportRow{QStringLiteral("Total Sale Amount :"), QStringLiteral("16.50")}));
        QCOMPARE(x.rows.count(CardReportRow{QStringLiteral("004"), QString()}), 1);
        QCOMPARE(x.rows.count(CardReportRow{QStringLiteral("005"), QString()}), 1);
        QCOMPARE(printer->documents.size(), receiptsPrinted); // X is shown, not printed
        // Printing the X report just shown adds exactly one document.
        QVERIFY(terminal->PrintCardReport());
        QCOMPARE(printer->documents.size(), receiptsPrinted + 1);

        terminal->RequestCardZReport();
        finish();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(terminal->lastReport().title, QStringLiteral("Credit/Debit Card ZReport : 05/06/2012"));
        QCOMPARE(printer->documents.size(), receiptsPrinted + 2); // Z prints at once
        QVERIFY(printer->documents.last().texts().contains(QStringLiteral("Report Date : 05/06/2012")));

        // The Z closed the batch.
        terminal->RequestCardXReport();
        finish();
        // The Z report ended the batch, so the next X report counts no sales.
        QVERIFY(terminal->lastReport().rows.contains(CardReportRow{QStringLiteral("Total Sale Count :"), QStringLiteral("0")}));
        QCOMPARE(t.messages().errors(), QStringList());
    }

    void badReports_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad XML") << "badxml" << "Card report error : ";
        QTest::newRow("garbage") << "garbage" << "Card report error : Line 1";
        QTest::newRow("dropped") << "drop" << "Yespay connection error : the card terminal closed";
    }
    void badReports()
    {
        QFETCH(QString, spec);
        QFETCH(QString, message);
        QSignalSpy shown(terminal.get(), &CardTerminal::cardReportShown);
        sim->enqueue(script(spec));
        terminal->RequestCardZReport();
        finish();
        QCOMPARE(shown.size(), 0);
        QCOMPARE(printer->documents.size(), 0);
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY2(t.messages().errors().first().startsWith(message), qPrintable(t.messages().errors().first()));
        // A failed report leaves the link free for the next request.
        QVERIFY(!terminal->busy());
    }
};

QTEST_GUILESS_MAIN(TestCardTerminal)
#include "test_cardterminal.moc"
