/*
 * Tests offer maintenance through OfferStore and checks what the sale's OfferEngine makes of the
 * result. Offers are built in the order New, Save, SaveGroup and Add, each of which confirms,
 * checks its inputs and announces a catalogue change when it succeeds. stored() reduces an offer,
 * its group rules and its products to one string, and that string states the products' switch
 * rule: a product is on only while the offer is on and every group up to its count has a rule.
 * Baskets are seeded under one invoice, and the engine's offer total is checked against them.
 * Deletion is tested to be all or nothing, and a sale's recorded offer is tested to survive the
 * offer's deletion.
 */
#include "backoffice/offerstore.h"
#include "core/tillevents.h"
#include "engineseed.h"
#include "sales/offerengine.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
// One invoice id shared by every seeded basket and every engine call.
constexpr qint64 Invoice = 41;
}

/// Offer maintenance as the sale's offer engine sees it: the checks of
/// each action, the products' switch kept to "the stored offer is on and
/// every group has a rule", fewer groups taking the rest along, deletion
/// all or nothing, and a sale's application outliving its offer.
class TestOfferStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_offers")};
    // Writes products and basket lines into the same database the store uses.
    EngineSeed seed{t.db()};

    // Gives offer/groups/products: name|activate|groups, then groupno:units,type,amount sorted by
    // group, then groupno:barcode,activate sorted by group and barcode. With no offer row its
    // query returns nothing, so that part is empty and a deleted offer reads "//".
    QString stored(qint64 offerid)
    {
        const auto all = [&](const QString& sql) {
            return t.value(sql, {offerid}).toString();
        };
        return all(QStringLiteral("select coalesce(concat(name,'|',activate,'|',`groups`),'-') from offer where offerid=?")) +
               QLatin1Char('/') +
               all(QStringLiteral("select coalesce(group_concat(concat(groupno,':',units,',',type,',',amount) order by "
                                  "groupno separator ';'),'') from offergroup where offerid=?")) +
               QLatin1Char('/') +
               all(QStringLiteral("select coalesce(group_concat(concat(groupno,':',barcode,',',activate) order by "
                                  "groupno, barcode separator ';'),'') from offeritem where offerid=?"));
    }
    /// Offer 1 "Meal" with `groups` groups, saved with `activate`, through the store.
    qint64 makeOffer(OfferStore& store, int groups, const QString& activate = QStringLiteral("Yes"))
    {
        // New gives the placeholder and Save turns it into the offer; 0 means the save was
        // refused. On a reset database the id is 1.
        const qint64 id = store.New();
        if (!store.Save(id, QStringLiteral("Meal"), activate, QString::number(groups)))
            return 0;
        return id;
    }
    // A fresh engine each call, so every total is worked out from the current tables.
    double offerTotal() { return OfferEngine(t.till()).CalculateOffer(Invoice).OfferTotal; }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // New keys its placeholder by the current staff member, so one is set before any test.
        t.session().CurrentStaff = QStringLiteral("Ann");
        seed.item(QStringLiteral("5001"), 0.80, QStringLiteral("Sandwich"));
        seed.item(QStringLiteral("5002"), 1.00, QStringLiteral("Drink"));
        seed.item(QStringLiteral("5003"), 0.50, QStringLiteral("Crisps"));
    }

    void placeholders()
    {
        OfferStore store(t.till());
        const qint64 ann = store.New();
        QVERIFY(ann > 0);
        // The same staff member gets the same placeholder back, while another staff member gets a
        // different one.
        QCOMPARE(store.New(), ann);
        t.session().CurrentStaff = QStringLiteral("Bob");
        QVERIFY(store.New() != ann);
    }

    void offerSaveRefusals_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("error");
        const int yes = Messages::Yes;
        // Declining refuses with no error; each other row's message is the first check that fails.
        QTest::newRow("not confirmed") << int(Messages::No) << "Meal" << "2" << "";
        QTest::newRow("no name") << yes << "" << "2" << "Offer name should not empty";
        QTest::newRow("no groups") << yes << "Meal" << "0" << "No of groups should more than 0";
        QTest::newRow("groups not a number") << yes << "Meal" << "two" << "No of groups should more than 0";
        // Groups must be whole and at most 10, so 11, 1e300 and 2.5 all get that message, while 0
        // and non-numbers get the "more than 0" one.
        QTest::newRow("groups above the cap") << yes << "Meal" << "11" << "No of groups should be a whole number up to 10";
        QTest::newRow("groups far above the cap") << yes << "Meal" << "1e300"
                                                  << "No of groups should be a whole number up to 10";
        QTest::newRow("groups not whole") << yes << "Meal" << "2.5" << "No of groups should be a whole number up to 10";
    }
    void offerSaveRefusals()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        QFETCH(QString, groups);
        QFETCH(QString, error);
        OfferStore store(t.till());
        const qint64 id = store.New();
        t.messages().answers.enqueue(answer);
        QVERIFY(!store.Save(id, name, QStringLiteral("Yes"), groups));
        // The confirm is asked in every row, before any input check.
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this offer ?"});
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        // A refused save leaves the placeholder as it was: named temp, off, with no groups and no
        // products.
        QCOMPARE(stored(id), QStringLiteral("temp|No|0//"));
        // With no offer shown Save does nothing at all.
        t.messages().clear();
        // Offer id 0 means no offer is shown; Save then returns false without a confirm or a
        // message.
        QVERIFY(!store.Save(0, name, QStringLiteral("Yes"), groups));
        QVERIFY(t.messages().all().isEmpty());
    }

    void groupSaveChecks_data()
    {
        QTest::addColumn<qint64>("offer"); // 1 saved "Meal" of 2 groups, 2 an unsaved placeholder
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("error");
        // Ids 0 and 9 have no offer, id 2 is a placeholder never saved, and group 0 or a group
        // above the offer's two is refused.
        QTest::newRow("no offer") << qint64(0) << 1 << "3" << "2.00" << 0 << "Please select any offer";
        QTest::newRow("no group") << qint64(1) << 0 << "3" << "2.00" << 0 << "Please select any group";
        QTest::newRow("no units") << qint64(1) << 1 << "0" << "2.00" << 0 << "Units should greater than 0";
        // Units must be whole and at most 9999; a 20-digit value gets the same message.
        QTest::newRow("units above the cap") << qint64(1) << 1 << "10000" << "2.00" << 0
                                             << "Units should be a whole number up to 9999";
        QTest::newRow("units far above the cap") << qint64(1) << 1 << "99999999999999999999" << "2.00" << 0
                                                 << "Units should be a whole number up to 9999";
        QTest::newRow("negative amount") << qint64(1) << 1 << "3" << "-1" << 0 << "Amount should greater than or equal 0";
        // Types 1 and 3 take a percentage of at most 100, while type 0 takes any amount of at
        // least zero, so 150 passes there.
        QTest::newRow("%Off 150") << qint64(1) << 1 << "2" << "150" << 3 << "A percentage should not be more than 100";
        QTest::newRow("%OfUnitPrice 100.5") << qint64(1) << 1 << "2" << "100.5" << 1
                                            << "A percentage should not be more than 100";
        QTest::newRow("%Off 100 is allowed") << qint64(1) << 1 << "2" << "100" << 3 << "";
        QTest::newRow("Amount 150 is allowed") << qint64(1) << 1 << "2" << "150" << 0 << "";
        QTest::newRow("offer gone") << qint64(9) << 1 << "3" << "2.00" << 0 << "Please select any offer";
        QTest::newRow("offer not yet saved") << qint64(2) << 1 << "3" << "2.00" << 0 << "Please create the offer";
        QTest::newRow("group above the offer's") << qint64(1) << 3 << "3" << "2.00" << 0 << "Please select any group";
    }
    void groupSaveChecks()
    {
        QFETCH(qint64, offer);
        QFETCH(int, group);
        QFETCH(QString, units);
        QFETCH(QString, amount);
        QFETCH(int, type);
        QFETCH(QString, error);
        OfferStore store(t.till());
        QCOMPARE(makeOffer(store, 2), 1);
        // Another staff member's New makes placeholder 2 for the "offer not yet saved" row.
        t.session().CurrentStaff = QStringLiteral("Bob");
        QCOMPARE(store.New(), 2);
        t.messages().clear();
        // Returns true exactly when no error is expected.
        QCOMPARE(store.SaveGroup(offer, group, {units, amount, type}), error.isEmpty());
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this group ?"});
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        // A successful save writes exactly one group row, and a refused one writes none.
        QCOMPARE(t.value(QStringLiteral("select count(*) from offergroup")).toInt(), error.isEmpty() ? 1 : 0);
    }

    void addChecks_data()
    {
        QTest::addColumn<qint64>("offer");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("error");
        // Offer 1 of 2 groups; group 1 saved holding 5001; group 2 not saved.
        QTest::newRow("no offer") << qint64(0) << "5002" << 1 << "Please select any offer";
        QTest::newRow("no barcode") << qint64(1) << "" << 1 << "Please scan the barcode for product";
        QTest::newRow("no group") << qint64(1) << "5002" << 0 << "Please select any group";
        QTest::newRow("group above the offer's") << qint64(1) << "5002" << 3 << "Please select any group";
        QTest::newRow("unknown product") << qint64(1) << "9999" << 1 << "Product barcode does not exist in system";
        QTest::newRow("group not saved") << qint64(1) << "5002" << 2
                                         << "Please create and save this selected group for this offer";
        // The same product twice in one group is refused; in different groups it is allowed, as
        // the next test shows.
        QTest::newRow("twice in one group") << qint64(1) << "5001" << 1
                                            << "The product already added to this offer for this group";
        QTest::newRow("another product") << qint64(1) << "5002" << 1 << "";
    }
    void addChecks()
    {
        QFETCH(qint64, offer);
        QFETCH(QString, barcode);
        QFETCH(int, group);
        QFETCH(QString, error);
        OfferStore store(t.till());
        QCOMPARE(makeOffer(store, 2), 1);
        // Group 1 is saved and holds 5001 before the row under test runs.
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("1"), QStringLiteral("0.50"), 0}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        t.messages().clear();
        const int before = t.value(QStringLiteral("select count(*) from offeritem")).toInt();
        QCOMPARE(store.Add(offer, barcode, group), error.isEmpty());
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        // Only a successful Add adds a product row.
        QCOMPARE(t.value(QStringLiteral("select count(*) from offeritem")).toInt(), before + (error.isEmpty() ? 1 : 0));
    }

    void theSameProductInTwoGroups()
    {
        OfferStore store(t.till());
        makeOffer(store, 2);
        for (int g : {1, 2}) {
            QVERIFY(store.SaveGroup(1, g, {QStringLiteral("1"), QStringLiteral("0.50"), 0}));
            QVERIFY(store.Add(1, QStringLiteral("5001"), g));
        }
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(stored(1), QStringLiteral("Meal|Yes|2/1:1,0,0.5;2:1,0,0.5/1:5001,Yes;2:5001,Yes"));
        // Found by that product, the offer is listed once.
        QCOMPARE(store.Find(QString(), QStringLiteral("5001")).size(), 1);
        // "ea" matches "Meal" as part of the name.
        QCOMPARE(store.Find(QStringLiteral("ea"), QString()).size(), 1);
        // With neither name nor barcode, Find asks for one and returns nothing.
        QVERIFY(store.Find(QString(), QString()).isEmpty());
        QCOMPARE(t.messages().errors(), QStringList{"Please enter name or scan barcode of any product of offer"});
    }

    void threeForTwoThroughTheEngine()
    {
        OfferStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        makeOffer(store, 1);
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("3"), QStringLiteral("2.00"), 0}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        // Save, SaveGroup and Add each announce one change, the last naming Offers.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().first().value<TillEvents::Catalogue>(), TillEvents::Catalogue::Offers);
        seed.basket(Invoice, QStringLiteral("5001"), 3);
        // Three sandwiches at 0.80 make 2.40; the group sells three for 2.00, so the offer total
        // is the 0.40 saved, recorded under the offer's name.
        QCOMPARE(offerTotal(), 0.40);
        QCOMPARE(t.value(QStringLiteral("select description from invoiceoffer")).toString(), QStringLiteral("Meal"));
    }

    void switchedOffSavingSwitchesOffEveryProduct()
    {
        OfferStore store(t.till());
        makeOffer(store, 1);
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("2"), QStringLiteral("10"), 3}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        QVERIFY(store.Add(1, QStringLiteral("5002"), 1));
        // Saving the offer switched off turns every product off, and the engine then applies
        // nothing.
        QVERIFY(store.Save(1, QStringLiteral("Meal"), QStringLiteral("No"), QStringLiteral("1")));
        QCOMPARE(stored(1), QStringLiteral("Meal|No|1/1:2,3,10/1:5001,No;1:5002,No"));
        seed.basket(Invoice, QStringLiteral("5001"), 2);
        QCOMPARE(offerTotal(), 0.0);
    }

    void addingToAnOfferSwitchedOffLeavesItOff()
    {
        OfferStore store(t.till());
        makeOffer(store, 1, QStringLiteral("No"));
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("1"), QStringLiteral("50"), 3}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        // A product added to an offer that is off is stored off.
        QCOMPARE(stored(1), QStringLiteral("Meal|No|1/1:1,3,50/1:5001,No"));
        seed.basket(Invoice, QStringLiteral("5001"), 1);
        QCOMPARE(offerTotal(), 0.0);
    }

    void aTwoGroupOfferAppliesOnlyOnceGroupTwoIsSaved()
    {
        OfferStore store(t.till());
        makeOffer(store, 2);
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("1"), QStringLiteral("0.10"), 2}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        // The product stays off while group 2 has no rule; once group 2 is saved, both products
        // come on.
        QCOMPARE(stored(1), QStringLiteral("Meal|Yes|2/1:1,2,0.1/1:5001,No"));
        seed.basket(Invoice, QStringLiteral("5001"), 1);
        seed.basket(Invoice, QStringLiteral("5002"), 1);
        QCOMPARE(offerTotal(), 0.0); // the sandwich alone is no meal

        QVERIFY(store.SaveGroup(1, 2, {QStringLiteral("1"), QStringLiteral("0.20"), 2}));
        QVERIFY(store.Add(1, QStringLiteral("5002"), 2));
        QCOMPARE(stored(1), QStringLiteral("Meal|Yes|2/1:1,2,0.1;2:1,2,0.2/1:5001,Yes;2:5002,Yes"));
        QCOMPARE(offerTotal(), 0.30); // 0.10 off the sandwich, 0.20 off the drink

        // Group 2 removed: the meal stops applying from the next sale.
        QVERIFY(store.DeleteGroup(1, 2));
        // Removing group 2 drops its product and turns group 1's product off again.
        QCOMPARE(stored(1), QStringLiteral("Meal|Yes|2/1:1,2,0.1/1:5001,No"));
    }

    void fewerGroupsTakeTheRestAlong()
    {
        OfferStore store(t.till());
        makeOffer(store, 3);
        const QString items[] = {QStringLiteral("5001"), QStringLiteral("5002"), QStringLiteral("5003")};
        for (int g = 1; g <= 3; ++g) {
            QVERIFY(store.SaveGroup(1, g, {QStringLiteral("1"), QStringLiteral("0.10"), 2}));
            QVERIFY(store.Add(1, items[g - 1], g));
        }
        // Cutting the count from 3 to 2 removes group 3's rule and product; the two left stay on
        // and give 0.10 off each item.
        QVERIFY(store.Save(1, QStringLiteral("Meal"), QStringLiteral("Yes"), QStringLiteral("2")));
        QCOMPARE(stored(1), QStringLiteral("Meal|Yes|2/1:1,2,0.1;2:1,2,0.1/1:5001,Yes;2:5002,Yes"));
        seed.basket(Invoice, QStringLiteral("5001"), 1);
        seed.basket(Invoice, QStringLiteral("5002"), 1);
        QCOMPARE(offerTotal(), 0.20); // applies with the two groups left
    }

    void deleteIsAllOrNothing()
    {
        OfferStore store(t.till());
        makeOffer(store, 1);
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("2"), QStringLiteral("1.00"), 0}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        const QString before = stored(1);
        // The trigger makes any product delete fail partway through Delete.
        t.exec(QStringLiteral("create trigger offeritem_refuse before delete on offeritem for each row "
                              "signal sqlstate '45000' set message_text = 'products are locked'"));
        const bool removed = store.Delete(1);
        // Dropped before the checks, so a failing check cannot leave the trigger behind for later
        // tests.
        t.exec(QStringLiteral("drop trigger offeritem_refuse"));
        QVERIFY(!removed);
        QVERIFY(t.logText().contains(QStringLiteral("products are locked")));
        // The offer, its rules and its products are all still there.
        QCOMPARE(stored(1), before);

        // Declining the confirm removes nothing; with no answer queued the next Delete goes
        // through.
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Delete(1));
        QCOMPARE(stored(1), before);
        QVERIFY(store.Delete(1));
        QCOMPARE(t.messages().confirms().last(), QStringLiteral("Are you sure to remove this offer ?"));
        QCOMPARE(stored(1), QStringLiteral("//")); // no offer row left
    }

    void anApplicationOutlivesItsOffer()
    {
        OfferStore store(t.till());
        makeOffer(store, 1);
        QVERIFY(store.SaveGroup(1, 1, {QStringLiteral("3"), QStringLiteral("2.00"), 0}));
        QVERIFY(store.Add(1, QStringLiteral("5001"), 1));
        seed.basket(Invoice, QStringLiteral("5001"), 3);
        QCOMPARE(offerTotal(), 0.40);

        // The sale is suspended; meanwhile the offer is deleted.
        QVERIFY(store.Delete(1));
        t.messages().clear();
        OfferEngine engine(t.till());
        // Rebuilt from what the sale recorded: one row and the 0.40 total, though the offer is
        // gone.
        const OfferEngine::Result resumed = engine.OfferRows(Invoice);
        QCOMPARE(resumed.rows.size(), 1);
        QCOMPARE(resumed.rows.first().code, QStringLiteral("-D1"));
        QCOMPARE(resumed.OfferTotal, 0.40);
        QCOMPARE(engine.CalculateOffer(Invoice).OfferTotal, 0.40); // Payment Due again
        // Writes the offer's deduction as a sale line for 5001 with zero units and -0.40.
        engine.SaveOfferDeductions(Invoice);
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));
        QCOMPARE(t.value(QStringLiteral("select concat(barcode,'|',units,'|',totalamount) from sale where invoiceid=?"),
                         {Invoice})
                     .toString(),
                 QStringLiteral("5001|0|-0.4"));
    }
};

// No widgets are used, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestOfferStore)
#include "test_offerstore.moc"
