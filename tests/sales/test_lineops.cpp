/*
 * Drives a headless Sale through Void, Suspend, Resume, Cancel, No Sale, Receipt and Home against
 * a freshly reset test database, then checks the grid, the snapshot totals, the pole display, the
 * messages and the database rows. Before every test, init resets the database, inserts three
 * products, then builds and loads a new Sale over the fixture's till, the recording pole display
 * and a fresh keypad. The helpers scan barcodes, type department amounts, and read back grid
 * codes, voidcancel flags, stock and row counts. Failure cases add a trigger that raises an error,
 * and a scope guard drops that trigger when the test function returns.
 */
#include "core/database.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "recordingdevices.h"
#include "sales/sale.h"
#include "salefixture.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

/// Void, Suspend, Resume, Cancel, No Sale and Home on a headless sale
/// against the test database: what the screen shows, what the database
/// holds, and that a failed unit of work leaves both as they were.
class TestLineOps : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_lineops")};
    // Records every call sent to the pole display; init clears it so that pole.last() shows only
    // what the current test sent.
    RecordingPoleDisplay pole;
    // Reassigned to a default Keypad in init, so that input typed in one test is not left over for
    // the next.
    Keypad keypad;
    // Rebuilt in init and released in cleanup, so each test has its own Sale.
    std::unique_ptr<Sale> sale;

    // Products A (1.00), B (2.00), C (4.00), 10 of each in stock.
    void addProducts()
    {
        // The four placeholders are barcode, description, category and unit price. Cost price 1,
        // pack units 1 and stock 10 are fixed for every product.
        const QString item = QStringLiteral(
            "insert into item(barcode,description,category,unitprice,costprice,packunits,stock) "
            "values(?,?,?,?,1,1,10)");
        t.exec(item, {"5000001", "Apple", "Grocery", 1.0});
        t.exec(item, {"5000002", "Bread", "Grocery", 2.0});
        t.exec(item, {"5000003", "Cheese", "Grocery", 4.0});
    }

    void scan(const QString& code) { SaleFixture::scan(*sale, code); }
    // Types the amount and then presses the department key. DepartmentKey takes a zero-based
    // index, so department 2 calls DepartmentKey(1).
    void department(int number, double amount)
    {
        SaleFixture::typeAmount(*sale, amount);
        sale->DepartmentKey(number - 1);
    }
    void threeLines()
    {
        scan(QStringLiteral("5000001"));
        scan(QStringLiteral("5000002"));
        scan(QStringLiteral("5000003"));
    }

    // Returns the first column of every grid row in order: line numbers for items, and markers
    // such as -C or -T3 for other rows.
    QStringList codes() const
    {
        QStringList out;
        for (const GridRow& r : sale->grid().rows())
            out << r.code;
        return out;
    }
    QString voids()
    {
        QStringList out;
        for (const Row& r : t.db().query(QStringLiteral("select voidcancel from sale order by saleid")))
            out << r.text(QStringLiteral("voidcancel"));
        return out.join(QLatin1Char(','));
    }
    int stock(const QString& code)
    {
        return t.value(QStringLiteral("select stock from item where barcode=?"), {code}).toInt();
    }
    int count(const QString& table)
    {
        return t.value(QStringLiteral("select count(*) from ") + table).toInt();
    }
    // Reads the invoice id from the session; the Suspend and Cancel tests expect 0 once no invoice
    // is open.
    qint64 invoice() { return t.session().CurrentInvoiceId; }

    // Lines 1..3 with line 2 voided, an offer applied twice, a tax, and the
    // tenders -C 5.00 then -V 2.00.
    void suspendableSale()
    {
        threeLines();
        sale->SelectRow(1);
        sale->Void();
        // Two rows for offer 7 at 0.25 each add up to the 0.50 that the -D7 row shows.
        t.exec(QStringLiteral("insert into invoiceoffer(invoiceid,offerid,description,reduction) "
                              "values(?,7,'Meal Deal',0.25),(?,7,'Meal Deal',0.25)"),
               {invoice(), invoice()});
        t.exec(QStringLiteral("insert into invoicetaxes(invoiceid,barcode,taxid,taxname,total) "
                              "values(?,'5000003',3,'VAT',0.8)"),
               {invoice()});
        // The engines' rows and totals as NET TOTAL leaves them, then the
        // tenders.
        Basket& basket = sale->basket();
        // The second argument is the total that the engines would set. The grid row and the
        // database rows above are written separately, so they must agree by hand.
        basket.setOffers({{QStringLiteral("-D7"), QStringLiteral("2XMeal Deal"), QStringLiteral("-0.50")}}, 0.5);
        basket.setTaxes({{QStringLiteral("-T3"), QStringLiteral("VAT"), QStringLiteral("0.80")}}, 0.8);
        basket.addCash(5);
        basket.addCoupon(2);
    }

    // Expected grid after a resume: the live lines, the offer and tax rows, and then the tenders.
    // Coupon comes before cash, the reverse of the order addCash and addCoupon added them, because
    // Suspend parks them in that order.
    void resumedGrid()
    {
        const QList<GridRow> expected{
            {"1", "Apple", "1.00"}, {"3", "Cheese", "4.00"},          {"-D7", "2XMeal Deal", "-0.50"},
            {"-T3", "VAT", "0.80"}, {"-V", "Coupon Payment", "2.00"}, {"-C", "Cash Payment", "5.00"},
        };
        QCOMPARE(sale->grid().rows(), expected);
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    // The reset and the product rows come before the Sale is built, so Load runs against the fresh
    // state.
    void init()
    {
        t.reset();
        pole.calls.clear();
        keypad = Keypad();
        addProducts();
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        sale->Load();
    }
    void cleanup() { sale.reset(); }

    void voidingLineOneThenLineTwo()
    {
        threeLines();
        sale->SelectRow(0);
        sale->Void();
        QCOMPARE(codes(), QStringList({"2", "3"}));
        // Nothing touched: Void takes the first row, now line 2.
        sale->Void();
        QCOMPARE(codes(), QStringList({"3"}));
        QCOMPARE(voids(), QStringLiteral("1,1,0"));
        QCOMPARE(stock(QStringLiteral("5000001")), 10);
        QCOMPARE(stock(QStringLiteral("5000002")), 10);
        QCOMPARE(stock(QStringLiteral("5000003")), 9);
        // The voided product's remaining units in tempitems drop from 1 to 0.
        QCOMPARE(t.value(QStringLiteral("select remain from tempitems where barcode='5000002'")).toInt(), 0);
        QCOMPARE(sale->snapshot().SubTotal, 4.0);
        QCOMPARE(sale->snapshot().NetTotal, 4.0);
        QCOMPARE(sale->display1(), QStringLiteral("VOID"));
        QCOMPARE(sale->display2(), QString());
        // The pole shows the voided amount, 2.00 for Bread, and then the new subtotal.
        QCOMPARE(pole.last(), QStringLiteral("two|Void|2.00|Sub Total|4.00"));
        QVERIFY(t.messages().all().isEmpty());
    }

    // Voiding the only line empties the grid but does not close the invoice.
    void voidingTheOnlyLine()
    {
        scan(QStringLiteral("5000002"));
        sale->Void();
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(sale->snapshot().SubTotal, 0.0);
        QCOMPARE(voids(), QStringLiteral("1"));
        QVERIFY(t.session().InvoiceOpen);
    }

    // Row 1 is the 3.50 department line. Voiding it leaves Apple and flags only the second sale
    // row. Total stock 29 is Apple's 9 plus 10 + 10, so the department line touched no stock.
    void voidingADepartmentLine()
    {
        scan(QStringLiteral("5000001"));
        department(2, 3.5);
        sale->SelectRow(1);
        sale->Void();
        QCOMPARE(codes(), QStringList({"1"}));
        QCOMPARE(voids(), QStringLiteral("0,1"));
        QCOMPARE(sale->snapshot().SubTotal, 1.0);
        QCOMPARE(t.value(QStringLiteral("select sum(stock) from item")).toInt(), 29);
        QCOMPARE(t.value(QStringLiteral("select remain from tempitems")).toInt(), 1);
    }

    // A product with a short code (a shelf PLU such as 4011) is no department
    // line: its voided units leave the basket, so no offer or tax counts them.
    void voidingAShortCodedItem()
    {
        t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,stock) "
                              "values('4011','Bananas','Grocery',0.2,1,1,10)"));
        scan(QStringLiteral("4011"));
        scan(QStringLiteral("4011"));
        sale->Void();
        QCOMPARE(codes(), QStringList({"2"}));
        QCOMPARE(t.value(QStringLiteral("select concat(total,'/',remain) from tempitems where barcode='4011'")).toString(),
                 QStringLiteral("1/1"));
        QCOMPARE(stock(QStringLiteral("4011")), 9);
    }

    // The three lines give a subtotal of 7; a discount of 1 and a card charge of 0.5 make the net
    // 7 - 1 + 0.5 = 6.5. Voiding Cheese (row 2) resets both the charge and the discount, so the
    // net falls to the bare subtotal of 3.
    void voidingALineDropsSurchargeAndDiscount()
    {
        threeLines();
        sale->basket().setCardCharge(0.5);
        sale->basket().setDiscount(1);
        QCOMPARE(sale->snapshot().NetTotal, 6.5);
        sale->SelectRow(2);
        sale->Void();
        // The discount's row goes with it: the grid shows no discount that is not counted.
        QCOMPARE(codes(), QStringList({"1", "2"}));
        QCOMPARE(sale->snapshot().CardCharge, 0.0);
        QCOMPARE(sale->snapshot().DiscountAmount, 0.0);
        QCOMPARE(sale->snapshot().NetTotal, 3.0);
    }

    void voidingOtherRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        // Money after the void, starting from cash 25, coupon 4, layaway 6,
        // card charge 0.5, discount 1 (net total 3.5), cash back waiting 10.
        QTest::addColumn<QList<double>>(
            "after"); // cash, coupon, layaway, net, discount, charge, waiting cash back

        // The net of 3.5 is the Cheese subtotal 4 - discount 1 + charge 0.5. The rows that are
        // refused expect all seven values unchanged.
        const QList<double> before{25, 4, 6, 3.5, 1, 0.5, 10};
        QTest::newRow("cash") << "-C" << "25.00" << QString() << QList<double>{0, 4, 6, 3.5, 1, 0.5, 10};
        QTest::newRow("coupon") << "-V" << "4.00" << QString() << QList<double>{25, 0, 6, 3.5, 1, 0.5, 10};
        QTest::newRow("layaway") << "-L" << "6.00" << QString() << QList<double>{25, 4, 0, 3.5, 1, 0.5, 10};
        // Voiding the discount gives 4 + 0.5 = 4.5; voiding the charge in the next row gives 4 - 1
        // = 3.
        QTest::newRow("discount") << "-S" << "1.00" << QString() << QList<double>{25, 4, 6, 4.5, 0, 0.5, 10};
        QTest::newRow("card charge") << "-R" << "0.50" << QString() << QList<double>{25, 4, 6, 3, 1, 0, 10};
        // The 10.00 cash back comes from setPendingCashback, so it is still waiting and can be
        // voided.
        QTest::newRow("waiting cash back")
            << "-Q" << "10.00" << QString() << QList<double>{25, 4, 6, 3.5, 1, 0.5, 0};
        // The 5.00 cash back row is appended to the grid directly, not through the basket, and
        // Void refuses it.
        QTest::newRow("paid cash back") << "-Q" << "5.00" << "This cash back already gone through" << before;
        QTest::newRow("tax") << "-T3" << "0.60" << "Invalid void operation" << before;
        QTest::newRow("offer") << "-D7" << "-0.40" << "Invalid void operation" << before;
        QTest::newRow("card") << "-B" << "3.00" << "Card payment cannot be cancelled" << before;
    }
    // The Cheese line is row 0, so every row under test lies below it. The loop matches on code
    // and amount, so the two -Q rows are told apart by amount.
    void voidingOtherRows()
    {
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QFETCH(QList<double>, after);
        scan(QStringLiteral("5000003"));
        Basket& basket = sale->basket();
        basket.addCash(25);
        basket.addCoupon(4);
        basket.setLayaway(6);
        basket.setDiscount(1);
        basket.setCardCharge(0.5);
        basket.setPendingCashback(10);
        // A cash back the card terminal already paid out keeps its row.
        sale->grid().append({QStringLiteral("-Q"), QStringLiteral("Cash Back"), QStringLiteral("5.00")});
        basket.setTaxes({{QStringLiteral("-T3"), QStringLiteral("VAT"), QStringLiteral("0.60")}}, 0.6);
        basket.setOffers({{QStringLiteral("-D7"), QStringLiteral("Offer"), QStringLiteral("-0.40")}}, 0.4);
        basket.addCard(3);
        sale->EnableTenderButtons();
        // count() puts its argument after "from", so a where clause can be passed with the table
        // name.
        const int salesBefore = count(QStringLiteral("sale where voidcancel=0"));
        QStringList expected = codes();
        int row = -1;
        for (int i = 0; i < sale->grid().size(); ++i)
            if (sale->grid().row(i).code == code && sale->grid().row(i).amount == amount)
                row = i;
        // If the loop found no match, row is still -1 and this check fails.
        QVERIFY(row > 0);
        if (refusal.isEmpty())
            expected.removeAt(row);

        sale->SelectRow(row);
        sale->Void();
        // An accepted void raises no error; a refused one raises exactly its message.
        QCOMPARE(t.messages().errors(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(codes(), expected);
        const SaleSnapshot s = sale->snapshot();
        const QList<double> got{s.CashPaid, s.CouponPaid, s.LayawayAmount, s.NetTotal, s.DiscountAmount, s.CardCharge,
                                s.TempCashback};
        QCOMPARE(got, after);
        // The subtotal stays 4 in every case, because none of these rows is an item line.
        QCOMPARE(s.SubTotal, 4.0);
        // No live sale row changes, whether the void is accepted or refused.
        QCOMPARE(count(QStringLiteral("sale where voidcancel=0")), salesBefore);
        // EnableTenderButtons turned the tender buttons on before the void; they are off
        // afterwards in every case.
        QVERIFY(!sale->tenderButtonsEnabled());
    }

    void voidWithNothingToVoid()
    {
        // With no line at all, Void reports "Invalid operation.".
        sale->Void();
        QCOMPARE(t.messages().errors(), QStringList{"Invalid operation."});
    }

    void failedVoidLeavesTheSaleAsItWas()
    {
        threeLines();
        // The trigger refuses every update to item, so putting the voided unit back in stock
        // fails.
        t.exec(QStringLiteral("create trigger refuse_stock before update on item for each row "
                              "signal sqlstate '45000' set message_text = 'refused'"));
        // The guard runs when the function returns, and QCOMPARE returns early on failure, so the
        // trigger is dropped either way.
        auto dropTrigger = qScopeGuard([&] { t.exec(QStringLiteral("drop trigger refuse_stock")); });
        sale->SelectRow(1);
        sale->Void();
        QCOMPARE(t.messages().errors(), QStringList{Sale::unexpectedError(5)});
        // None of the void's effects remain: the grid, the subtotal of 7, the voidcancel flags and
        // Bread's remaining unit are all unchanged, and the log holds the trigger's message.
        QCOMPARE(codes(), QStringList({"1", "2", "3"}));
        QCOMPARE(sale->snapshot().SubTotal, 7.0);
        QCOMPARE(voids(), QStringLiteral("0,0,0"));
        QCOMPARE(t.value(QStringLiteral("select remain from tempitems where barcode='5000002'")).toInt(), 1);
        QVERIFY(t.logText().contains(QStringLiteral("refused")));
    }

    void suspendAndResume()
    {
        suspendableSale();
        const qint64 id = invoice();
        sale->Suspend();
        QVERIFY(t.messages().all().isEmpty());
        QStringList parked;
        for (const Row& r :
             t.db().query(QStringLiteral("select col1, col3 from tempgrid where invoiceid=?"), {id}))
            parked << r.text(QStringLiteral("col1")) + QLatin1Char(' ') + r.text(QStringLiteral("col3"));
        QCOMPARE(parked, QStringList({"-V 2.00", "-C 5.00"}));
        QVERIFY(sale->grid().isEmpty());
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(invoice(), qint64(0));
        QCOMPARE(sale->snapshot().SuspendedInvoiceId, id);
        QCOMPARE(sale->snapshot().CashPaid, 0.0);
        QCOMPARE(sale->display1(), QStringLiteral("SUSPENDED"));
        QCOMPARE(pole.last(), QStringLiteral("one|Suspended|"));

        sale->Resume();
        resumedGrid();
        QCOMPARE(invoice(), id);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(sale->snapshot().SuspendedInvoiceId, qint64(0));
        QCOMPARE(sale->snapshot().LineCount, 3);
        QCOMPARE(sale->snapshot().SubTotal, 5.0);
        QCOMPARE(sale->snapshot().CashPaid, 5.0);
        QCOMPARE(sale->snapshot().CouponPaid, 2.0);
        QCOMPARE(sale->snapshot().OfferTotal, 0.5);
        QCOMPARE(count(QStringLiteral("tempgrid")), 0);
        QCOMPARE(sale->display1(), QStringLiteral("RESUMED"));
        QCOMPARE(pole.last(), QStringLiteral("two|Resumed||Sub Total|5.00"));
        QVERIFY(!sale->tenderButtonsEnabled());

        // The next line carries on after the last number used.
        scan(QStringLiteral("5000001"));
        // LineCount is 3, so the next scanned line is numbered 4, even though only two lines are
        // live.
        QCOMPARE(sale->grid().rows().last().code, QStringLiteral("4"));
    }

    // With the first Sale destroyed, a new session on a second connection must find and rebuild
    // the suspended sale from the database alone. Load finds the invoice and Resume restores six
    // grid rows, the tenders and the 0.8 tax, and removes the suspendedsale row.
    void resumedAfterARestart()
    {
        suspendableSale();
        const qint64 id = invoice();
        sale->Suspend();
        sale.reset();

        // A new run: its own session, connection and sale, nothing in memory.
        Session session;
        session.CurrentStaff = QStringLiteral("Tester");
        std::unique_ptr<Database> db = t.openSecondConnection(session);
        TillContext till{*db, t.messages(), session, t.clock(), t.log(), t.events()};
        Keypad laterKeypad;
        Sale later(till, pole, laterKeypad);
        later.Load();
        QCOMPARE(later.snapshot().SuspendedInvoiceId, id);
        later.Resume();
        QCOMPARE(session.CurrentInvoiceId, id);
        QVERIFY(session.InvoiceOpen);
        QCOMPARE(later.grid().size(), 6);
        QCOMPARE(later.grid().row(5), (GridRow{"-C", "Cash Payment", "5.00"}));
        QCOMPARE(later.snapshot().CashPaid, 5.0);
        QCOMPARE(later.snapshot().CouponPaid, 2.0);
        QCOMPARE(later.snapshot().SubTotal, 5.0);
        QCOMPARE(later.snapshot().TotalTax, 0.8);
        QCOMPARE(count(QStringLiteral("suspendedsale")), 0);
    }

    // Once another till has resumed the invoice, this Sale's Resume reports one error, keeps no
    // invoice open, shows nothing and clears its SuspendedInvoiceId.
    void aSaleIsResumedOnlyOnce()
    {
        suspendableSale();
        const qint64 id = invoice();
        sale->Suspend();

        // A second till on the same server picks it up first.
        Session session;
        std::unique_ptr<Database> db = t.openSecondConnection(session);
        TillContext till{*db, t.messages(), session, t.clock(), t.log(), t.events()};
        Keypad otherKeypad;
        Sale other(till, pole, otherKeypad);
        other.Load();
        other.Resume();
        QCOMPARE(session.CurrentInvoiceId, id);

        sale->Resume();
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(!t.session().InvoiceOpen);
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(sale->snapshot().SuspendedInvoiceId, qint64(0));
    }

    // The first Suspend parks an invoice holding Apple. The next scan opens a second invoice,
    // whose line is numbered 1 again. A second Suspend is then refused and that invoice stays
    // open.
    void secondSuspendIsRefused()
    {
        scan(QStringLiteral("5000001"));
        sale->Suspend();
        scan(QStringLiteral("5000002"));
        const qint64 second = invoice();
        sale->Suspend();
        QCOMPARE(t.messages().errors(),
                 QStringList{"Already an invoice suspended or current invoice not found"});
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(invoice(), second);
        QCOMPARE(codes(), QStringList({"1"}));
        // Resume waits until the new sale is finished.
        sale->Resume();
        QCOMPARE(invoice(), second);
    }

    void failedSuspendKeepsTheSaleOpen()
    {
        suspendableSale();
        const qint64 id = invoice();
        // The trigger refuses inserts into suspendedsale. The tender rows that had gone to
        // tempgrid are undone too, as the count of 0 at the end shows.
        t.exec(QStringLiteral("create trigger refuse_park before insert on suspendedsale for each row "
                              "signal sqlstate '45000' set message_text = 'refused'"));
        auto dropTrigger = qScopeGuard([&] { t.exec(QStringLiteral("drop trigger refuse_park")); });
        sale->Suspend();
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(sale->snapshot().SuspendedInvoiceId, qint64(0));
        QCOMPARE(invoice(), id);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(sale->grid().size(), 6);
        QCOMPARE(sale->snapshot().CashPaid, 5.0);
        QCOMPARE(count(QStringLiteral("tempgrid")), 0);
    }

    // With Apple voided, the live total is 2 + 4 = 6 and the cash paid is 5. Cancel asks for one
    // confirmation and hands the 5.00 back as change due. It marks every sale row 2, including the
    // one already voided, and puts each product back to 10. Apple came back at its void and the
    // others come back at the cancel, so nothing is counted twice.
    void cancelAfterCash()
    {
        threeLines();
        sale->SelectRow(0);
        sale->Void();
        sale->basket().addCash(5);
        const qint64 id = invoice();
        sale->Cancel();
        QCOMPARE(t.messages().confirms().size(), 1);
        QCOMPARE(sale->display1(), QStringLiteral("CHANGE DUE"));
        QCOMPARE(sale->display2(), QStringLiteral("5.00"));
        QCOMPARE(pole.last(), QStringLiteral("one|Change due|5.00"));
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {id}).first();
        QCOMPARE(inv.integer(QStringLiteral("cancel")), qint64(1));
        QCOMPARE(inv.number(QStringLiteral("cash")), 5.0);
        QCOMPARE(inv.number(QStringLiteral("changedue")), 5.0);
        QCOMPARE(inv.number(QStringLiteral("total")), 6.0);
        QCOMPARE(voids(), QStringLiteral("2,2,2"));
        for (const char* code : {"5000001", "5000002", "5000003"})
            QCOMPARE(stock(QString::fromLatin1(code)), 10);
        QCOMPARE(count(QStringLiteral("tempitems")), 0);
        QVERIFY(sale->grid().isEmpty());
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(invoice(), qint64(0));
        QCOMPARE(sale->snapshot().CashPaid, 0.0);
    }

    void cancelNotConfirmed()
    {
        scan(QStringLiteral("5000001"));
        // Answering No leaves the invoice open, with its line, its voidcancel flag and its stock
        // untouched.
        t.messages().answers.enqueue(Messages::No);
        sale->Cancel();
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(codes(), QStringList({"1"}));
        QCOMPARE(voids(), QStringLiteral("0"));
        QCOMPARE(stock(QStringLiteral("5000001")), 9);
    }

    // The customer's credit starts at 40. A cancelled layaway of 4 leaves it at 40, and the change
    // due is 0.00 because no cash was paid.
    void cancelledLayawayStaysOffTheAccount()
    {
        t.exec(QStringLiteral("insert into customer(customerid,credit,creditlimit) values(7,40,100)"));
        scan(QStringLiteral("5000003"));
        sale->SetCustomer(7);
        sale->basket().setLayaway(4);
        sale->Cancel();
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=7")).toDouble(), 40.0);
        QCOMPARE(sale->display2(), QStringLiteral("0.00"));
    }

    void failedCancelKeepsTheSaleOpen()
    {
        threeLines();
        const qint64 id = invoice();
        // The last step, the invoice's totals, fails: everything before it
        // must come undone.
        t.exec(QStringLiteral("create trigger refuse_cancel before update on invoice for each row "
                              "if new.endtime is not null then "
                              "signal sqlstate '45000' set message_text = 'refused'; end if"));
        auto dropTrigger = qScopeGuard([&] { t.exec(QStringLiteral("drop trigger refuse_cancel")); });
        sale->Cancel();
        QCOMPARE(t.messages().errors(), QStringList{Sale::unexpectedError(3)});
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(invoice(), id);
        QCOMPARE(sale->grid().size(), 3);
        QCOMPARE(voids(), QStringLiteral("0,0,0"));
        QCOMPARE(stock(QStringLiteral("5000001")), 9);
        QCOMPARE(t.value(QStringLiteral("select cancel from invoice")).toInt(), 0);
        QCOMPARE(count(QStringLiteral("tempitems")), 3);
    }

    // The statement count before and after NoSale is the same, which shows that NoSale runs no
    // SQL.
    void noSaleChangesOnlyTheLabels()
    {
        scan(QStringLiteral("5000001"));
        const QList<GridRow> grid = sale->grid().rows();
        const int statements = int(t.db().statementCount());
        sale->NoSale();
        QCOMPARE(sale->display1(), QStringLiteral("NO SALE"));
        QCOMPARE(sale->display2(), QString());
        QCOMPARE(sale->grid().rows(), grid);
        QCOMPARE(sale->snapshot().SubTotal, 1.0);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(int(t.db().statementCount()), statements);
    }

    void receiptOfTheLastSale()
    {
        RecordingPrinter printer(40);
        Receipts receipts(t.till(), printer);
        // Only the receipts device is passed.
        sale->setTenderDevices(nullptr, &receipts, nullptr);
        scan(QStringLiteral("5000003"));
        // While the sale is still open, Receipt prints nothing.
        sale->Receipt();
        QVERIFY(printer.documents.isEmpty());

        sale->NetTotalKey();
        SaleFixture::typeAmount(*sale, 5);
        // Paying 5 in cash against the 4.00 total completes the sale and closes the invoice, so
        // Receipt then prints that sale.
        sale->CashKey();
        QVERIFY(!t.session().InvoiceOpen);
        sale->Receipt();
        QCOMPARE(printer.documents.size(), 1);
        QVERIFY(printer.documents.first().texts().join(QLatin1Char('\n')).contains(QStringLiteral("Cheese")));
    }

    // While a sale is open, Home raises an error and does not emit mainMenuRequested. After
    // Suspend no invoice is open, and Home emits it once.
    void homeOnlyWithoutAnOpenSale()
    {
        QSignalSpy home(sale.get(), &Sale::mainMenuRequested);
        scan(QStringLiteral("5000001"));
        sale->Home();
        QCOMPARE(t.messages().errors(), QStringList{"Please finish or suspend current transaction"});
        QCOMPARE(home.count(), 0);
        sale->Suspend();
        sale->Home();
        QCOMPARE(home.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLineOps)
#include "test_lineops.moc"
