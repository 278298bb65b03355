/*
 * Exercises the history browser without any screen. Each test seeds invoice, sale, offer, tax and
 * refund rows directly with SQL. It then drives InvoiceHistory or InvoiceLookup and reads back the
 * results model, the lines model, the header text and the shown values. init resets the database
 * and builds a recording printer, Receipts on it and a fresh InvoiceHistory. It also attaches
 * model testers to both of its models, and cleanup drops the testers before the history whose
 * models they watch. Errors and infos raised along the way are compared through the test
 * database's message log.
 */
#include "core/session.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "history/invoicehistory.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QTest>

/// The history browser's logic, headless, on invoices seeded straight into
/// the database: the time-window search, stepping by invoice number, the
/// five blocks of lines, the header and the values refunds act on, reloads
/// and reprints.
class TestHistoryLookup : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("history_lookup")};
    // 9 May 2012, the day every seeded invoice falls on unless moved with addDays.
    const QDate day{2012, 5, 9};
    // Declared before receipts and history, which refer to it, so the reverse destruction order
    // removes history first and the printer last.
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<Receipts> receipts;
    std::unique_ptr<InvoiceHistory> history;
    // Declared last so they go before the models they observe; cleanup also resets them ahead of
    // history.
    std::unique_ptr<QAbstractItemModelTester> resultsTester, linesTester;

    // Seeds a full invoice header with fixed money columns (subtotal 5.17, discount 0.5, net 4.67,
    // cash 10, customer 12) and an end time 90 seconds after the start; only cancel and refund
    // vary per test.
    void addInvoice(qint64 id, const QDate& date, const QTime& start, int cancel = 0, double refund = 0)
    {
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, endtime, staff, customerid, total, "
                              "discount, cardcharge, nettotal, cash, card, coupon, layaway, cancel, refund) "
                              "values (?,?,?,?,'Ann',12,5.17,0.5,0,4.67,10,0,0,0,?,?)"),
               {id, date, start, start.addSecs(90), cancel, refund});
    }
    // Every sale carries barcode 5000 and the test day; voidcancel picks the kind of line the
    // lookup renders, as lines_data shows.
    void addSale(qint64 invoice, const QString& description, int units, double amount, int voidcancel = 0)
    {
        t.exec(QStringLiteral("insert into sale (invoiceid, barcode, description, units, totalamount, date, voidcancel) "
                              "values (?,'5000',?,?,?,?,?)"),
               {invoice, description, units, amount, day, voidcancel});
    }
    // Reads the invoice ids of the current results in row order, which is the order Find sorted
    // them in.
    QList<qint64> found() const
    {
        QList<qint64> ids;
        for (int i = 0; i < history->results().size(); ++i)
            ids << history->results().invoice(i).integer(QStringLiteral("invoiceid"));
        return ids;
    }
    // Flattens each line to code|text|amount so whole blocks of lines compare as one string list.
    static QStringList asText(const QList<HistoryLine>& lines)
    {
        QStringList out;
        for (const HistoryLine& l : lines)
            out << l.code + QLatin1Char('|') + l.text + QLatin1Char('|') + l.amount;
        return out;
    }
    QStringList shownLines() const { return asText(history->lines().lines()); }

private slots:
    // Skips without a database. The objects are built in dependency order: a printer 40 characters
    // wide, Receipts printing on it, and the history using those receipts. The testers are built
    // afterwards on the history's two models.
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        printer = std::make_unique<RecordingPrinter>(40);
        receipts = std::make_unique<Receipts>(t.till(), *printer);
        history = std::make_unique<InvoiceHistory>(t.till(), receipts.get());
        resultsTester = std::make_unique<QAbstractItemModelTester>(
            &history->results(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        linesTester = std::make_unique<QAbstractItemModelTester>(&history->lines(),
                                                                 QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Testers go before the history owning the models they watch; receipts and printer are
    // replaced by the next init.
    void cleanup()
    {
        resultsTester.reset();
        linesTester.reset();
        history.reset();
    }

    // A history built without receipts takes the clock's date as its day and shows no invoice (id
    // 0); SelectedDate writes the day unpadded, 5 rather than 05.
    void startsOnToday()
    {
        t.clock().set(QDateTime(QDate(2011, 12, 5), QTime(9, 0)));
        InvoiceHistory fresh(t.till(), nullptr);
        QCOMPARE(fresh.selectedDay(), QDate(2011, 12, 5));
        QCOMPARE(fresh.SelectedDate(), QStringLiteral("2011-12-5"));
        QCOMPARE(fresh.ShownInvoiceId(), qint64(0));
    }

    // Each row gives the four boxes, the ids expected in order, and the single error expected, or
    // none. A failed search also leaves the results empty.
    void find_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<QString>("message");
        const QString none;
        const QString bad = InvoiceHistory::badTimeText();
        // Invoices of the day: 1 at 9:59:59, 2 at 10:00:00, 3 and 7 at
        // 10:15:00, 4 at 10:30:00, 5 at 10:30:20, 6 at 10:05:00; 8 is the
        // next day's at 10:10.
        QTest::newRow("10:00-10:30, by time then number") << QStringList{"10", "00", "10", "30"} << QList<qint64>{2, 6, 3, 7, 4} << none;
        // 9:59 to 10:0 takes 1 at 9:59:59 and 2 at 10:00:00: the start covers its whole minute
        // from :00, and the end includes :00 of its minute.
        QTest::newRow("single digits, bounds whole minutes") << QStringList{"9", "59", "10", "0"} << QList<qint64>{1, 2} << none;
        QTest::newRow("whole day") << QStringList{"0", "0", "23", "59"} << QList<qint64>{1, 2, 6, 3, 7, 4, 5} << none;
        QTest::newRow("start after end finds nothing") << QStringList{"11", "00", "10", "00"} << QList<qint64>{} << none;
        QTest::newRow("empty start hour") << QStringList{"", "00", "10", "30"} << QList<qint64>{} << InvoiceHistory::fillAllText();
        QTest::newRow("empty end minute") << QStringList{"10", "00", "10", ""} << QList<qint64>{} << InvoiceHistory::fillAllText();
        // An empty box is reported before a malformed one, even when the malformed box comes
        // first.
        QTest::newRow("empty beats bad") << QStringList{"x", "00", "", "30"} << QList<qint64>{} << InvoiceHistory::fillAllText();
        // A quote makes the box unreadable as a number, so the bad-time error is raised and
        // nothing is found.
        QTest::newRow("quote in a box") << QStringList{"10' or '1'='1", "00", "10", "30"} << QList<qint64>{} << bad;
        // Hours above 23 and minutes above 59 are refused, as are a sign, a point, a space and
        // letters. Number parsers accept some of these, for example +9.
        QTest::newRow("hour 24") << QStringList{"10", "00", "24", "00"} << QList<qint64>{} << bad;
        QTest::newRow("minute 60") << QStringList{"10", "60", "10", "30"} << QList<qint64>{} << bad;
        QTest::newRow("sign") << QStringList{"+9", "00", "10", "30"} << QList<qint64>{} << bad;
        QTest::newRow("point") << QStringList{"10", "0.", "10", "30"} << QList<qint64>{} << bad;
        QTest::newRow("blank") << QStringList{"10", " 0", "10", "30"} << QList<qint64>{} << bad;
        QTest::newRow("letters") << QStringList{"10", "00", "ab", "30"} << QList<qint64>{} << bad;
    }
    void find()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QList<qint64>, expected);
        QFETCH(QString, message);
        // Invoice 8 lies on the next day and must never appear, even in the whole-day window.
        addInvoice(1, day, QTime(9, 59, 59));
        addInvoice(2, day, QTime(10, 0, 0));
        addInvoice(3, day, QTime(10, 15, 0));
        addInvoice(4, day, QTime(10, 30, 0));
        addInvoice(5, day, QTime(10, 30, 20));
        addInvoice(6, day, QTime(10, 5, 0));
        addInvoice(7, day, QTime(10, 15, 0));
        addInvoice(8, day.addDays(1), QTime(10, 10, 0));
        history->chooseDay(day);
        // An earlier search's results go whatever this one finds.
        history->Find(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("23"), QStringLiteral("59"));
        QCOMPARE(history->results().size(), 7);

        history->Find(boxes.at(0), boxes.at(1), boxes.at(2), boxes.at(3));
        QCOMPARE(found(), expected);
        QCOMPARE(t.messages().errors(), message.isEmpty() ? QStringList() : QStringList{message});
        // Find alone never shows an invoice, whatever it finds.
        QCOMPARE(history->ShownInvoiceId(), qint64(0));
    }

    // The cells come back as the database returns them rather than as money: 0.5, 10 and 5.17 keep
    // their stored digits. The date is day/month/year. The Status and Refund columns hold the raw
    // cancel state 2 and refund 0.3.
    void resultRowAsTheDatabaseReturnsIt()
    {
        addInvoice(1, day, QTime(9, 5, 7), 2, 0.3);
        history->chooseDay(day);
        history->Find(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("10"));
        QCOMPARE(history->results().size(), 1);
        QStringList cells, headings;
        for (int c = 0; c < InvoiceResultsModel::ColumnCount; ++c) {
            cells << history->results().text(0, c);
            headings << history->results().headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(headings.join(QLatin1Char('|')),
                 QStringLiteral("Invoice ID|Staff|Date|Time|Discount|CardCharge|Cash|Card|Coupon|Layaway|SubTotal|NetTotal|Status|Refund"));
        QCOMPARE(cells, (QStringList{"1", "Ann", "09/05/2012", "09:05:07", "0.5", "0", "10", "0", "0", "0", "5.17", "4.67",
                                     "2", "0.3"}));
    }

    // Next and Prev look only at the shown number plus or minus one on the chosen day. When that
    // number is not there, they keep the shown invoice. From 12, Next meets 13 on another day and
    // stays on 12. From 14, Prev stays rather than jumping to 12. With nothing shown the id is 0,
    // so Next looks for 1, which does not exist here.
    void stepping_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<qint64>("shown");
        // Invoices 10, 11, 12 and 14 on the day, 13 the next day, none on the
        // day after that.
        QTest::newRow("first") << QStringList{"first"} << qint64(10);
        QTest::newRow("last") << QStringList{"last"} << qint64(14);
        QTest::newRow("next twice") << QStringList{"first", "next", "next"} << qint64(12);
        QTest::newRow("prev") << QStringList{"first", "next", "next", "prev"} << qint64(11);
        QTest::newRow("next onto another day's number") << QStringList{"first", "next", "next", "next"} << qint64(12);
        QTest::newRow("prev across the gap") << QStringList{"last", "prev"} << qint64(14);
        QTest::newRow("next on the day's last") << QStringList{"last", "next"} << qint64(14);
        QTest::newRow("prev on the day's first") << QStringList{"first", "prev"} << qint64(10);
        QTest::newRow("next before any looks for 1") << QStringList{"next"} << qint64(0);
        // An empty day gives First and Last nothing to show, so the invoice already on display
        // stays.
        QTest::newRow("first on an empty day keeps the shown") << QStringList{"first", "next", "empty day", "first"} << qint64(11);
        QTest::newRow("last on an empty day keeps the shown") << QStringList{"last", "empty day", "last"} << qint64(14);
        // On the next day First shows 13, and Next looks for 14, which belongs to the earlier day,
        // so 13 stays.
        QTest::newRow("the other day's own invoice") << QStringList{"next day", "first", "next"} << qint64(13);
    }
    void stepping()
    {
        QFETCH(QStringList, actions);
        QFETCH(qint64, shown);
        // Start times rise with the number (8:10 for 10, 8:14 for 14). Each invoice gets one sale
        // worth its own number, so the shown line reveals which invoice is on display.
        for (qint64 id : {10, 11, 12, 14})
            addInvoice(id, day, QTime(8, 0).addSecs(int(id) * 60));
        addInvoice(13, day.addDays(1), QTime(8, 0));
        for (qint64 id : {10, 11, 12, 13, 14})
            addSale(id, QStringLiteral("Item of %1").arg(id), 1, double(id));
        history->chooseDay(day);
        for (const QString& a : actions) {
            if (a == QLatin1String("first"))
                history->First();
            else if (a == QLatin1String("last"))
                history->Last();
            else if (a == QLatin1String("next"))
                history->Next();
            else if (a == QLatin1String("prev"))
                history->Prev();
            else if (a == QLatin1String("empty day"))
                history->chooseDay(day.addDays(2));
            else if (a == QLatin1String("next day"))
                history->chooseDay(day.addDays(1));
        }
        QCOMPARE(history->ShownInvoiceId(), shown);
        // What stays on display is the shown invoice itself, lines and all.
        if (shown > 0) {
            QCOMPARE(history->header().invoice, QString::number(shown));
            QCOMPARE(shownLines(), QStringList{QStringLiteral("1|Item of %1|%1.00").arg(shown)});
        } else {
            QCOMPARE(history->header().invoice, QString());
            QCOMPARE(history->lines().rowCount(), 0);
        }
        QVERIFY(t.messages().all().isEmpty());
    }

    // With an invoice 1 on the day, Next from nothing shown (id 0) lands on 1.
    void nextBeforeAnyShowsInvoiceOne()
    {
        addInvoice(1, day, QTime(8, 0));
        addInvoice(2, day, QTime(8, 1));
        history->chooseDay(day);
        history->Next();
        QCOMPARE(history->ShownInvoiceId(), qint64(1));
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<double>("refundTotal");
        QTest::addColumn<QStringList>("expected");
        const auto sale = [](const char* description, int units, double amount, int voidcancel) {
            return QStringLiteral("insert into sale (invoiceid, barcode, description, units, totalamount, voidcancel) "
                                  "values (1, '5000', '%1', %2, %3, %4)")
                .arg(QLatin1String(description))
                .arg(units)
                .arg(amount)
                .arg(voidcancel);
        };
        const auto offer = [](int offerid, const char* description, double reduction) {
            return QStringLiteral("insert into invoiceoffer (invoiceid, offerid, description, reduction) "
                                  "values (1, %1, '%2', %3)")
                .arg(offerid)
                .arg(QLatin1String(description))
                .arg(reduction);
        };
        const auto tax = [](int taxid, const char* name, double total, int units) {
            return QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units) "
                                  "values (1, '5000', %1, '%2', %3, %4)")
                .arg(taxid)
                .arg(QLatin1String(name))
                .arg(total)
                .arg(units);
        };
        const auto refund = [](const char* description, int units, double amount) {
            return QStringLiteral("insert into refund values (1, 0, 'Grocery', '%1', 5, 'Ann', '2012-5-10 9:0:0', %2, %3)")
                .arg(QLatin1String(description))
                .arg(units)
                .arg(amount);
        };

        // voidcancel 1 gives a "Void n X" line, 2 a "Cancel" line and 0 a plain line. The "n X "
        // count appears only above one unit, amounts have two decimals, and the code column
        // numbers sale lines from 1.
        QTest::newRow("voided 3 units") << QStringList{sale("Cola", 3, 2.97, 1)} << 0.0 << QStringList{"1|Void 3 X Cola|2.97"};
        QTest::newRow("one cancelled unit") << QStringList{sale("Milk", 1, 1.2, 2)} << 0.0 << QStringList{"1|Cancel Milk|1.20"};
        // Kind 3 renders like a plain line. Kind 4 takes number 3 but no row, so Tea is numbered
        // 4.
        QTest::newRow("line kinds; an unknown kind is counted but not shown")
            << QStringList{sale("Bread", 1, 1, 0), sale("Eggs", 2, 3, 3), sale("Jam", 1, 2, 4), sale("Tea", 1, 0.99, 0)} << 0.0
            << QStringList{"1|Bread|1.00", "2|2 X Eggs|3.00", "4|Tea|0.99"};
        // Offers group by offer id in id order under the code -D<id>. A repeated offer gets a 2X
        // prefix and its reductions summed. Reductions are negated and not formatted, so 0.1 + 0.2
        // shows as -0.3.
        QTest::newRow("offer applied twice is one row, reductions summed")
            << QStringList{offer(7, "Meal Deal", 0.1), offer(3, "Crisps 2 for 1", 0.45), offer(7, "Meal Deal", 0.2)} << 0.0
            << QStringList{"-D3|Crisps 2 for 1|-0.45", "-D7|2XMeal Deal|-0.3"};
        // Taxes group by tax id under -T<id>, with totals summed but no count prefix and no
        // two-place formatting: 0.2 + 0.5 shows as 0.7.
        QTest::newRow("taxes summed per tax, unformatted")
            << QStringList{tax(1, "VAT 20%", 0.2, 1), tax(2, "Bag levy", 0.05, 1), tax(1, "VAT 20%", 0.5, 3)} << 0.0
            << QStringList{"-T1|VAT 20%|0.7", "-T2|Bag levy|0.05"};
        // Refund rows all carry code 0 and their own amount in two places. The Total Refund row
        // comes last and is taken from the invoice's refund value, as the row with only a total
        // shows.
        QTest::newRow("refund of 2 units is its row's amount, total last")
            << QStringList{refund("Cola", 2, 3), refund("Milk", 1, 1.2)} << 4.2
            << QStringList{"0|Refund 2 X Cola|3.00", "0|Refund Milk|1.20", "0|Total Refund|4.20"};
        // Sale rows with zero or negative units are left out; only the positive Cola line remains.
        QTest::newRow("deduction and negative refund rows of sale are not lines")
            << QStringList{sale("Cola", 3, 2.97, 0), sale("Meal Deal", 0, -0.3, 0), sale("Cola", -2, -1.98, 0)} << 0.0
            << QStringList{"1|3 X Cola|2.97"};
        // Whatever the insertion order, the blocks come out as sales, offers, taxes, refunds, then
        // the total.
        QTest::newRow("the five blocks in order")
            << QStringList{refund("Cola", 1, 1.19), tax(1, "VAT 20%", 0.33, 2), offer(7, "Meal Deal", 0.25),
                           sale("Cola", 2, 1.98, 0), sale("Crisps", 1, 0.6, 0)}
            << 1.19
            << QStringList{"1|2 X Cola|1.98", "2|Crisps|0.60", "-D7|Meal Deal|-0.25", "-T1|VAT 20%|0.33",
                           "0|Refund Cola|1.19", "0|Total Refund|1.19"};
        QTest::newRow("nothing but a refund total") << QStringList{} << 2.5 << QStringList{"0|Total Refund|2.50"};
        // No rows and a zero refund total give no lines at all.
        QTest::newRow("an empty invoice") << QStringList{} << 0.0 << QStringList{};
    }
    void lines()
    {
        QFETCH(QStringList, seed);
        QFETCH(double, refundTotal);
        QFETCH(QStringList, expected);
        // The refund total is stored on the invoice and also passed to lookup.lines, so the direct
        // lookup and the browser see the same value.
        addInvoice(1, day, QTime(10, 0), 0, refundTotal);
        // Another invoice's rows must not show.
        addInvoice(2, day, QTime(10, 1));
        addSale(2, QStringLiteral("Other"), 1, 9);
        t.exec(QStringLiteral("insert into refund values (2, 0, 'Grocery', 'Other', 5, 'Ann', '2012-5-10 9:0:0', 1, 9)"));
        for (const QString& s : seed)
            t.exec(s);
        // InvoiceLookup works straight on the database handle. The browser must then produce the
        // same list once First shows invoice 1.
        InvoiceLookup lookup(t.db());
        QCOMPARE(asText(lookup.lines(1, refundTotal)), expected);
        // The same through the browser, into the grid's model.
        history->chooseDay(day);
        history->First();
        QCOMPARE(shownLines(), expected);
    }

    // Each cancel state is shown twice, once by stepping with Last and once by clicking a Find
    // result. The two paths must fill the header alike.
    void headerAndState_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("cancel");
        QTest::addColumn<QString>("cancelText");
        for (const char* how : {"step", "result"}) {
            QTest::addRow("%s, normal", how) << QString::fromLatin1(how) << 0 << QString();
            QTest::addRow("%s, cancelled", how) << QString::fromLatin1(how) << 1 << QStringLiteral("CANCELLED");
            QTest::addRow("%s, refunded", how) << QString::fromLatin1(how) << 2 << QStringLiteral("REFUNDED");
        }
    }
    void headerAndState()
    {
        QFETCH(QString, how);
        QFETCH(int, cancel);
        QFETCH(QString, cancelText);
        addInvoice(4, day, QTime(9, 5, 7), cancel, 1.5);
        // Nonzero card, coupon, layaway and card charge let every header field be told apart.
        t.exec(QStringLiteral("update invoice set card=2.4, coupon=1, layaway=0.1, cardcharge=0.25 where invoiceid=4"));
        // A refunded invoice on display first, so a normal one must hide the label.
        addInvoice(3, day.addDays(-1), QTime(9, 0), 2, 0);
        history->chooseDay(day.addDays(-1));
        history->First();
        QCOMPARE(history->cancelText(), QStringLiteral("REFUNDED"));

        history->chooseDay(day);
        if (how == QLatin1String("step")) {
            history->Last();
        } else {
            // The 9:00 to 9:10 window catches 09:05:07, and ShowResult(0) shows that row.
            history->Find(QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("10"));
            history->ShowResult(0);
        }
        QCOMPARE(history->ShownInvoiceId(), qint64(4));
        QCOMPARE(history->ShownInvoiceState(), cancel);
        QCOMPARE(history->ShownRefundTotal(), 1.5);
        QCOMPARE(history->cancelText(), cancelText);
        const InvoiceHeaderText& h = history->header();
        const QStringList shown{h.invoice, h.staff,  h.datetime, h.customerid, h.discount, h.cardcharge,
                                h.cash,    h.card,   h.coupon,   h.layaway,    h.subtotal, h.nettotal};
        // Header money has two decimals (0.5 becomes 0.50), unlike the results grid, and the date
        // is followed by the start time after " - ".
        QCOMPARE(shown, (QStringList{"4", "Ann", "09/05/2012 - 09:05:07", "12", "0.50", "0.25", "10.00", "2.40", "1.00",
                                     "0.10", "5.17", "4.67"}));
        // With no sale rows, the lines hold only the Total Refund row for the invoice's 1.5.
        QCOMPARE(shownLines(), QStringList{"0|Total Refund|1.50"});
    }

    // A 1:00 to 1:10 window finds nothing. ShowResult with row 0, a negative row or a row past the
    // end must then leave invoice 4 on display.
    void resultClickWithoutRows()
    {
        addInvoice(4, day, QTime(9, 5, 7));
        history->chooseDay(day);
        history->First();
        history->Find(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10"));
        QCOMPARE(history->results().size(), 0);
        for (int row : {0, -1, 5})
            history->ShowResult(row);
        QCOMPARE(history->ShownInvoiceId(), qint64(4));
        QCOMPARE(history->header().invoice, QStringLiteral("4"));
    }

    void reload()
    {
        addInvoice(4, day, QTime(9, 0), 0, 0);
        addSale(4, QStringLiteral("Cola"), 2, 1.98);
        history->chooseDay(day);
        history->First();
        QCOMPARE(shownLines(), QStringList{"1|2 X Cola|1.98"});

        // A refund on the same day: the reload shows what it wrote.
        t.exec(QStringLiteral("update invoice set refund=0.99, cancel=2 where invoiceid=4"));
        t.exec(QStringLiteral("insert into refund values (4, 0, 'Grocery', 'Cola', 5, 'Ann', '2012-5-10 9:0:0', 1, 0.99)"));
        // ReloadInvoice re-reads the shown invoice, so the new refund row, total and state appear
        // without stepping away and back.
        history->ReloadInvoice();
        QCOMPARE(shownLines(), (QStringList{"1|2 X Cola|1.98", "0|Refund Cola|0.99", "0|Total Refund|0.99"}));
        QCOMPARE(history->ShownInvoiceState(), 2);
        QCOMPARE(history->ShownRefundTotal(), 0.99);
        QCOMPARE(history->cancelText(), QStringLiteral("REFUNDED"));

        // Another day chosen: the display empties, the values stay.
        history->chooseDay(day.addDays(1));
        QCOMPARE(history->header().invoice, QStringLiteral("4")); // choosing alone changes nothing shown
        history->ReloadInvoice();
        QCOMPARE(history->lines().rowCount(), 0);
        QCOMPARE(history->header().invoice, QString());
        QCOMPARE(history->header().nettotal, QString());
        QCOMPARE(history->ShownInvoiceId(), qint64(4));
        QCOMPARE(history->ShownInvoiceState(), 2);
        QCOMPARE(history->ShownRefundTotal(), 0.99);
        QVERIFY(t.messages().all().isEmpty());
    }

    // Renaming the refund table makes the refund query fail while First loads invoice 4. The table
    // is renamed back straight after First. The header and sale lines already filled must stay,
    // and one error naming the refund table must be raised and also logged.
    void failureKeepsWhatWasFilled()
    {
        addInvoice(4, day, QTime(9, 0), 0, 1);
        addSale(4, QStringLiteral("Cola"), 2, 1.98);
        t.exec(QStringLiteral("rename table refund to refund_away"));
        history->chooseDay(day);
        history->First();
        t.exec(QStringLiteral("rename table refund_away to refund"));
        QCOMPARE(history->ShownInvoiceId(), qint64(4));
        QCOMPARE(history->header().invoice, QStringLiteral("4"));
        QCOMPARE(shownLines(), QStringList{"1|2 X Cola|1.98"});
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY2(t.messages().errors().first().contains(QStringLiteral("refund")), qPrintable(t.messages().errors().first()));
        QVERIFY(t.logText().contains(QStringLiteral("refund")));
    }

    // With nothing shown, Print raises the select-invoice error and prints nothing.
    void print()
    {
        history->Print();
        QCOMPARE(t.messages().errors(), QStringList{InvoiceHistory::selectInvoiceText()});
        QVERIFY(printer->documents.isEmpty());

        addInvoice(4, day, QTime(9, 0));
        addSale(4, QStringLiteral("Cola"), 2, 1.98);
        history->chooseDay(day);
        history->First();
        t.messages().clear();
        history->Print();
        QCOMPARE(printer->documents.size(), 1);
        const QStringList printed = printer->documents.first().texts();
        QVERIFY(printed.contains(QStringLiteral("Invoice No : 4")));
        // The sale line fills the printer's 40 characters: 8 of text, 28 spaces and 4 of amount.
        QVERIFY(printed.contains(QStringLiteral("2 X Cola") + QString(28, QLatin1Char(' ')) + QStringLiteral("1.98")));
        QVERIFY(t.messages().all().isEmpty());

        // With a sale open on the sales screen the receipt refuses.
        t.session().InvoiceOpen = true;
        history->Print();
        QCOMPARE(printer->documents.size(), 1);
        QCOMPARE(t.messages().infos(), QStringList{QStringLiteral("Please complete the current sale operation")});
    }
};

// Runs on a QCoreApplication, as no widget is built.
QTEST_GUILESS_MAIN(TestHistoryLookup)
#include "test_lookup.moc"
