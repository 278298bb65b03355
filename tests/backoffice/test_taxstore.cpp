/*
 * Exercises TaxStore, which keeps the tax rows, and ItemTaxStore, which keeps each product's links
 * to taxes, against a test database that is emptied before every case. Most cases seed two
 * products linked to one tax. They queue answers for the confirmation prompts, call one store
 * method and then check four things: the return value, the recorded confirms and errors, both
 * tables read back as flat strings, and the catalogueChanged signal. Placeholder taxes made by
 * New() belong to the staff member set in the session. Deleting a tax is followed into TaxEngine
 * to show that a sale stops charging it.
 */
#include "backoffice/itemtaxstore.h"
#include "backoffice/taxstore.h"
#include "core/tillevents.h"
#include "engineseed.h"
#include "sales/taxengine.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

/// Taxes and the taxes of a product: placeholders, the checks of Save,
/// the product links' copies, and deletion taking the links with it.
class TestTaxStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_taxes")};

    QString taxes()
    {
        // Flattens the whole tax table, ordered by taxid, into "taxid|description|value|staff"
        // rows joined by ';'. The coalesce turns an empty table into "" instead of null. After
        // seedLinkedTax this reads "1|VAT|0.2|;2|Low|0.05|", with the staff column empty for
        // seeded taxes.
        return t.value(QStringLiteral("select coalesce(group_concat(concat(taxid,'|',description,'|',value,'|',staff) "
                                      "order by taxid separator ';'),'') from tax"))
            .toString();
    }
    QString links()
    {
        // Flattens itemtax the same way, ordered by itemid and then taxid. Each link holds its own
        // copy of the barcode, description and value, so these copies are what Save and Add must
        // keep in step.
        return t.value(QStringLiteral("select coalesce(group_concat(concat(itemid,'|',taxid,'|',barcode,'|',"
                                      "description,'|',value) order by itemid, taxid separator ';'),'') from itemtax"))
            .toString();
    }
    /// Two products (itemcodes 1 and 2) on VAT (tax 1); Low (tax 2) unused.
    void seedLinkedTax()
    {
        EngineSeed seed(t.db());
        seed.item(QStringLiteral("5000"), 1.00);
        seed.item(QStringLiteral("ABC123"), 2.00);
        seed.tax(1, QStringLiteral("VAT"), 0.2);
        seed.tax(2, QStringLiteral("Low"), 0.05);
        // Columns are inserted by position: itemid, taxid, barcode, description, value. This
        // matches the order that links() prints.
        t.exec(QStringLiteral("insert into itemtax values(1,1,'5000','VAT',0.2),(2,1,'ABC123','VAT',0.2)"));
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        // Every case starts from empty tables. The staff name matters because New() keys
        // placeholder rows by CurrentStaff.
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Ann");
    }

    void placeholders()
    {
        TaxStore store(t.till());
        const qint64 ann = store.New();
        QVERIFY(ann > 0);
        // A second New() for the same staff member returns her open placeholder rather than adding
        // another row.
        QCOMPARE(store.New(), ann); // her unfinished tax again
        t.session().CurrentStaff = QStringLiteral("Bob");
        const qint64 bob = store.New();
        QVERIFY(bob != ann); // a second 'temp' row beside hers
        // Placeholders are stored as description 'temp', value 0 and the staff name. Each staff
        // member gets a separate row.
        QCOMPARE(taxes(), QStringLiteral("%1|temp|0|Ann;%2|temp|0|Bob").arg(ann).arg(bob));
        // Saving Bob's placeholder makes it a real tax. His next New() therefore makes a fresh
        // row, and it does not take Ann's open one.
        QVERIFY(store.Save(bob, QStringLiteral("VAT"), QStringLiteral("0.20")));
        const qint64 next = store.New();
        QVERIFY(next != bob && next != ann);
        QVERIFY(t.messages().errors().isEmpty());
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // Every row expects Save to refuse. "not confirmed" refuses with no error text at all. The
        // last row shows that the uniqueness check ignores letter case, since "low" collides with
        // "Low".
        const int yes = Messages::Yes;
        QTest::newRow("not confirmed") << int(Messages::No) << "Zero" << "0.20" << "";
        QTest::newRow("no description") << yes << "" << "0.20" << "Description should not empty";
        QTest::newRow("value 0.00") << yes << "Zero" << "0.00" << "Tax value should numeric and more than 0.00";
        QTest::newRow("value not a number") << yes << "Zero" << "abc" << "Tax value should numeric and more than 0.00";
        QTest::newRow("value empty") << yes << "Zero" << "" << "Tax value should numeric and more than 0.00";
        QTest::newRow("negative") << yes << "Zero" << "-0.20" << "Tax value should numeric and more than 0.00";
        QTest::newRow("another tax's description") << yes << "Low" << "0.20" << "Description should be unique";
        QTest::newRow("the same in other letters") << yes << "low" << "0.20" << "Description should be unique";
    }
    void saveRefusals()
    {
        QFETCH(int, answer);
        QFETCH(QString, description);
        QFETCH(QString, value);
        QFETCH(QString, error);
        seedLinkedTax();
        // Snapshot of both tables joined by '/'. It is used to prove that a refused Save changes
        // neither the tax nor its copies.
        const QString before = taxes() + QLatin1Char('/') + links();
        TaxStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        t.messages().answers.enqueue(answer);
        // The one queued answer is taken by the confirmation. Because it comes first, the prompt
        // appears even in rows that then fail validation.
        QVERIFY(!store.Save(1, description, value));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this tax details ?"});
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(taxes() + QLatin1Char('/') + links(), before);
        // A refused Save emits no catalogueChanged.
        QCOMPARE(changed.size(), 0);
    }

    void saveKeepsItsOwnDescriptionAndUpdatesEveryCopy()
    {
        seedLinkedTax();
        TaxStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // Tax 1 may keep its own description "VAT", so the uniqueness check leaves out the tax
        // being saved. Both links take the new value 0.175.
        QVERIFY(store.Save(1, QStringLiteral("VAT"), QStringLiteral("0.175")));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(links(), QStringLiteral("1|1|5000|VAT|0.175;2|1|ABC123|VAT|0.175"));
        // A description with an apostrophe is stored exactly as given, and "0.20" reads back as
        // 0.2 in the tax row and in every link.
        QVERIFY(store.Save(1, QStringLiteral("Standard's rate"), QStringLiteral("0.20")));
        QCOMPARE(links(), QStringLiteral("1|1|5000|Standard's rate|0.2;2|1|ABC123|Standard's rate|0.2"));
        // Each successful Save emits exactly one signal, and its argument is Catalogue::Taxes.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.first().first().value<TillEvents::Catalogue>(), TillEvents::Catalogue::Taxes);
    }

    void copiesAreUpdatedAllOrNothing()
    {
        seedLinkedTax();
        // This trigger makes every update on itemtax fail. The tax row itself must then stay at
        // 0.2, which shows that the tax and its links are written all-or-nothing.
        t.exec(QStringLiteral("create trigger itemtax_refuse before update on itemtax for each row "
                              "signal sqlstate '45000' set message_text = 'links are locked'"));
        TaxStore store(t.till());
        const bool saved = store.Save(1, QStringLiteral("VAT"), QStringLiteral("0.175"));
        // The trigger is dropped before any check, so a failing check cannot leave it in place.
        t.exec(QStringLiteral("drop trigger itemtax_refuse"));
        QVERIFY(!saved);
        QCOMPARE(t.messages().errors().size(), 1);
        // The database's own message goes to the log, and the user sees a single error.
        QVERIFY(t.logText().contains(QStringLiteral("links are locked")));
        QCOMPARE(taxes(), QStringLiteral("1|VAT|0.2|;2|Low|0.05|"));
        QCOMPARE(links(), QStringLiteral("1|1|5000|VAT|0.2;2|1|ABC123|VAT|0.2"));
    }

    void find()
    {
        seedLinkedTax();
        TaxStore store(t.till());
        // An empty search is refused with a message instead of listing every tax.
        QVERIFY(store.Find(QString()).isEmpty());
        QCOMPARE(t.messages().errors(), QStringList{"Please enter few characters in description"});
        // Only "Low" contains "o", so the search matches by substring.
        const Rows found = store.Find(QStringLiteral("o"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().text(QStringLiteral("description")), QStringLiteral("Low"));
        // Text shaped like an SQL condition matches nothing, so it is treated as search text.
        QVERIFY(store.Find(QStringLiteral("' or ''='")).isEmpty()); // text, not SQL
    }

    void deleteTakesTheLinksSoTheSaleChargesNoMissingTax()
    {
        seedLinkedTax();
        // Product 1 now carries both taxes. Deleting tax 1 must remove its two links and keep this
        // Low link.
        t.exec(QStringLiteral("insert into itemtax values(1,2,'5000','Low',0.05)"));
        TaxStore store(t.till());
        // Answering No leaves all three links.
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Delete(1));
        QCOMPARE(t.value(QStringLiteral("select count(*) from itemtax")).toInt(), 3);

        QVERIFY(store.Delete(1));
        QCOMPARE(taxes(), QStringLiteral("2|Low|0.05|"));
        QCOMPARE(links(), QStringLiteral("1|2|5000|Low|0.05"));

        // Basket 7 holds two units of "5000" at 1.00 and one "ABC123" at 2.00. ABC123 no longer
        // has any tax, and 5000 has Low: 2 × 1.00 × 0.05 = 0.10.
        EngineSeed(t.db()).basket(7, QStringLiteral("5000"), 2);
        EngineSeed(t.db()).basket(7, QStringLiteral("ABC123"), 1);
        t.messages().clear();
        const TaxEngine::Result r = TaxEngine(t.till()).CalculateTaxes(7);
        QVERIFY(r.ok);
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('\n'))));
        QCOMPARE(r.TotalTax, 0.10); // Low on two units at 1.00 only
    }

    void manageListsRealTaxesAndTheProductsOwn()
    {
        seedLinkedTax();
        // Adds a 'temp' placeholder so the next check can show that LoadTaxes leaves it out.
        TaxStore(t.till()).New();
        ItemTaxStore store(t.till());
        const Rows all = store.LoadTaxes();
        QCOMPARE(all.size(), 2); // not the placeholder
        // RefreshItemTax gives the descriptions of a product's links. Itemcode 0 gives an empty
        // list and "Invalid product".
        QCOMPARE(store.RefreshItemTax(2), QStringList{"VAT"});
        QVERIFY(t.messages().errors().isEmpty());
        QVERIFY(store.RefreshItemTax(0).isEmpty());
        QCOMPARE(t.messages().errors(), QStringList{"Invalid product"});
    }

    void addRefusals_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("itemcode");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<qint64>("taxid");
        QTest::addColumn<QString>("error");
        const int yes = Messages::Yes;
        // Each row is a refused Add. "ABC123" belongs to product 2, so it is refused with product
        // 1. Tax 1 is already on product 1. Tax 3 is the placeholder made in addRefusals and is
        // refused as if no tax were chosen.
        QTest::newRow("not confirmed") << int(Messages::No) << qint64(1) << "5000" << qint64(2) << "";
        QTest::newRow("no product") << yes << qint64(0) << "5000" << qint64(2) << "Invalid product";
        QTest::newRow("no barcode") << yes << qint64(1) << "" << qint64(2) << "Invalid barcode";
        QTest::newRow("no tax chosen") << yes << qint64(1) << "5000" << qint64(0) << "Please select the tax from table";
        QTest::newRow("barcode of another product") << yes << qint64(1) << "ABC123" << qint64(2)
                                                    << "Invalid product or barcode";
        QTest::newRow("already added") << yes << qint64(1) << "5000" << qint64(1) << "This tax already added to product";
        QTest::newRow("a placeholder tax") << yes << qint64(1) << "5000" << qint64(3) << "Please select the tax from table";
    }
    void addRefusals()
    {
        QFETCH(int, answer);
        QFETCH(qint64, itemcode);
        QFETCH(QString, barcode);
        QFETCH(qint64, taxid);
        QFETCH(QString, error);
        seedLinkedTax();
        // With taxes 1 and 2 seeded, the placeholder takes id 3. That makes the "a placeholder
        // tax" row point at it.
        QCOMPARE(TaxStore(t.till()).New(), 3);
        const QString before = links();
        t.messages().answers.enqueue(answer);
        QVERIFY(!ItemTaxStore(t.till()).Add(itemcode, barcode, taxid));
        // The confirmation is asked first, in every row.
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to add this tax ?"});
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(links(), before);
    }

    void addCopiesTheTaxRowForATextBarcode()
    {
        seedLinkedTax();
        ItemTaxStore store(t.till());
        const Rows listed = store.LoadTaxes();
        // Changed after the list was read: the link takes the stored row.
        t.exec(QStringLiteral("update tax set value=0.06 where taxid=2"));
        // Adding tax 2 to product 2 by its barcode copies the description and value from the
        // stored tax row.
        QVERIFY(store.Add(2, QStringLiteral("ABC123"), 2));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(links(), QStringLiteral("1|1|5000|VAT|0.2;2|1|ABC123|VAT|0.2;2|2|ABC123|Low|0.06"));
        QCOMPARE(store.RefreshItemTax(2), (QStringList{"VAT", "Low"}));

        EngineSeed(t.db()).basket(8, QStringLiteral("ABC123"), 1);
        QCOMPARE(TaxEngine(t.till()).CalculateTaxes(8).TotalTax, 0.52); // 2.00 x (0.20 + 0.06)
    }

    void deleteAsksTwice_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<qint64>("itemcode");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("removed");
        const int yes = Messages::Yes, no = Messages::No;
        // Delete asks the same question twice. Answering No the first time, or an invalid product
        // or description after the first Yes, stops after one question. Only Yes twice removes the
        // link.
        QTest::newRow("no at first") << QList<int>{no} << qint64(1) << "VAT" << "" << 1 << false;
        QTest::newRow("no product") << QList<int>{yes} << qint64(0) << "VAT" << "Invalid product" << 1 << false;
        QTest::newRow("no tax shown") << QList<int>{yes} << qint64(1) << "" << "Please select tax from list" << 1 << false;
        QTest::newRow("no at second") << QList<int>{yes, no} << qint64(1) << "VAT" << "" << 2 << false;
        QTest::newRow("yes twice") << QList<int>{yes, yes} << qint64(1) << "VAT" << "" << 2 << true;
    }
    void deleteAsksTwice()
    {
        QFETCH(QList<int>, answers);
        QFETCH(qint64, itemcode);
        QFETCH(QString, description);
        QFETCH(QString, error);
        QFETCH(int, questions);
        QFETCH(bool, removed);
        seedLinkedTax();
        for (int a : answers)
            t.messages().answers.enqueue(a);
        QCOMPARE(ItemTaxStore(t.till()).Delete(itemcode, description), removed);
        // QStringList(n, text) builds the expected n repeated prompts.
        QCOMPARE(t.messages().confirms(), QStringList(questions, QStringLiteral("Are you sure to remove this tax ?")));
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        // Only product 1's "VAT" link goes, and product 2's link to the same tax stays.
        QCOMPARE(links(), removed ? QStringLiteral("2|1|ABC123|VAT|0.2") : QStringLiteral("1|1|5000|VAT|0.2;2|1|ABC123|VAT|0.2"));
    }
};

QTEST_GUILESS_MAIN(TestTaxStore)
#include "test_taxstore.moc"
