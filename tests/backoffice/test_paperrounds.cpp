/*
 * Tests PaperRoundStore. OpenDay finds or makes the day's invoice and its paperallocation row.
 * Scan picks the product to book, Allocate books a quantity as one sale line and retaxes the
 * invoice, and CalculatePaperTax retaxes on request. Every test starts from a reset database with
 * "Manager" as staff and the clock at 06:00 on day1. The helper booked() packs stock, invoice
 * totals, the allocation total and the sale count into one string, so a whole booking, or the lack
 * of one, is compared at once. Also covered: a second connection opening the same day mid-insert,
 * the clock passing midnight, a database failure inside Allocate, and a schema upgrade from
 * version 6.
 */
#include "backoffice/paperroundstore.h"
#include "core/formatting.h"
#include "core/schemaupgrade.h"
#include "core/session.h"
#include "testdatabase.h"

#include <QTest>

/// Paper rounds: one invoice and one allocation row per day, shared by two
/// tills opening the screen at once; an allocation booked in one piece and
/// taxed at once; the day moving on at midnight; every refusal writing
/// nothing.
class TestPaperRounds : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_paperrounds")};
    const QDate day1{2012, 5, 18};

    // Minutes default to 0, so at(day1, 6) means 06:00.
    void at(const QDate& d, int hour, int minute = 0) { t.clock().set(QDateTime(d, QTime(hour, minute))); }

    /// The Echo at 0.80 (12 to a pack costing 6.00), 20 in stock; the
    /// Gazette at 1.50 with a tax of 0.2.
    void seedPapers(int echoPack = 12)
    {
        // echoPack is bound to the placeholder, so a row can seed a pack size of 0.
        t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,stock) "
                              "values('5010001','Echo','News',0.80,6.00,?,20), "
                              "('5010002','Gazette','News',1.50,9.00,6,10)"),
               {echoPack});
        // The tax value is a fraction: 0.2 of a 1.50 Gazette is 0.30.
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2)"));
        t.exec(QStringLiteral("insert into itemtax(itemid,taxid,barcode) values(2,1,'5010002')"));
    }
    /// stock|invoice total|nettotal|layaway|allocation total|sale lines
    QString booked(qint64 invoiceid)
    {
        // Every money query binds the same invoiceid and is formatted two places, as in "4.00".
        const auto money = [&](const QString& sql) { return Fmt::Money(t.value(sql, {invoiceid}).toDouble()); };
        // Stock is listed in barcode order, Echo then Gazette, as in "15,10".
        return QStringList{t.value(QStringLiteral("select group_concat(stock order by barcode) from item")).toString(),
                           money(QStringLiteral("select total from invoice where invoiceid=?")),
                           money(QStringLiteral("select nettotal from invoice where invoiceid=?")),
                           money(QStringLiteral("select layaway from invoice where invoiceid=?")),
                           money(QStringLiteral("select total from paperallocation where invoiceid=?")),
                           t.value(QStringLiteral("select count(*) from sale")).toString()}
            .join(QLatin1Char('|'));
    }
    QString errors() { return t.messages().errors().join(QLatin1Char('/')); }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Manager");
        at(day1, 6);
    }

    // The first open makes an invoice whose start and end times are both the clock's 06:00:00,
    // plus an allocation row with total 0. Opening again, from the same store or a new one,
    // returns that invoice. The next day gets a larger id and its own row. Opening a day does not
    // set the session's InvoiceOpen and shows no message.
    void oneInvoicePerDay()
    {
        PaperRoundStore first(t.till());
        const qint64 pid = first.OpenDay();
        QVERIFY2(pid > 0, qPrintable(errors()));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',date,total) from paperallocation")).toString(),
                 QStringLiteral("2012-05-18|0"));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',date,starttime,endtime,staff,customerid) from invoice "
                                        "where invoiceid=?"),
                         {pid})
                     .toString(),
                 QStringLiteral("2012-05-18|06:00:00|06:00:00|Manager|0"));
        // Opened again that day (here or after a restart): the same invoice.
        QCOMPARE(first.OpenDay(), pid);
        QCOMPARE(PaperRoundStore(t.till()).OpenDay(), pid);
        // A new day: a new invoice and a row of its own, total 0.
        at(day1.addDays(1), 7);
        const qint64 next = PaperRoundStore(t.till()).OpenDay();
        QVERIFY(next > pid);
        QCOMPARE(t.value(QStringLiteral("select total from paperallocation where invoiceid=? and date=?"),
                         {next, day1.addDays(1)})
                     .toDouble(),
                 0.0);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoice")).toInt(), 2);
        QCOMPARE(t.session().InvoiceOpen, false);
        QVERIFY(t.messages().all().isEmpty());
    }

    void twoTillsOpeningOneDayShareIt()
    {
        // The other till makes the day's row between this till's look and
        // its own insert.
        Session otherSession;
        otherSession.CurrentStaff = QStringLiteral("Ann");
        std::unique_ptr<Database> otherDb = t.openSecondConnection(otherSession);
        // The second till has its own connection and session but shares messages, clock, log and
        // events, so anything it reports is seen in t.messages().
        TillContext other{*otherDb, t.messages(), otherSession, t.clock(), t.log(), t.events()};
        PaperRoundStore otherTill(other);
        qint64 theirs = 0;
        // The hook runs on this connection only, just before our first invoice insert, and makes
        // the other till open the day first. theirs == 0 keeps it to one run.
        t.db().beforeStatement = [&](const QString& sql) {
            if (sql.startsWith(QLatin1String("insert into invoice")) && theirs == 0)
                theirs = otherTill.OpenDay();
        };
        const qint64 ours = PaperRoundStore(t.till()).OpenDay();
        // Cleared so later statements in this test do not call the other till.
        t.db().beforeStatement = nullptr;
        QVERIFY(theirs > 0);
        // Both tills end with the other's invoice. Our invoice insert is rolled back when its
        // allocation row clashes with the day already taken, so one invoice remains, with staff
        // "Ann", and no message is shown.
        QCOMPARE(ours, theirs);
        QCOMPARE(t.value(QStringLiteral("select count(*) from paperallocation where date=?"), {day1}).toInt(), 1);
        // Ours was undone with the row it could not add.
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoice")).toInt(), 1);
        QCOMPARE(t.value(QStringLiteral("select staff from invoice")).toString(), QStringLiteral("Ann"));
        QVERIFY2(t.messages().all().isEmpty(), qPrintable(t.messages().all().join(QLatin1Char('/'))));
    }

    void allocationBooksOneLine_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<double>("unitCost");
        // Unit cost is cost price over pack units: 6.00 / 12 = 0.5. A pack of 0 is treated as 1,
        // giving 6.0.
        QTest::newRow("12 to a pack") << 12 << 0.5;
        QTest::newRow("pack of 0 counts as 1") << 0 << 6.0;
    }
    void allocationBooksOneLine()
    {
        QFETCH(int, pack);
        QFETCH(double, unitCost);
        seedPapers(pack);
        PaperRoundStore store(t.till());
        const qint64 pid = store.OpenDay();
        // The clock moves to 06:30 before booking, and the invoice's end time follows it.
        at(day1, 6, 30);
        QVERIFY(store.Scan(QStringLiteral("5010001")));
        QVERIFY2(store.Allocate(QStringLiteral("5")), qPrintable(errors()));
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to add this item ?")});
        // 5 Echo at 0.80: stock 20 - 5 = 15, Gazette untouched at 10. Total, net total, layaway
        // and allocation are all 4.00 because Echo has no tax, and one sale line is written.
        QCOMPARE(booked(pid), QStringLiteral("15,10|4.00|4.00|4.00|4.00|1"));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',invoiceid,barcode,category,description,unitprice,units,"
                                        "totalamount,date,voidcancel) from sale"))
                     .toString(),
                 QStringLiteral("%1|5010001|News|Echo|0.8|5|4|2012-05-18|0").arg(pid));
        QCOMPARE(t.value(QStringLiteral("select costprice from sale")).toDouble(), unitCost);
        QCOMPARE(t.value(QStringLiteral("select endtime from invoice where invoiceid=?"), {pid}).toString(),
                 QStringLiteral("06:30:00"));
    }

    // Two Gazettes: 2 x 1.50 = 3.00 of papers plus 0.2 x 3.00 = 0.60 of tax, net 3.60, already
    // after Allocate. Then 5 Echo add 4.00: total 7.00, net 7.60, stock 15,8, two lines. The net
    // total must equal the sale lines plus the invoicetaxes rows.
    void taxedAfterEachAllocationAndAtClose()
    {
        seedPapers();
        PaperRoundStore store(t.till());
        const qint64 pid = store.OpenDay();
        QVERIFY(store.Scan(QStringLiteral("5010002")));
        QVERIFY(store.Allocate(QStringLiteral("2")));
        // 3.00 of papers and 0.60 of tax, without waiting for Close.
        QCOMPARE(booked(pid), QStringLiteral("20,8|3.00|3.60|3.60|3.60|1"));
        QVERIFY(store.Scan(QStringLiteral("5010001")));
        QVERIFY(store.Allocate(QStringLiteral("5")));
        QVERIFY(store.CalculatePaperTax());
        QCOMPARE(booked(pid), QStringLiteral("15,8|7.00|7.60|7.60|7.60|2"));
        const double lines = t.value(QStringLiteral("select sum(totalamount) from sale where invoiceid=?"), {pid}).toDouble();
        const double tax = t.value(QStringLiteral("select sum(total) from invoicetaxes where invoiceid=?"), {pid}).toDouble();
        QCOMPARE(Fmt::Money(t.value(QStringLiteral("select nettotal from invoice where invoiceid=?"), {pid}).toDouble()),
                 Fmt::Money(lines + tax));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(errors()));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("saleOpen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("asked");
        const QString echo = QStringLiteral("5010001");
        const QString valid = QStringLiteral("Please enter valid quantity");
        // The asked column tells whether the confirmation is reached. An open sale at the till is
        // refused before the question; every other case is refused after it, so the quantity is
        // checked only after Yes.
        QTest::newRow("a sale open at the till")
            << true << int(Messages::Yes) << echo << "5" << "Please finish curren checkout transaction" << false;
        QTest::newRow("No to the question") << false << int(Messages::No) << echo << "5" << "" << true;
        QTest::newRow("nothing scanned") << false << int(Messages::Yes) << "" << "5" << "Please scan barcode" << true;
        // A failed Scan also drops the product chosen before it, so Allocate then asks for a
        // barcode.
        QTest::newRow("unknown code after a good one")
            << false << int(Messages::Yes) << "999" << "5" << "Please scan barcode" << true;
        QTest::newRow("quantity 0") << false << int(Messages::Yes) << echo << "0" << valid << true;
        QTest::newRow("quantity empty") << false << int(Messages::Yes) << echo << "" << valid << true;
        QTest::newRow("quantity below 0") << false << int(Messages::Yes) << echo << "-3" << valid << true;
        QTest::newRow("quantity not a number") << false << int(Messages::Yes) << echo << "abc" << valid << true;
        // 32767 is the largest quantity accepted; 32768 gets its own message.
        QTest::newRow("quantity above 32767")
            << false << int(Messages::Yes) << echo << "32768" << PaperRoundStore::quantityTooLargeText() << true;
    }
    void refusalsWriteNothing()
    {
        QFETCH(bool, saleOpen);
        QFETCH(int, answer);
        QFETCH(QString, scan);
        QFETCH(QString, quantity);
        QFETCH(QString, error);
        QFETCH(bool, asked);
        seedPapers();
        PaperRoundStore store(t.till());
        const qint64 pid = store.OpenDay();
        // With an empty scan column nothing is scanned. Otherwise Echo is scanned first, and a
        // different code then replaces it with a failed scan.
        if (!scan.isEmpty()) {
            QVERIFY(store.Scan(QStringLiteral("5010001")));
            if (scan != QLatin1String("5010001")) {
                QVERIFY(!store.Scan(scan));
                QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Barcode not found.")});
                QVERIFY(!store.product());
            }
        }
        // Scan messages are cleared so only Allocate's are compared.
        t.messages().clear();
        // InvoiceOpen is raised only around Allocate and lowered before the checks that follow.
        t.session().InvoiceOpen = saleOpen;
        t.messages().answers.enqueue(answer);
        QVERIFY(!store.Allocate(quantity));
        t.session().InvoiceOpen = false;
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(t.messages().confirms().size(), asked ? 1 : 0);
        // Nothing was written: stock 20,10, all totals 0.00 and no sale line.
        QCOMPARE(booked(pid), QStringLiteral("20,10|0.00|0.00|0.00|0.00|0"));
        // The largest quantity is taken.
        if (quantity == QLatin1String("32768")) {
            t.messages().clear();
            QVERIFY2(store.Allocate(QStringLiteral("32767")), qPrintable(errors()));
            QCOMPARE(t.value(QStringLiteral("select units from sale")).toInt(), 32767);
        }
    }

    // The day is opened at 23:50 and a Gazette booked, giving 1.50 + 0.30. The test then links tax
    // to Echo and adds a 0.80 Echo line straight into that invoice, bypassing the store. At 00:10
    // the next Allocate moves the store to a new invoice dated the new day and retaxes the old
    // one: 1.50 + 0.80 of papers and 0.30 + 0.16 of tax make 2.76. The new invoice gets 5 x 0.80 =
    // 4.00 plus 0.80 of tax, 4.80.
    void midnightStartsANewInvoice()
    {
        seedPapers();
        at(day1, 23, 50);
        PaperRoundStore store(t.till());
        const qint64 yesterday = store.OpenDay();
        QVERIFY(store.Scan(QStringLiteral("5010002")));
        QVERIFY(store.Allocate(QStringLiteral("1")));
        // A tax linked late, while the screen stays open past midnight.
        t.exec(QStringLiteral("insert into itemtax(itemid,taxid,barcode) values(1,1,'5010001')"));
        t.exec(QStringLiteral("insert into sale(invoiceid,barcode,unitprice,units,totalamount,date) "
                              "values(?,'5010001',0.8,1,0.8,?)"),
               {yesterday, day1});
        at(day1.addDays(1), 0, 10);
        QVERIFY(store.Scan(QStringLiteral("5010001")));
        QVERIFY2(store.Allocate(QStringLiteral("5")), qPrintable(errors()));
        const qint64 today = store.invoiceId();
        QVERIFY(today > yesterday);
        QCOMPARE(store.day(), day1.addDays(1));
        QCOMPARE(t.value(QStringLiteral("select date from paperallocation where invoiceid=?"), {today}).toDate(),
                 day1.addDays(1));
        QCOMPARE(t.value(QStringLiteral("select date from sale where invoiceid=?"), {today}).toDate(), day1.addDays(1));
        // Yesterday's invoice was taxed again as the day moved on: 1.50 +
        // 0.80 of papers, 0.30 + 0.16 of tax.
        QCOMPARE(Fmt::Money(t.value(QStringLiteral("select nettotal from invoice where invoiceid=?"), {yesterday}).toDouble()),
                 QStringLiteral("2.76"));
        QCOMPARE(Fmt::Money(t.value(QStringLiteral("select total from paperallocation where invoiceid=?"), {yesterday}).toDouble()),
                 QStringLiteral("2.76"));
        QCOMPARE(Fmt::Money(t.value(QStringLiteral("select nettotal from invoice where invoiceid=?"), {today}).toDouble()),
                 QStringLiteral("4.80"));
    }

    void failureInsideAllocateChangesNothing()
    {
        seedPapers();
        PaperRoundStore store(t.till());
        const qint64 pid = store.OpenDay();
        QVERIFY(store.Scan(QStringLiteral("5010001")));
        // The trigger makes every sale insert fail with its own message text.
        t.exec(QStringLiteral("create trigger paper_refuse before insert on sale for each row "
                              "signal sqlstate '45000' set message_text = 'refused by test'"));
        const bool booked1 = store.Allocate(QStringLiteral("5"));
        // Dropped straight after Allocate, before any check can stop the test.
        t.exec(QStringLiteral("drop trigger paper_refuse"));
        QVERIFY(!booked1);
        // Only the general message is shown. The trigger's text reaches the log, and stock and
        // totals stay as before.
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Unexpected error occured. Database not properly updated")});
        QCOMPARE(booked(pid), QStringLiteral("20,10|0.00|0.00|0.00|0.00|0"));
        QVERIFY(t.logText().contains(QLatin1String("refused by test")));
    }

    // The unique index and the dayextra column are removed to rebuild the older shape. Two rows
    // are made for day1 (invoices 3 and 4) and one for the next day, then the schema version is
    // put back to 6. The upgrade must keep all three rows; after it, day1 opens as invoice 3, the
    // lowest, and a second row for a new day is refused.
    void daysWithSeveralRowsSurviveTheUpgrade()
    {
        // A database from before the key, where two tills once made a row
        // each for one day.
        t.exec(QStringLiteral("alter table paperallocation drop index ux_paperallocation_day"));
        t.exec(QStringLiteral("alter table paperallocation drop column dayextra"));
        t.exec(QStringLiteral("insert into paperallocation values(3,?,4.5),(4,?,2.25),(5,?,1)"),
               {day1, day1, day1.addDays(1)});
        // Deleting 7 and above and inserting 6 with ignore leaves the version at 6, whether or not
        // a row for 6 was already there.
        t.exec(QStringLiteral("delete from schemaversion where version >= 7"));
        t.exec(QStringLiteral("insert ignore into schemaversion values(6, now())"));
        SchemaUpgrade::upgrade(t.db());
        QCOMPARE(SchemaUpgrade::version(t.db()), SchemaUpgrade::currentVersion());
        QCOMPARE(t.value(QStringLiteral("select group_concat(concat_ws(':',invoiceid,total) order by invoiceid) "
                                        "from paperallocation"))
                     .toString(),
                 QStringLiteral("3:4.5,4:2.25,5:1"));
        // The day's own row is the first; no further one may be added.
        QCOMPARE(PaperRoundStore(t.till()).OpenDay(), 3);
        at(day1.addDays(2), 6);
        PaperRoundStore later(t.till());
        const qint64 pid = later.OpenDay();
        QVERIFY(pid > 0);
        bool refused = false;
        try {
            // Another row for a day that already has one must make ExecuteSql throw DbError.
            t.db().ExecuteSql(QStringLiteral("insert into paperallocation values(99,?,0)"), {day1.addDays(2)});
        } catch (const DbError&) {
            refused = true;
        }
        QVERIFY(refused);
    }
};

// Needs the full application main, like the screen tests.
QTEST_MAIN(TestPaperRounds)
#include "test_paperrounds.moc"
