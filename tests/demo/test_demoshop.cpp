/*
 * Tests that loading the demo shop into the test database fills in products, taxes, offers, staff
 * and past sales, that it refuses a shop already holding data, and that any failed statement rolls
 * the whole load back. Before each test, init resets the database, clears the statement hook,
 * signs in as Administrator and fixes the clock at 09:00. The load helper builds a DemoShop with
 * minimum password strength and two past days of six sales each. The last test rings up three meal
 * deal products through a Sale with recording devices, to show the loaded goods sell.
 */
#include "core/database.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/staffpassword.h"
#include "demo/democatalogue.h"
#include "demo/demoshop.h"
#include "recordingdevices.h"
#include "sales/sale.h"
#include "testdatabase.h"

#include <QTest>

namespace {
// An EAN-13 code's check, worked out here from the standard's weights
// rather than by the loader's own routine.
bool validEan13(const QString& code)
{
    // Any length but 13 fails before the loop, so the indexing below stays in range.
    if (code.size() != 13)
        return false;
    int sum = 0;
    // Weights alternate 1 and 3 from the first digit, so the check digit in the last place has
    // weight 1. For example, 4006381333931 sums to 90 and passes.
    for (int i = 0; i < 13; ++i) {
        // A non-digit rejects the code at once, so digitValue is only ever asked about digits.
        if (!code.at(i).isDigit())
            return false;
        sum += code.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    // A valid code's weighted sum is a whole multiple of ten.
    return sum % 10 == 0;
}
} // namespace

/// The demo shop against the test database: what it loads, that it loads
/// only into an empty shop and as one unit of work, and that its goods sell.
class TestDemoShop : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("demo_shop")};

    // A new DemoShop is built on each call, so a second call in the same test makes a full fresh
    // attempt. Two past days at six sales a day should give the 12 past sales checked later.
    DemoShop::Result load()
    {
        DemoShop shop(t.till());
        shop.strength = StaffPassword::Strength::Minimum;
        shop.pastDays = 2;
        shop.salesPerDay = 6;
        return shop.Load();
    }
    // Returns the first column of the first row as an int, so it also serves for single-value
    // queries that are not counts.
    int count(const QString& sql) { return t.value(sql).toInt(); }

private slots:
    // The whole test case depends on REQUIRE_DB passing for the test database.
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        // The hook is cleared after the reset, so a throwing hook set by an earlier test cannot
        // fire on this test's statements.
        t.reset();
        t.db().beforeStatement = nullptr;
        t.session().CurrentStaff = QStringLiteral("Administrator");
        // With the clock at 09:00, the two past trading days fall before today. The invoice date
        // checks below rely on this.
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    }
    // Also clears the hook when a failing QVERIFY ends a test before it clears the hook itself.
    void cleanup() { t.db().beforeStatement = nullptr; }

    void loadsIntoAnEmptyShop()
    {
        const DemoShop::Result r = load();
        QVERIFY2(r.loaded, qPrintable(r.error));
        QVERIFY(t.messages().errors().isEmpty());
        // Ringing up the past sales leaves the session as it was: same staff, no open invoice.
        QCOMPARE(t.session().CurrentStaff, QStringLiteral("Administrator"));
        QVERIFY(!t.session().InvoiceOpen);

        // Products: every barcode a valid EAN-13 of the in-store range, each
        // once, priced above its unit cost, in a department of the till.
        const int products = count(QStringLiteral("select count(*) from item"));
        QVERIFY2(products >= 180 && products <= 250, qPrintable(QString::number(products)));
        QCOMPARE(r.products, products);
        const Rows items = t.db().query(QStringLiteral("select barcode,category from item"));
        QSet<QString> departments;
        for (const Row& item : items) {
            const QString barcode = item.text(QStringLiteral("barcode"));
            // Every barcode must pass the check above and start with 2.
            QVERIFY2(validEan13(barcode) && barcode.startsWith(QLatin1Char('2')), qPrintable(barcode));
            departments.insert(item.text(QStringLiteral("category")));
        }
        QVERIFY(departments.size() >= 12);
        // Only one department, the first the set yields, is checked against the till's default
        // names.
        QVERIFY(Sale::defaultDepartmentNames().contains(*departments.cbegin()));
        // The distinct count equals the row count, so no barcode appears twice.
        QCOMPARE(count(QStringLiteral("select count(distinct barcode) from item")), products);
        // The unit price is compared with the cost of one pack unit. For example, a cost of 6.00
        // for a pack of 12 gives 0.50, so the unit price must be above 0.50.
        QCOMPARE(count(QStringLiteral("select count(*) from item where unitprice <= costprice/packunits "
                                      "or profitmargin <= 0")),
                 0);
        // VAT on the wine, none on the milk.
        QCOMPARE(count(QStringLiteral("select count(*) from itemtax x join item i on i.itemcode=x.itemid "
                                      "where i.category='Alcohol' and x.description='VAT 20%' and x.value=0.2")),
                 count(QStringLiteral("select count(*) from item where category='Alcohol'")));
        // Dairy products must have no itemtax rows at all.
        QCOMPARE(count(QStringLiteral("select count(*) from itemtax x join item i on i.itemcode=x.itemid "
                                      "where i.category='Dairy Product'")),
                 0);

        // Offers: three switched on, the meal deal of three filled groups.
        QCOMPARE(count(QStringLiteral("select count(*) from offer where activate='Yes'")), 3);
        // The count helper reads the offer's groups column itself here.
        QCOMPARE(count(QStringLiteral("select groups from offer where name='Meal Deal'")), 3);
        // Counts only the groups that have at least one offer item and a positive units value.
        QCOMPARE(count(QStringLiteral("select count(distinct g.groupno) from offergroup g join offeritem i on "
                                      "i.offerid=g.offerid and i.groupno=g.groupno join offer o on "
                                      "o.offerid=g.offerid where o.name='Meal Deal' and g.units>0")),
                 3);
        // The left join finds offer items whose barcode matches no product, or that are switched
        // off. There must be none.
        QCOMPARE(count(QStringLiteral("select count(*) from offeritem o left join item i on i.barcode=o.barcode "
                                      "where i.itemcode is null or o.activate<>'Yes'")),
                 0);

        // Staff: passwords stored only as hashes that the login accepts.
        QCOMPARE(r.staff.size(), 2);
        QVERIFY(r.staff[0].password != r.staff[1].password);
        for (const DemoShop::StaffLogin& s : r.staff) {
            const QString stored =
                t.value(QStringLiteral("select password from staff where username=?"), {s.userName}).toString();
            QVERIFY(s.password.size() >= 10);
            // The stored value must not contain the plain password, yet Verify must accept it.
            QVERIFY(!stored.contains(s.password));
            QVERIFY(StaffPassword::Verify(stored, s.password));
        }
        QCOMPARE(t.value(QStringLiteral("select value from sysdatatext where property='businessname'")).toString(),
                 QStringLiteral("Corner Stores (demo)"));

        // Past trading: the sales as the till writes them, before today,
        // and the stock they took.
        QCOMPARE(r.pastSales, 12);
        // All 12 sales fall on the two days before today. Each has a positive net total, cash
        // covering it and an end time, as a completed till sale has.
        QCOMPARE(count(QStringLiteral("select count(*) from invoice where date between '2026-12-11' and '2026-12-12' "
                                      "and nettotal>0 and cash>=nettotal and endtime is not null")),
                 12);
        QCOMPARE(count(QStringLiteral("select count(*) from invoice")), 12);
        // tempitems empty means no sale was left half rung up.
        QCOMPARE(count(QStringLiteral("select count(*) from tempitems")), 0);
        QVERIFY(count(QStringLiteral("select count(*) from invoiceoffer where description='Meal Deal' "
                                     "and reduction>0")) >= 3);
        QVERIFY(count(QStringLiteral("select count(*) from invoicetaxes")) > 0);
        int stockTaken = 0;
        for (const DemoCatalogue::Product& p : DemoCatalogue::products())
            stockTaken += p.stock + 60 - t.value(QStringLiteral("select stock from item where barcode=?"), {p.barcode}).toInt();
        QCOMPARE(stockTaken, count(QStringLiteral("select sum(units) from sale")));
    }

    void refusedOnAShopWithData_data()
    {
        QTest::addColumn<QString>("data");
        // An empty statement means the demo itself is loaded first as the data.
        QTest::newRow("demo loaded before") << QString();
        QTest::newRow("a product") << QStringLiteral("insert into item(barcode,description) values('1','Tea')");
        QTest::newRow("a sale") << QStringLiteral("insert into invoice(date) values('2026-12-1')");
    }
    void refusedOnAShopWithData()
    {
        QFETCH(QString, data);
        if (data.isEmpty())
            QVERIFY(load().loaded);
        else
            t.exec(data);
        // Row total across the four main tables. The refused load must leave it unchanged.
        const int before = count(QStringLiteral("select (select count(*) from item)+(select count(*) from staff)+"
                                                "(select count(*) from offer)+(select count(*) from invoice)"));
        const DemoShop::Result again = load();
        QVERIFY(!again.loaded);
        // The refusal reports the DemoShop's own not-empty text.
        QCOMPARE(again.error, DemoShop::notEmptyText());
        QVERIFY(again.staff.isEmpty());
        QCOMPARE(count(QStringLiteral("select (select count(*) from item)+(select count(*) from staff)+"
                                      "(select count(*) from offer)+(select count(*) from invoice)")),
                 before);
    }

    void aFailureLeavesTheShopEmpty_data()
    {
        // Each row names a statement prefix, which occurrence of it fails, and text the error must
        // contain.
        QTest::addColumn<QString>("statement"); // fails the nth time it is sent
        QTest::addColumn<int>("nth");
        QTest::addColumn<QString>("why"); // in the message
        QTest::newRow("staff permissions") << QStringLiteral("insert into staffpermission") << 1
                                           << "refused by the test";
        // The ninth insert into sale throws, partway through the past sales.
        QTest::newRow("a past sale's line, caught by the sale")
            << QStringLiteral("insert into sale") << 9 << "A past sale could not be rung up: Unexpected error";
        QTest::newRow("a past sale's taxes, caught by the engine")
            << QStringLiteral("insert into invoicetaxes") << 2 << "A past sale could not be rung up";
    }
    void aFailureLeavesTheShopEmpty()
    {
        QFETCH(QString, statement);
        QFETCH(int, nth);
        QFETCH(QString, why);
        int seen = 0;
        // The hook sees each statement before it runs. It counts those that start with the prefix,
        // ignoring case, and throws DbError on the nth. seen is captured by reference, so the hook
        // must be cleared before seen goes out of scope.
        t.db().beforeStatement = [&](const QString& sql) {
            if (sql.startsWith(statement, Qt::CaseInsensitive) && ++seen == nth)
                throw DbError(QStringLiteral("Test"), QStringLiteral("refused by the test"));
        };
        const DemoShop::Result r = load();
        // Cleared before the checks below, whose own queries would otherwise pass through the
        // hook.
        t.db().beforeStatement = nullptr;
        QVERIFY(!r.loaded);
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
        QVERIFY(r.staff.isEmpty());
        // Every table the load writes must be empty, showing the load was undone as one unit.
        for (const char* table : {"item", "itemtax", "tax", "offer", "offergroup", "offeritem", "staff",
                                  "staffpermission", "sysdatatext", "invoice", "sale", "tempitems", "invoiceoffer"})
            QCOMPARE(count(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)), 0);
        QVERIFY(!t.session().InvoiceOpen);
        // Nothing of it is left behind: the shop can load it now.
        QVERIFY(load().loaded);
    }

    void threeDemoProductsSellWithTheMealDeal()
    {
        QVERIFY(load().loaded);
        // Starts all null. The loop keeps the first catalogue product for each meal deal group 1
        // to 3.
        const DemoCatalogue::Product* part[3] = {};
        for (const DemoCatalogue::Product& p : DemoCatalogue::products())
            if (p.mealDealGroup > 0 && !part[p.mealDealGroup - 1])
                part[p.mealDealGroup - 1] = &p;
        QVERIFY(part[0] && part[1] && part[2]);

        RecordingPoleDisplay pole;
        RecordingCashDrawer drawer;
        Keypad keypad;
        // Today at 12:30, signed in as one of the demo staff.
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(12, 30)));
        t.session().CurrentStaff = QStringLiteral("Tom Reed");
        Sale sale(t.till(), pole, keypad);
        // Only the cash drawer is given; the other tender devices are null.
        sale.setTenderDevices(&drawer, nullptr, nullptr);
        sale.Load();
        for (const DemoCatalogue::Product* p : part) {
            // The barcode is keyed one character at a time, and LineFeed ends the entry.
            for (QChar c : p->barcode)
                sale.ProcessBarcode(c.unicode());
            sale.ProcessBarcode(Sale::LineFeed);
        }
        QCOMPARE(sale.snapshot().LineCount, 3);
        sale.NetTotalKey();
        // Sandwich 2.75 for 2.00, cola 1.25 for 0.75, crisps 0.70 for 0.50;
        // VAT on the drink and the crisps at their meal deal prices.
        QCOMPARE(sale.snapshot().OfferTotal, 1.45);
        QCOMPARE(Fmt::Money(sale.snapshot().TotalTax), QStringLiteral("0.25"));
        // Lines total 2.75+1.25+0.70 = 4.70. Less the 1.45 offer that is 3.25, plus 0.25 VAT (20%
        // of 0.75+0.50) makes 3.50.
        QCOMPARE(sale.snapshot().amountToPay(), 3.50);
        // Digits 5, 0, 0 are keyed as the tendered amount before the cash key.
        for (int digit : {5, 0, 0})
            sale.DigitKey(digit);
        sale.CashKey();
        QVERIFY(!t.session().InvoiceOpen);
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('\n'))));
        // The completed cash sale opens the drawer exactly once.
        QCOMPARE(drawer.opened, 1);
        const Row invoice = t.db()
                                .query(QStringLiteral("select nettotal,cash,changedue,staff from invoice where "
                                                      "date='2026-12-13'"))
                                .value(0);
        QCOMPARE(invoice.text(QStringLiteral("staff")), QStringLiteral("Tom Reed"));
        // Cash less change must equal the 3.50 due, whatever amount was tendered.
        QCOMPARE(Fmt::Money(invoice.number(QStringLiteral("cash")) - invoice.number(QStringLiteral("changedue"))),
                 QStringLiteral("3.50"));
        QCOMPARE(count(QStringLiteral("select count(*) from invoiceoffer o join invoice i on i.invoiceid=o.invoiceid "
                                      "where i.date='2026-12-13' and o.description='Meal Deal'")),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestDemoShop)
#include "test_demoshop.moc"
