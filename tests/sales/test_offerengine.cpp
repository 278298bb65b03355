/*
 * Drives OfferEngine against a seeded test database. Each case seeds items, offers and a basket
 * for one invoice through EngineSeed, runs CalculateOffer, then reads the stored applications, the
 * consumed units and the basket back through EngineSnapshot. Those are compared, together with the
 * grid rows and OfferTotal, to strings in the data tables. OfferRule::apply is checked alone
 * first, so the cost and reduction figures in later rows can be traced to it. Further cases cover
 * voids that spoil applications, ClearOffer1, deduction rows written inside the caller's
 * transaction, a failed write that must roll everything back, and recognising offer rows by code.
 */
#include "core/formatting.h"
#include "engineseed.h"
#include "enginesnapshot.h"
#include "sales/offerengine.h"
#include "sales/offerrule.h"
#include "testdatabase.h"

#include <QTest>

namespace {
// Every case seeds and reads this one invoice id; the seeding, the engine and the snapshot must
// all use the same value.
constexpr qint64 kInvoice = 41;

} // namespace

/// Mix-and-match offers on seeded baskets: which applications are made, what
/// they consume, the "-D" rows and OfferTotal, voids and the deduction rows.
class TestOfferEngine : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_offerengine")};
    // Built on t's connection, so rows it writes are what the engine reads; it must stay declared
    // after t, because members are built in declaration order.
    EngineSeed seed{t.db()};

private slots:
    void init()
    {
        REQUIRE_DB(t);
        // Clearing the tables before each case keeps rows seeded by an earlier case out of this
        // case's basket and offers.
        t.reset();
    }

    // type, q, amount, price and n go to OfferRule::apply in that order; the expected cost and
    // reduction are compared as Fmt::Number text.
    void rules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("q");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("reduction");
        // 3 × 0.80 = 2.40 is above the 2.00 asked, so the group costs 2 and saves 0.40.
        QTest::newRow("amount below price") << 0 << 3 << 2.0 << 0.8 << 3 << "2" << "0.4";
        // 3 × 0.50 = 1.50 is already below 2.00, so the cost stays 1.50 and the reduction is 0
        // rather than negative.
        QTest::newRow("amount above price") << 0 << 3 << 2.0 << 0.5 << 3 << "1.5" << "0";
        // 50 percent of 2 × 1.20 = 2.40 takes 1.20 off and leaves 1.20.
        QTest::newRow("percent of price") << 1 << 2 << 50.0 << 1.2 << 2 << "1.2" << "1.2";
        // One unit at 1.50 with an amount of 1.0 is expected to cost 1 and save 0.50.
        QTest::newRow("off the group") << 2 << 2 << 1.0 << 1.5 << 1 << "1" << "0.5";
        // 10 percent off 2 × 2.00 = 4.00 saves 0.40 and leaves 3.60.
        QTest::newRow("percent off") << 3 << 2 << 10.0 << 2.0 << 2 << "3.6" << "0.4";
        // A type other than 0 to 3 charges full price, 2 × 2.00 = 4, and saves nothing.
        QTest::newRow("unknown rule at full price") << 7 << 2 << 10.0 << 2.0 << 2 << "4" << "0";
    }
    void rules()
    {
        QFETCH(int, type);
        QFETCH(int, q);
        QFETCH(double, amount);
        QFETCH(double, price);
        QFETCH(int, n);
        QFETCH(QString, cost);
        QFETCH(QString, reduction);
        const OfferRule::Share s = OfferRule::apply(type, q, amount, price, n);
        // Both figures are compared as formatted text, the same form the data rows are written in.
        QCOMPARE(Fmt::Number(s.cost), cost);
        QCOMPARE(Fmt::Number(s.reduction), reduction);
    }

    void applications_data()
    {
        QTest::addColumn<QStringList>("items");   // barcode=price
        QTest::addColumn<QStringList>("offers");  // EngineSeed::offerSpec
        QTest::addColumn<QStringList>("basketIn"); // barcode=units
        // As the rows below read: offer id|name|cost|reduction|0, one entry per application made.
        QTest::addColumn<QStringList>("offerRows");
        // As the rows below read: application|group|barcode|cost|reduction|units|0, one entry per
        // product a group took.
        QTest::addColumn<QStringList>("consumed");
        // barcode=total/remaining: the remaining count drops by the units that applications
        // consumed.
        QTest::addColumn<QStringList>("basketOut");
        // One merged row per offer: "-D" plus the offer id, the name prefixed with NX when N
        // applications were made, and the negated total reduction.
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("messages");

        // Offer 1, switched on, with one group of 3 units of 5001, rule type 0 and amount 2; these
        // are the same figures as the first rules() row.
        const QStringList threeForTwo{"1|3 for 2|Yes|3,0,2,5001"};
        // One application consumes all 3 units and saves 0.40, leaving 3/0.
        QTest::newRow("3 for 2.00 at 0.80, three in basket")
            << QStringList{"5001=0.8"} << threeForTwo << QStringList{"5001=3"} << QStringList{"1|3 for 2|2|0.4|0"}
            << QStringList{"1|1|5001|2|0.4|3|0"} << QStringList{"5001=3/0"} << QStringList{"-D1|3 for 2|-0.40"} << 0.4
            << QStringList();
        // Seven units make two applications of three, and one unit stays free (7/1); the grid
        // merges both into 2X with -0.80.
        QTest::newRow("3 for 2.00 at 0.80, seven in basket")
            << QStringList{"5001=0.8"} << threeForTwo << QStringList{"5001=7"}
            << QStringList{"1|3 for 2|2|0.4|0", "1|3 for 2|2|0.4|0"}
            << QStringList{"1|1|5001|2|0.4|3|0", "2|1|5001|2|0.4|3|0"} << QStringList{"5001=7/1"}
            << QStringList{"-D1|2X3 for 2|-0.80"} << 0.8 << QStringList();
        // 1.50 is already below 2.00, so an application would save nothing: no rows are written
        // and the basket keeps all 3.
        QTest::newRow("3 for 2.00 at 0.50 saves nothing")
            << QStringList{"5001=0.5"} << threeForTwo << QStringList{"5001=3"} << QStringList() << QStringList()
            << QStringList{"5001=3/3"} << QStringList() << 0.0 << QStringList();
        // Only the first group can be filled; with the 6001 group empty, the offer is not applied
        // at all.
        QTest::newRow("meal deal without a drink")
            << QStringList{"5001=3", "5002=2.8", "6001=1"} << QStringList{"4|Meal Deal|Yes|1,0,2.5,5001+5002;1,0,0.5,6001"}
            << QStringList{"5001=2"} << QStringList() << QStringList() << QStringList{"5001=2/2"} << QStringList() << 0.0
            << QStringList();
        // One application: 5001 at 3.00 becomes 2.50 and 6001 at 1.00 becomes 0.50, saving 1.00.
        // 5001 is taken ahead of 5002, and the single 6001 limits the offer to one application.
        QTest::newRow("meal deal with both groups")
            << QStringList{"5001=3", "5002=2.8", "6001=1"} << QStringList{"4|Meal Deal|Yes|1,0,2.5,5001+5002;1,0,0.5,6001"}
            << QStringList{"5001=2", "5002=1", "6001=1"} << QStringList{"4|Meal Deal|3|1|0"}
            << QStringList{"1|1|5001|2.5|0.5|1|0", "1|2|6001|0.5|0.5|1|0"} << QStringList{"5001=2/1", "5002=1/1", "6001=1/0"}
            << QStringList{"-D4|Meal Deal|-1.00"} << 1.0 << QStringList();
        // Products fill a group in ascending barcode, whichever started it.
        QTest::newRow("group of A and B, A 1 and B 3")
            << QStringList{"5001=1", "5002=1"} << QStringList{"2|Half off pairs|Yes|2,3,50,5001+5002"}
            << QStringList{"5001=1", "5002=3"} << QStringList{"2|Half off pairs|1|1|0", "2|Half off pairs|1|1|0"}
            << QStringList{"1|1|5001|0.5|0.5|1|0", "1|1|5002|0.5|0.5|1|0", "2|1|5002|1|1|2|0"}
            << QStringList{"5001=1/0", "5002=3/0"} << QStringList{"-D2|2XHalf off pairs|-2.00"} << 2.0 << QStringList();
        // Same offer with the third field set to No, and it is ignored.
        QTest::newRow("offer switched off")
            << QStringList{"5001=0.8"} << QStringList{"1|3 for 2|No|3,0,2,5001"} << QStringList{"5001=3"} << QStringList()
            << QStringList() << QStringList{"5001=3/3"} << QStringList() << 0.0 << QStringList();
        // A units field that is not a number ('x') leaves the offer with no groups, and nothing is
        // applied.
        QTest::newRow("offer without groups")
            << QStringList{"5001=0.8"} << QStringList{"1|Nothing|Yes|x,0,0,5001"} << QStringList{"5001=3"} << QStringList()
            << QStringList() << QStringList{"5001=3/3"} << QStringList() << 0.0 << QStringList();
        // A group asking for 0 units never counts as filled, so the offer never applies however
        // many units the basket holds.
        QTest::newRow("group wanting no units is never filled")
            << QStringList{"5001=0.8"} << QStringList{"1|Odd|Yes|0,2,1,5001"} << QStringList{"5001=3"} << QStringList()
            << QStringList() << QStringList{"5001=3/3"} << QStringList() << 0.0 << QStringList();
        // 5009 sits in the basket and in the group but was never seeded as an item. Nothing is
        // applied, and the product-not-found text is expected twice.
        QTest::newRow("product missing from item")
            << QStringList{"5001=0.8"} << QStringList{"1|Pair|Yes|2,2,0.5,5001+5009"} << QStringList{"5001=1", "5009=1"}
            << QStringList() << QStringList() << QStringList{"5001=1/1", "5009=1/1"} << QStringList() << 0.0
            << QStringList{OfferEngine::productNotFoundText(), OfferEngine::productNotFoundText()};
        // Offer 1 runs before offer 3 even though it was seeded after it. It takes two 5001 at
        // 1.00 with 10 percent off (1.80, saving 0.20), then the last 5001 with 5002 at 2.00
        // (2.70, saving 0.30). Offer 3 then finds no 5001 left, and OfferTotal is 0.50.
        QTest::newRow("two offers share a product, lower offerid first")
            << QStringList{"5001=1", "5002=2"} << QStringList{"3|Pair|Yes|2,2,1,5001", "1|Any two|Yes|2,3,10,5001+5002"}
            << QStringList{"5001=3", "5002=1"} << QStringList{"1|Any two|1.8|0.2|0", "1|Any two|2.7|0.3|0"}
            << QStringList{"1|1|5001|1.8|0.2|2|0", "2|1|5001|0.9|0.1|1|0", "2|1|5002|1.8|0.2|1|0"}
            << QStringList{"5001=3/0", "5002=1/0"} << QStringList{"-D1|2XAny two|-0.50"} << 0.5 << QStringList();
    }
    void applications()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, offers);
        QFETCH(QStringList, basketIn);
        QFETCH(QStringList, offerRows);
        QFETCH(QStringList, consumed);
        QFETCH(QStringList, basketOut);
        QFETCH(QStringList, grid);
        QFETCH(double, total);
        QFETCH(QStringList, messages);
        // Each string is split at its first '=' into the barcode and its value.
        for (const QString& i : items)
            seed.item(i.section(QLatin1Char('='), 0, 0), i.section(QLatin1Char('='), 1).toDouble());
        for (const QString& o : offers)
            seed.offerSpec(o);
        for (const QString& b : basketIn)
            seed.basket(kInvoice, b.section(QLatin1Char('='), 0, 0), b.section(QLatin1Char('='), 1).toInt());

        OfferEngine engine(t.till());
        const OfferEngine::Result r = engine.CalculateOffer(kInvoice);
        // ok is false only when the engine's work failed; every row here expects success, even the
        // ones that apply nothing.
        QVERIFY(r.ok);
        const EngineSnapshot s(t.db(), kInvoice);
        QCOMPARE(s.offers, offerRows);
        QCOMPARE(s.offerItems, consumed);
        QCOMPARE(s.basket, basketOut);
        QCOMPARE(EngineSnapshot::gridText(r.rows), grid);
        // OfferTotal is the sum of the reductions, e.g. 0.40 + 0.40 = 0.80 for the seven-unit row.
        QCOMPARE(Fmt::Number(r.OfferTotal), Fmt::Number(total));
        // The whole message list is compared, so any unexpected notice fails the case too.
        QCOMPARE(t.messages().all(), messages);

        // Nothing new fits: a second NET TOTAL changes nothing.
        const OfferEngine::Result again = engine.CalculateOffer(kInvoice);
        QCOMPARE(EngineSnapshot::gridText(again.rows), grid);
        const EngineSnapshot s2(t.db(), kInvoice);
        // Applications and basket must match the first run exactly, so a rerun neither duplicates
        // nor undoes an application.
        QCOMPARE(s2.offers, s.offers);
        QCOMPARE(s2.basket, s.basket);
    }

    // The offer header is deleted after seeding, so the engine meets groups whose offer is gone.
    // It shows the offer-not-found text, returns no rows and leaves the basket at 3/3.
    void offerRowVanished()
    {
        seed.item(QStringLiteral("5001"), 0.8);
        seed.offerSpec(QStringLiteral("1|3 for 2|Yes|3,0,2,5001"));
        t.exec(QStringLiteral("delete from offer"));
        seed.basket(kInvoice, QStringLiteral("5001"), 3);
        const OfferEngine::Result r = OfferEngine(t.till()).CalculateOffer(kInvoice);
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(t.messages().all(), QStringList{OfferEngine::offerNotFoundText()});
        QCOMPARE(EngineSnapshot(t.db(), kInvoice).basket, QStringList{"5001=3/3"});
    }

    // A void that takes units an application consumed spoils it: the next
    // NET TOTAL undoes the oldest spoiled applications until nothing is
    // negative, then applies again what fits.
    void voidSpoilsApplication_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QStringList>("basketIn");
        QTest::addColumn<int>("voided"); // units of 5001
        QTest::addColumn<QStringList>("consumed");
        QTest::addColumn<QStringList>("basketOut");
        QTest::addColumn<QStringList>("grid");
        // True when the application that survives must be the newer one, which is checked by id.
        QTest::addColumn<bool>("laterKept");
        const QStringList crisps{"5001=0.8"};
        const QString threeForTwo = QStringLiteral("1|3 for 2|Yes|3,0,2,5001");
        // Seven units fill two applications of three with one unit left over. Voiding one unit
        // only uses that leftover, so neither application is spoiled (6/0).
        QTest::newRow("void of a free unit keeps both")
            << crisps << threeForTwo << QStringList{"5001=7"} << 1
            << QStringList{"1|1|5001|2|0.4|3|0", "2|1|5001|2|0.4|3|0"} << QStringList{"5001=6/0"}
            << QStringList{"-D1|2X3 for 2|-0.80"} << false;
        // 7 − 2 = 5 units against 6 consumed. Undoing the oldest application returns 3 (5/2),
        // which is too few for a new one, so the later application stays.
        QTest::newRow("void two: the first is undone, the second stays")
            << crisps << threeForTwo << QStringList{"5001=7"} << 2 << QStringList{"1|1|5001|2|0.4|3|0"}
            << QStringList{"5001=5/2"} << QStringList{"-D1|3 for 2|-0.40"} << true;
        // Only 2 units remain, fewer than either application needs: both are undone and nothing is
        // applied again (2/2).
        QTest::newRow("void five: both undone")
            << crisps << threeForTwo << QStringList{"5001=7"} << 5 << QStringList() << QStringList{"5001=2/2"} << QStringList()
            << false;
        // The first run fills the 50 percent pair with two 5001, taken first by barcode. Voiding
        // one 5001 spoils it, and once it is undone, 5001 and 5002 make a new pair at 0.50 each.
        QTest::newRow("undone and applied again")
            << QStringList{"5001=1", "5002=1"} << QStringLiteral("2|Any two|Yes|2,3,50,5001+5002")
            << QStringList{"5001=2", "5002=1"} << 1 << QStringList{"1|1|5001|0.5|0.5|1|0", "1|1|5002|0.5|0.5|1|0"}
            << QStringList{"5001=1/0", "5002=1/0"} << QStringList{"-D2|Any two|-1.00"} << false;
    }
    void voidSpoilsApplication()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, offer);
        QFETCH(QStringList, basketIn);
        QFETCH(int, voided);
        QFETCH(QStringList, consumed);
        QFETCH(QStringList, basketOut);
        QFETCH(QStringList, grid);
        QFETCH(bool, laterKept);
        for (const QString& i : items)
            seed.item(i.section(QLatin1Char('='), 0, 0), i.section(QLatin1Char('='), 1).toDouble());
        seed.offerSpec(offer);
        for (const QString& b : basketIn)
            seed.basket(kInvoice, b.section(QLatin1Char('='), 0, 0), b.section(QLatin1Char('='), 1).toInt());
        OfferEngine engine(t.till());
        // The first run must apply something, so the void has an application to spoil.
        QVERIFY(!engine.CalculateOffer(kInvoice).rows.isEmpty());
        // The newest application id before the void; if it is the smallest one left afterwards,
        // the older one was undone and this one kept.
        const qint64 lastId = t.value(QStringLiteral("select max(invoiceofferid) from invoiceoffer")).toLongLong();

        seed.voidUnits(kInvoice, QStringLiteral("5001"), voided);
        const OfferEngine::Result r = engine.CalculateOffer(kInvoice);
        QVERIFY(r.ok);
        const EngineSnapshot s(t.db(), kInvoice);
        QCOMPARE(s.offerItems, consumed);
        QCOMPARE(s.basket, basketOut);
        QCOMPARE(EngineSnapshot::gridText(r.rows), grid);
        if (laterKept)
            QCOMPARE(t.value(QStringLiteral("select min(invoiceofferid) from invoiceoffer")).toLongLong(), lastId);
        // Undoing a spoiled application shows no notice.
        QVERIFY(t.messages().all().isEmpty());
    }

    void clearOffer1OnItsOwn()
    {
        seed.item(QStringLiteral("5001"), 0.8);
        seed.offerSpec(QStringLiteral("1|3 for 2|Yes|3,0,2,5001"));
        seed.basket(kInvoice, QStringLiteral("5001"), 3);
        OfferEngine engine(t.till());
        // The result is not checked here; this is the first applications() case, which makes one
        // application of three units.
        engine.CalculateOffer(kInvoice);
        seed.voidUnits(kInvoice, QStringLiteral("5001"), 1);
        // ClearOffer1 on its own, without a recalculation, removes every application and returns
        // the units they consumed, so after the one-unit void the basket reads 2/2.
        QVERIFY(engine.ClearOffer1(kInvoice));
        const EngineSnapshot s(t.db(), kInvoice);
        QVERIFY(s.offers.isEmpty());
        QVERIFY(s.offerItems.isEmpty());
        QCOMPARE(s.basket, QStringList{"5001=2/2"});
    }

    void deductionsAtCompletion()
    {
        // Milk has no offer, so only the crisps should get a deduction row.
        seed.item(QStringLiteral("5001"), 0.8, QStringLiteral("Crisps"), QStringLiteral("Snacks"));
        seed.item(QStringLiteral("5002"), 1.5, QStringLiteral("Milk"), QStringLiteral("Dairy"));
        seed.offerSpec(QStringLiteral("1|3 for 2|Yes|3,0,2,5001"));
        seed.basket(kInvoice, QStringLiteral("5001"), 7);
        seed.basket(kInvoice, QStringLiteral("5002"), 2);
        OfferEngine engine(t.till());
        // Two applications on seven crisps save 0.80, as in the seven-unit applications() row.
        engine.CalculateOffer(kInvoice);

        const QString saleRows = QStringLiteral("select barcode, category, description, unitprice, units, totalamount, date, voidcancel "
                                                "from sale where invoiceid=?");
        {
            // Inside the completion's unit of work: rolled back with it.
            Transaction outer(t.db());
            // The deduction row is written inside the open Transaction and can be seen before
            // commit.
            engine.SaveOfferDeductions(kInvoice);
            QCOMPARE(t.db().query(saleRows, {kInvoice}).size(), 1);
        }
        // The Transaction went out of scope without commit, which took the row away with it.
        QCOMPARE(t.db().query(saleRows, {kInvoice}).size(), 0);

        Transaction outer(t.db());
        engine.SaveOfferDeductions(kInvoice);
        outer.commit();
        const Rows rows = t.db().query(saleRows, {kInvoice});
        // One row for the offered product carries the whole reduction: 0 units, unit price 0 and
        // total −0.80, with the item's own category and description.
        QCOMPARE(rows.size(), 1);
        const Row& r = rows.first();
        QCOMPARE(r.text(QStringLiteral("barcode")), QStringLiteral("5001"));
        QCOMPARE(r.text(QStringLiteral("category")), QStringLiteral("Snacks"));
        QCOMPARE(r.text(QStringLiteral("description")), QStringLiteral("Crisps"));
        QCOMPARE(r.integer(QStringLiteral("units")), 0);
        QCOMPARE(r.number(QStringLiteral("unitprice")), 0.0);
        QCOMPARE(Fmt::Number(r.number(QStringLiteral("totalamount"))), QStringLiteral("-0.8"));
        QCOMPARE(r.value(QStringLiteral("date")).toDate(), QDate(2012, 5, 9));
        QCOMPARE(r.integer(QStringLiteral("voidcancel")), 0);
    }

    void failureLeavesNothingHalfWritten()
    {
        seed.item(QStringLiteral("5001"), 0.8);
        seed.offerSpec(QStringLiteral("1|3 for 2|Yes|3,0,2,5001"));
        seed.basket(kInvoice, QStringLiteral("5001"), 3);
        // The write of the consumed units fails: the application and the
        // basket change must go too.
        t.exec(QStringLiteral("alter table invoiceofferitems add column broken int not null"));
        const OfferEngine::Result r = OfferEngine(t.till()).CalculateOffer(kInvoice);
        // The column is dropped straight after the call, so later statements and cases see the
        // normal table.
        t.exec(QStringLiteral("alter table invoiceofferitems drop column broken"));
        QVERIFY(!r.ok);
        // The failure is counted once on the session, and the generic database error message is
        // shown.
        QCOMPARE(t.session().QueryFailed, 1);
        QCOMPARE(t.messages().last(), QStringLiteral("Unexpected error occured while manipulate database. It may cause serious errors. Code 8"));
        const EngineSnapshot s(t.db(), kInvoice);
        // Neither the application nor the change to the basket is kept.
        QVERIFY(s.offers.isEmpty());
        QCOMPARE(s.basket, QStringList{"5001=3/3"});
        // The log names the Insert statement that failed.
        QVERIFY(t.logText().contains(QStringLiteral("Insert")));
    }

    void offerRowCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("offer");
        // Only codes beginning "-D" are offer rows; "-T" rows and plain line numbers are not.
        QTest::newRow("offer") << "-D12" << true;
        QTest::newRow("tax") << "-T1" << false;
        QTest::newRow("line") << "3" << false;
    }
    void offerRowCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, offer);
        QCOMPARE(OfferEngine::isOfferRow(code), offer);
    }
};

QTEST_GUILESS_MAIN(TestOfferEngine)
#include "test_offerengine.moc"
