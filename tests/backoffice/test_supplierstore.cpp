/*
 * Tests SupplierStore directly against a test database, with no screens. Before each test the
 * database is reset and the current staff is set to Manager. New hands out a placeholder row named
 * 'temp' for each member of staff. Save asks for confirmation, then checks the fields in a fixed
 * order and refuses a duplicate name. Find searches names and Delete removes a row. The helper
 * acme fills every required field, row reads a supplier back as one string for before-and-after
 * comparisons, and seedBrakes adds a real supplier 50 that has no staff.
 */
#include "backoffice/supplierstore.h"
#include "core/session.h"
#include "testdatabase.h"

#include <QTest>

/// Suppliers: the checks of Save in their order, each refusal writing
/// nothing; names unique among real suppliers while placeholders of several
/// staff stand side by side; Find by name as typed; a supplier gone from
/// under the screen.
class TestSupplierStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_supplier")};

    /// Acme on the placeholder row `supplierid`, every required field filled.
    static SupplierFields acme(qint64 supplierid)
    {
        SupplierFields s;
        s.supplierid = supplierid;
        s.name = QStringLiteral("Acme Foods");
        s.email = QStringLiteral("orders@acme.example");
        s.telephone = QStringLiteral("0123 456");
        s.address = QStringLiteral("1 Mill Lane\nTown");
        s.postcode = QStringLiteral("AB1 2CD");
        s.country = QStringLiteral("UK");
        s.customerid = QStringLiteral("ACC-9");
        return s;
    }
    // The ten stored columns are joined with '|' into one string, so one comparison shows whether
    // a call changed anything in the row.
    QString row(qint64 id)
    {
        return t.value(QStringLiteral("select concat_ws('|',name,email,url,fax,telephone,address,postcode,country,"
                                      "customerid,staff) from supplier where supplierid=?"),
                       {id})
            .toString();
    }
    // Supplier 50 has no staff, so it is a real supplier rather than anyone's placeholder; it is
    // used for name clashes and for saving over an existing row.
    void seedBrakes()
    {
        t.exec(QStringLiteral("insert into supplier(supplierid,name,telephone) values(50,'Brakes','1')"));
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Manager");
    }

    // A repeated New by the same staff returns the same placeholder. After Save turns that
    // placeholder into a real supplier, New must hand out a different id.
    void placeholdersPerCreator()
    {
        SupplierStore store(t.till());
        const qint64 first = store.New();
        QVERIFY(first > 0);
        QCOMPARE(store.New(), first);
        // A second member of staff pressing New gets a 'temp' of their own.
        t.session().CurrentStaff = QStringLiteral("Other");
        const qint64 second = store.New();
        QVERIFY2(second > 0 && second != first, qPrintable(t.messages().all().join(QLatin1Char('/'))));
        QCOMPARE(t.value(QStringLiteral("select count(*) from supplier where name='temp'")).toInt(), 2);
        t.session().CurrentStaff = QStringLiteral("Manager");
        QVERIFY2(store.Save(acme(first)), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        QVERIFY(store.New() != first);
    }

    // Each row breaks exactly one field while acme keeps the rest valid, so Save is expected to
    // report only that field's error. Email needs both '@' and '.'. The uppercase "BRAKES" shows
    // that the name clash ignores case.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("email without @") << "email" << "orders.acme.example" << "Invalid email";
        QTest::newRow("email without .") << "email" << "orders@acme" << "Invalid email";
        QTest::newRow("name") << "name" << "" << "Supplier name should not empty";
        QTest::newRow("telephone") << "telephone" << "" << "Telephone number should not empty";
        QTest::newRow("address") << "address" << "" << "Address should not empty";
        QTest::newRow("post code") << "postcode" << "" << "Post code should not empty";
        QTest::newRow("country") << "country" << "" << "Country should not empty";
        QTest::newRow("name taken") << "name" << "Brakes" << "Supplier name already exist";
        QTest::newRow("name taken, other case") << "name" << "BRAKES" << "Supplier name already exist";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        seedBrakes();
        SupplierStore store(t.till());
        const qint64 id = store.New();
        SupplierFields s = acme(id);
        // This maps each column name in the data to the member it overwrites, so only the field
        // named by the row changes.
        const std::pair<const char*, QString*> fields[] = {{"email", &s.email},         {"name", &s.name},
                                                           {"telephone", &s.telephone}, {"address", &s.address},
                                                           {"postcode", &s.postcode},   {"country", &s.country}};
        for (const auto& [name, f] : fields)
            if (field == QLatin1String(name))
                *f = value;
        // The row is read before the refused Save so the test can prove that nothing was written.
        const QString before = row(id);
        QVERIFY(!store.Save(s));
        QCOMPARE(t.messages().errors(), QStringList{error});
        // Asked first, then refused with nothing written.
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to save this supplier details ?")});
        QCOMPARE(row(id), before);
    }

    // These cases check three things. An empty email is accepted. Supplier 50 may save its own
    // name "Brakes" without clashing with itself. Quotes, '&', '%' and accents are stored exactly
    // as typed.
    void saveAcceptsOptionalAndTypedText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::newRow("no email") << "Acme Foods" << "";
        QTest::newRow("its own name again") << "Brakes" << "b@brakes.example";
        QTest::newRow("quotes, percent, accents") << "O'Brien & \"Sons\" 100% Süd" << "o'b@x.example";
    }
    void saveAcceptsOptionalAndTypedText()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        seedBrakes();
        SupplierStore store(t.till());
        // Only the "Brakes" case saves over the seeded row 50; the other cases save over a new
        // placeholder.
        const qint64 id = name == QLatin1String("Brakes") ? 50 : store.New();
        SupplierFields s = acme(id);
        s.name = name;
        s.email = email;
        QVERIFY2(store.Save(s), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        // url and fax stay empty because acme never sets them. Staff stays empty on seeded row 50
        // but is Manager on a placeholder made by New.
        QCOMPARE(row(id), QStringList({name, email, QString(), QString(), s.telephone, s.address, s.postcode,
                                       s.country, s.customerid,
                                       id == 50 ? QString() : QStringLiteral("Manager")})
                              .join(QLatin1Char('|')));
    }

    // An enqueued No answers the next confirmation. Save and Delete then return false without an
    // error and without changing the row.
    void answeringNoWritesNothing()
    {
        SupplierStore store(t.till());
        const qint64 id = store.New();
        const QString before = row(id);
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Save(acme(id)));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(row(id), before);
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Delete(id));
        QCOMPARE(row(id), before);
    }

    // The decoy names show that '%' and '_' are taken literally. If "100%" were treated as a
    // wildcard it would also match "1000 Crates", and "y_O" would also match "Bakery One".
    void findByNameAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("part of a name") << "ake" << QStringList{"Brakes", "Bakery_One"};
        QTest::newRow("percent as typed") << "100%" << QStringList{"100% Juice"};
        QTest::newRow("underscore as typed") << "y_O" << QStringList{"Bakery_One"};
        QTest::newRow("quote") << "O'B" << QStringList{"O'Brien"};
        QTest::newRow("accented") << "Süd" << QStringList{"Süd Obst"};
        QTest::newRow("nobody") << "zz" << QStringList{};
    }
    void findByNameAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        for (const char* n : {"Brakes", "Bakery_One", "100% Juice", "1000 Crates", "O'Brien", "Süd Obst", "Bakery One"})
            t.exec(QStringLiteral("insert into supplier(name) values(?)"), {QString::fromUtf8(n)});
        // "Bakery One" contains "ake" but must not match "y_O", so it is added to the expected
        // list only for this case.
        if (typed == QLatin1String("ake"))
            found << QStringLiteral("Bakery One");
        SupplierStore store(t.till());
        QStringList names;
        for (const Row& r : store.Find(typed))
            names << r.text(QStringLiteral("name"));
        // Both lists are sorted because Find's row order is not part of the check.
        names.sort();
        found.sort();
        QCOMPARE(names, found);
        QVERIFY(t.messages().all().isEmpty());
    }

    // With 25 matching names, Find returns only 20. An empty name returns nothing and raises an
    // error.
    void findRefusesEmptyNameAndListsAtMostTwenty()
    {
        for (int i = 0; i < 25; ++i)
            t.exec(QStringLiteral("insert into supplier(name) values(?)"), {QStringLiteral("Farm %1").arg(i)});
        SupplierStore store(t.till());
        QVERIFY(store.Find(QString()).isEmpty());
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Please enter few characters in name")});
        QCOMPARE(store.Find(QStringLiteral("Farm")).size(), 20);
    }

    // Once the placeholder is deleted, saving it, deleting it again and deleting id 0 each fail
    // with the same error, which gives three errors in total.
    void aSupplierGoneIsNotSavedOrDeleted()
    {
        SupplierStore store(t.till());
        const qint64 id = store.New();
        QVERIFY(store.Delete(id));
        QCOMPARE(t.value(QStringLiteral("select count(*) from supplier")).toInt(), 0);
        QVERIFY(!store.Save(acme(id)));
        QVERIFY(!store.Delete(id));
        QVERIFY(!store.Delete(0));
        QCOMPARE(t.messages().errors(), QStringList(3, QStringLiteral("Please select any supplier")));
        QCOMPARE(t.value(QStringLiteral("select count(*) from supplier")).toInt(), 0);
    }

    // The hook runs before each statement on this test's connection. The first time an update of
    // supplier is about to run, the other store saves the same name on its own connection. This
    // Save must then refuse and leave our placeholder as it was.
    void aNameTakenOnAnotherTillMeanwhileIsRefused()
    {
        // Both tills check the name while it is free; the other till saves
        // it just before this one writes.
        SupplierStore store(t.till());
        const qint64 ours = store.New();
        Session otherSession;
        otherSession.CurrentStaff = QStringLiteral("Other");
        std::unique_ptr<Database> otherDb = t.openSecondConnection(otherSession);
        // The second context shares messages, clock, log and events with the test but has its own
        // connection and session, so New treats it as a different member of staff.
        TillContext other{*otherDb, t.messages(), otherSession, t.clock(), t.log(), t.events()};
        SupplierStore otherStore(other);
        const qint64 theirs = otherStore.New();
        QVERIFY(theirs > 0 && theirs != ours);
        bool theirsSaved = false;
        t.db().beforeStatement = [&](const QString& sql) {
            if (sql.startsWith(QLatin1String("update supplier")) && !theirsSaved)
                theirsSaved = otherStore.Save(acme(theirs));
        };
        const bool saved = store.Save(acme(ours));
        // The hook is removed so that the checking queries below do not trigger it.
        t.db().beforeStatement = nullptr;
        QVERIFY(theirsSaved);
        QVERIFY(!saved);
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Supplier name already exist")});
        // group_concat means a second row named Acme Foods would produce a list of ids and fail
        // the comparison, rather than pass unnoticed.
        QCOMPARE(t.value(QStringLiteral("select group_concat(supplierid) from supplier where name='Acme Foods'")).toLongLong(),
                 theirs);
        QCOMPARE(row(ours), QStringLiteral("temp|||||||||Manager"));
    }

    // Deleting a supplier leaves items that name it untouched, so item 111 still holds supplier
    // 50.
    void deleteLeavesProductsNamingIt()
    {
        seedBrakes();
        t.exec(QStringLiteral("insert into item(description,barcode,supplier) values('Pads','111',50)"));
        SupplierStore store(t.till());
        QVERIFY(store.Delete(50));
        QCOMPARE(t.value(QStringLiteral("select supplier from item where barcode='111'")).toInt(), 50);
    }
};

QTEST_GUILESS_MAIN(TestSupplierStore)
#include "test_supplierstore.moc"
