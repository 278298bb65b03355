/*
 * Tests CheckVoidItem, VoidCancelStore and SuspendStore directly against the test database,
 * without a Sale. seedSale and seedLines write fixed invoices, the store methods run on them, and
 * the tests query sale, item, tempitems, invoiceoffer, invoicetaxes, tempgrid and suspendedsale to
 * see the result. Failures are forced with a trigger or a row that already exists; the tests
 * expect a DbError and no leftover writes.
 */
#include "core/database.h"
#include "sales/suspendstore.h"
#include "sales/voidcancelstore.h"
#include "sales/voidrowkind.h"
#include "testdatabase.h"

#include <QTest>

// Registers VoidRowKind so that it can be a QTest data column.
Q_DECLARE_METATYPE(VoidRowKind)

/// The database side of the line operations: row classification for Void,
/// voiding a line, cancelling a sale, and parking a sale (what Suspend
/// writes, what Resume rebuilds); each is all or nothing.
class TestLineOpsStores : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_lineopsstores")};

    // Invoice 1: three lines (line 2 voided, line 3 two units), offer 7
    // applied twice and offer 9 once, two taxes.
    void seedSale()
    {
        t.exec(QStringLiteral("insert into invoice(invoiceid,date) values(1,'2012-05-09')"));
        const QString sale = QStringLiteral(
            "insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,voidcancel) "
            "values(1,?,?,?,?,?,?,?)");
        t.exec(sale, {"5000001", "Grocery", "Milk", 0.8, 1, 0.8, 0});
        t.exec(sale, {"5000002", "Grocery", "Bread", 1.1, 1, 1.1, 1});
        t.exec(sale, {"0", "Tobacco", "Tobacco", 2.5, 2, 5.0, 0});
        const QString offer =
            QStringLiteral("insert into invoiceoffer(invoiceid,offerid,description,actualamount,reduction) "
                           "values(1,?,?,?,?)");
        // Offer 7 twice at 0.4 gives the resumed -D7 row of -0.80. Offer 9 once gives -0.10.
        t.exec(offer, {7, "Meal Deal", 3.0, 0.4});
        t.exec(offer, {7, "Meal Deal", 3.0, 0.4});
        t.exec(offer, {9, "Two Milks", 1.6, 0.1});
        const QString tax =
            QStringLiteral("insert into invoicetaxes(invoiceid,barcode,taxid,taxname,total,units) "
                           "values(1,?,?,?,?,1)");
        // VAT is 0.16 + 0.5 = 0.66 and Duty is 1.194, which a resume shows as 1.19.
        t.exec(tax, {"5000001", 3, "VAT", 0.16});
        t.exec(tax, {"0", 3, "VAT", 0.5});
        t.exec(tax, {"0", 2, "Duty", 1.194});
    }

    // The grid as the screen held it at Suspend. Its -D7 amount "-0.8" and its lack of a -D9 row
    // differ from the resumed grid, which shows that Resume rebuilds offer and tax rows from the
    // tables, not from this grid.
    QList<GridRow> screenGrid() const
    {
        return {{"1", "Milk", "0.80"},           {"3", "2 X Tobacco", "5.00"}, {"-D7", "2XMeal Deal", "-0.8"},
                {"-C", "Cash Payment", "5.00"},  {"-T3", "VAT", "0.66"},       {"-S", "Discount", "0.50"},
                {"-V", "Coupon Payment", "2.00"}};
    }

    // Every field is set to a different non-zero value, so the round-trip comparison fails if any
    // one is lost or swapped.
    static SuspendedMoney someMoney()
    {
        SuspendedMoney m;
        m.totals.SubTotal = 5.8;
        m.totals.NetTotal = 5.3;
        m.totals.DiscountAmount = 0.5;
        m.totals.CashPaid = 5;
        m.totals.CouponPaid = 2;
        m.totals.Card = 1.25;
        m.totals.LayawayAmount = 3;
        m.totals.CardCharge = 0.25;
        m.totals.Cashback = 10;
        m.TempCashback = 20;
        m.totals.OfferTotal = 0.9;
        m.totals.TotalTax = 1.854;
        m.SaleCustomerId = 7;
        m.CustomerCredit = 40;
        m.CustomerCreditLimit = 50;
        return m;
    }

    int count(const QString& table)
    {
        return t.value(QStringLiteral("select count(*) from ") + table).toInt();
    }

    // Invoice 2: three scanned lines of products A, B, C (stock 10 each,
    // B sold twice), a department line and an unrelated invoice 3.
    void seedLines()
    {
        // Invoice 3 holds its own A line and tempitems row, so the tests can check that working on
        // invoice 2 leaves it alone.
        t.exec(QStringLiteral("insert into invoice(invoiceid,date) values(2,'2012-05-09'),(3,'2012-05-09')"));
        const QString item = QStringLiteral("insert into item(barcode,description,stock) values(?,?,10)");
        for (const char* code : {"50000A", "50000B", "50000C"})
            t.exec(item, {code, code});
        const QString sale =
            QStringLiteral("insert into sale(invoiceid,barcode,description,units,totalamount,voidcancel) "
                           "values(?,?,?,?,?,0)");
        t.exec(sale, {2, "50000A", "A", 1, 1.0});
        t.exec(sale, {2, "50000B", "B", 2, 4.0});
        t.exec(sale, {2, "50000C", "C", 1, 3.0});
        t.exec(sale, {2, "0", "Grocery", 1, 2.5});
        t.exec(sale, {3, "50000A", "A", 1, 1.0});
        // tempitems is filled by position with no column list. B has 2 and 2, matching its two
        // units.
        const QString temp = QStringLiteral("insert into tempitems values(?,?,?,?)");
        t.exec(temp, {2, "50000A", 1, 1});
        t.exec(temp, {2, "50000B", 2, 2});
        t.exec(temp, {2, "50000C", 1, 1});
        t.exec(temp, {3, "50000A", 1, 1});
    }

    QString voids(qint64 invoice)
    {
        QStringList out;
        for (const Row& r : t.db().query(
                 QStringLiteral("select voidcancel from sale where invoiceid=? order by saleid"), {invoice}))
            out << r.text("voidcancel");
        return out.join(QLatin1Char(','));
    }
    int stock(const char* code)
    {
        return t.value(QStringLiteral("select stock from item where barcode=?"), {code}).toInt();
    }
    int remain(qint64 invoice, const char* code)
    {
        return t
            .value(QStringLiteral("select remain from tempitems where invoiceid=? and barcode=?"),
                   {invoice, code})
            .toInt();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init() { t.reset(); }

    void checkVoidItem_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<VoidRowKind>("kind");
        // The codes without a dash, including the empty one, and "-c" in lower case are all
        // ordinary lines. "-X" is nothing, and "7-T2" shows that the marker need not start the
        // code.
        QTest::newRow("line") << "12" << VoidRowKind::Line;
        QTest::newRow("empty") << "" << VoidRowKind::Line;
        QTest::newRow("dash then lower case") << "-c" << VoidRowKind::Line;
        QTest::newRow("tax") << "-T3" << VoidRowKind::Tax;
        QTest::newRow("offer") << "-D17" << VoidRowKind::Offer;
        QTest::newRow("cash") << "-C" << VoidRowKind::Cash;
        QTest::newRow("coupon") << "-V" << VoidRowKind::Coupon;
        QTest::newRow("card") << "-B" << VoidRowKind::CardPayment;
        QTest::newRow("layaway") << "-L" << VoidRowKind::Layaway;
        QTest::newRow("cash back") << "-Q" << VoidRowKind::Cashback;
        QTest::newRow("card charge") << "-R" << VoidRowKind::CardCharge;
        QTest::newRow("discount") << "-S" << VoidRowKind::Discount;
        QTest::newRow("unknown letter") << "-X" << VoidRowKind::None;
        QTest::newRow("marker inside the code") << "7-T2" << VoidRowKind::Tax;
    }
    void checkVoidItem()
    {
        QFETCH(QString, code);
        QFETCH(VoidRowKind, kind);
        QCOMPARE(CheckVoidItem(code), kind);
    }

    void voidingTheFirstLiveLineTwice()
    {
        seedLines();
        VoidCancelStore store(t.db());
        QCOMPARE(store.VoidLine(2, 1).barcode, QStringLiteral("50000A"));
        // Line 1 is gone, so the first live row is now line 2's.
        const VoidedLine second = store.VoidLine(2, 1);
        QCOMPARE(second.barcode, QStringLiteral("50000B"));
        QCOMPARE(second.units, 2);
        QCOMPARE(voids(2), QStringLiteral("1,1,0,0"));
        QCOMPARE(stock("50000A"), 11);
        QCOMPARE(stock("50000B"), 12);
        QCOMPARE(stock("50000C"), 10);
        QCOMPARE(remain(2, "50000B"), 0);
        QCOMPARE(t.value(QStringLiteral("select total from tempitems where invoiceid=2 and barcode='50000B'"))
                     .toInt(),
                 0);
        QCOMPARE(remain(3, "50000A"), 1);
        QCOMPARE(voids(3), QStringLiteral("0"));
    }

    // Position 4 is the department line with barcode "0". Total stock stays 30, and the remain
    // values of invoice 2 still add up to 1 + 2 + 1 = 4.
    void voidingADepartmentLineTouchesNoStock()
    {
        seedLines();
        const VoidedLine line = VoidCancelStore(t.db()).VoidLine(2, 4);
        QCOMPARE(line.barcode, QStringLiteral("0"));
        QCOMPARE(voids(2), QStringLiteral("0,0,0,1"));
        QCOMPARE(t.value(QStringLiteral("select sum(stock) from item")).toInt(), 30);
        QCOMPARE(t.value(QStringLiteral("select sum(remain) from tempitems where invoiceid=2")).toInt(), 4);
    }

    void failedVoidChangesNothing_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("stockRefused");
        // Invoice 2 has four lines, so position 5 does not exist and must throw like a refused
        // stock update.
        QTest::newRow("no such line") << 5 << false;
        QTest::newRow("stock update refused") << 2 << true;
    }
    void failedVoidChangesNothing()
    {
        QFETCH(int, position);
        QFETCH(bool, stockRefused);
        seedLines();
        if (stockRefused)
            t.exec(QStringLiteral("create trigger refuse_stock before update on item for each row "
                                  "signal sqlstate '45000' set message_text = 'refused'"));
        auto dropTrigger = qScopeGuard([&] {
            if (stockRefused)
                t.exec(QStringLiteral("drop trigger refuse_stock"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, VoidCancelStore(t.db()).VoidLine(2, position));
        QCOMPARE(voids(2), QStringLiteral("0,0,0,0"));
        QCOMPARE(remain(2, "50000B"), 2);
        QCOMPARE(stock("50000B"), 10);
    }

    // Cancelling flags all four rows 2, including the line voided just before. It adds back only
    // the units still live, so A stays 11 while B goes to 12 and C to 11. It deletes invoice 2's
    // offer, tax and tempitems rows and the item rows of its offer. Invoice 3 keeps its one row in
    // each of those tables, which gives the total of 3.
    void cancelPutsLiveStockBackAndClearsTheInvoice()
    {
        seedLines();
        t.exec(QStringLiteral(
            "insert into invoiceoffer(invoiceofferid,invoiceid,offerid) values(1,2,7),(2,3,7)"));
        t.exec(QStringLiteral(
            "insert into invoiceofferitems(invoiceofferid,barcode) values(1,'50000B'),(2,'50000A')"));
        t.exec(QStringLiteral("insert into invoicetaxes(invoiceid,taxid,total) values(2,1,0.2),(3,1,0.2)"));
        VoidCancelStore store(t.db());
        store.VoidLine(2, 1);

        store.CancelInvoice(2);
        QCOMPARE(voids(2), QStringLiteral("2,2,2,2"));
        QCOMPARE(t.value(QStringLiteral("select cancel from invoice where invoiceid=2")).toInt(), 1);
        // Line A came back with its void; B and C come back now, once each.
        QCOMPARE(stock("50000A"), 11);
        QCOMPARE(stock("50000B"), 12);
        QCOMPARE(stock("50000C"), 11);
        for (const char* table : {"invoiceoffer", "invoicetaxes", "tempitems"})
            QCOMPARE(
                t.value(QStringLiteral("select count(*) from %1 where invoiceid=2").arg(QLatin1String(table)))
                    .toInt(),
                0);
        QCOMPARE(count("invoiceofferitems"), 1);
        // The other invoice is untouched.
        QCOMPARE(t.value(QStringLiteral("select cancel from invoice where invoiceid=3")).toInt(), 0);
        QCOMPARE(voids(3), QStringLiteral("0"));
        QCOMPARE(count("invoiceoffer") + count("invoicetaxes") + count("tempitems"), 3);
    }

    void failedCancelChangesNothing()
    {
        seedLines();
        // The trigger refuses every update to invoice, and the earlier stock and tempitems changes
        // are undone with it.
        t.exec(QStringLiteral("create trigger refuse_cancel before update on invoice for each row "
                              "signal sqlstate '45000' set message_text = 'refused'"));
        auto dropTrigger = qScopeGuard([&] { t.exec(QStringLiteral("drop trigger refuse_cancel")); });
        QVERIFY_THROWS_EXCEPTION(DbError, VoidCancelStore(t.db()).CancelInvoice(2));
        QCOMPARE(voids(2), QStringLiteral("0,0,0,0"));
        QCOMPARE(stock("50000B"), 10);
        QCOMPARE(count("tempitems"), 4);
    }

    // Of the screen rows, only -C, -S and -V are parked, in the reverse of screen order. The item,
    // offer and tax rows are not stored.
    void suspendParksTenderRowsLastFirst()
    {
        seedSale();
        SuspendStore(t.till()).Suspend(1, screenGrid(), someMoney());
        const Rows rows = t.db().query(QStringLiteral("select * from tempgrid where invoiceid=1"));
        QStringList got;
        for (const Row& r : rows)
            got << r.text("col1") + "|" + r.text("col2") + "|" + r.text("col3");
        QCOMPARE(got, QStringList({"-V|Coupon Payment|2.00", "-S|Discount|0.50", "-C|Cash Payment|5.00"}));
        QCOMPARE(count("suspendedsale"), 1);
    }

    void resumeRebuildsTheSale()
    {
        seedSale();
        SuspendStore(t.till()).Suspend(1, screenGrid(), someMoney());

        const ResumedSale back = SuspendStore(t.till()).Resume(1);
        const QList<GridRow> expected = {
            {"1", "Milk", "0.80"},
            {"3", "2 X Tobacco", "5.00"},
            {"-D7", "2XMeal Deal", "-0.80"},
            {"-D9", "Two Milks", "-0.10"},
            {"-T2", "Duty", "1.19"},
            {"-T3", "VAT", "0.66"},
            {"-V", "Coupon Payment", "2.00"},
            {"-S", "Discount", "0.50"},
            {"-C", "Cash Payment", "5.00"},
        };
        QCOMPARE(back.rows, expected);
        QCOMPARE(back.lineCount, 3);
        QCOMPARE(back.money, someMoney());
        QCOMPARE(count("tempgrid"), 0);
        QCOMPARE(count("suspendedsale"), 0);
    }

    // A second connection with its own session finds invoice 1 by till name. After Resume nothing
    // is found and the result is 0.
    void suspendedSaleIsFoundByALaterRun()
    {
        seedSale();
        SuspendStore(t.till()).Suspend(1, screenGrid(), someMoney());

        // A fresh run: its own connection and nothing kept in memory.
        Session later;
        std::unique_ptr<Database> db = t.openSecondConnection(later);
        TillContext till{*db, t.messages(), later, t.clock(), t.log(), t.events()};
        SuspendStore store(till);
        QCOMPARE(store.FindSuspendedInvoice(later.TillName), qint64(1));
        QCOMPARE(store.Resume(1).money, someMoney());
        QCOMPARE(store.FindSuspendedInvoice(later.TillName), qint64(0));
    }

    void failedSuspendWritesNothing()
    {
        seedSale();
        // The suspendedsale row that already exists makes Suspend throw. It leaves no tempgrid
        // rows and no open transaction behind.
        t.exec(QStringLiteral("insert into suspendedsale(invoiceid) values(1)"));
        QVERIFY_THROWS_EXCEPTION(DbError, SuspendStore(t.till()).Suspend(1, screenGrid(), someMoney()));
        QCOMPARE(count("tempgrid"), 0);
        QVERIFY(!t.db().inTransaction());
    }

    void failedResumeKeepsTheSaleParked()
    {
        seedSale();
        SuspendStore(t.till()).Suspend(1, screenGrid(), someMoney());
        // The trigger refuses the delete from suspendedsale, so Resume throws and all three parked
        // rows and the suspendedsale row remain.
        t.exec(QStringLiteral("create trigger refuse_unpark before delete on suspendedsale for each row "
                              "signal sqlstate '45000' set message_text = 'refused'"));
        auto dropTrigger = qScopeGuard([&] { t.exec(QStringLiteral("drop trigger refuse_unpark")); });

        QVERIFY_THROWS_EXCEPTION(DbError, SuspendStore(t.till()).Resume(1));
        QCOMPARE(count("tempgrid"), 3);
        QCOMPARE(count("suspendedsale"), 1);
    }
};

QTEST_GUILESS_MAIN(TestLineOpsStores)
#include "test_lineopsstores.moc"
