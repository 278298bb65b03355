/*
 * Runs the database layer against a private test server, covering positional inserts, invoice
 * creation, bound text, failing queries, nested transactions, column lookup, two tills at once,
 * the creation script runner, schema upgrades, TLS and refused logins. Every test works through
 * the shared TestDatabase t, which init resets first, and reaches the connection, session,
 * messages, clock and log through it. RunQuery and the BeginTransaction pair report failures
 * through messages, while ExecuteSql, a spoiled guard's commit and Row accessors throw DbError,
 * and several tests check which way a failure arrives.
 */
#include "core/database.h"
#include "core/invoicestart.h"
#include "core/schemarunner.h"
#include "core/schemaupgrade.h"
#include "testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

/// The shared connection, the creation script and CreateInvoice against the
/// private test server.
class TestDatabaseAccess : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("core_database")};

private slots:
    // QtTest calls init before every test slot: REQUIRE_DB(t) comes first, then t.reset(), and the
    // tests that count rows from zero rely on that reset.
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
    }

    // The newest version recorded in schemaversion must match the one the program upgrades to.
    void schemaVersionIsRecorded() { QCOMPARE(t.value(QStringLiteral("select max(version) from schemaversion")).toInt(), SchemaUpgrade::currentVersion()); }

    void positionalInserts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        // Each row names the table's columns in their declared order, because the insert below
        // lists no columns and binds values by position.
        auto row = [](const char* table, QStringList cols, QVariantList vals) {
            QTest::newRow(table) << QString::fromLatin1(table) << cols << vals;
        };
        row("category", {"categoryid", "name"}, {3, "Tobacco"});
        row("note", {"noteid", "notevalue", "description"}, {2, 20, "20"});
        row("sysdatatext", {"property", "value"}, {"autoreceipt", "Yes"});
        row("staffpermission", {"staff", "permission"}, {"Ann", "Reports"});
        row("itemtax", {"itemid", "taxid", "barcode", "description", "value"}, {5, 2, "5012345", "VAT", 0.2});
        row("offergroup", {"offerid", "groupno", "units", "amount", "type"}, {7, 1, 3, 2.0, 0});
        row("offeritem", {"offerid", "barcode", "activate", "groupno"}, {7, "5012345", "Yes", 1});
        row("tempitems", {"invoiceid", "barcode", "total", "remain"}, {9, "5012345", 4, 1});
        row("tempgrid", {"invoiceid", "col1", "col2", "col3"}, {9, "-C", "Cash", "5.00"});
        row("invoicetaxes", {"invoiceid", "barcode", "taxid", "taxname", "total", "units", "refund", "invoiceofferid"},
            {9, "5012345", 2, "VAT", 1.194, 3, 0, 0});
        row("invoiceofferitems", {"invoiceofferid", "groupno", "barcode", "actualamount", "reduction", "quantity", "refunded"},
            {4, 1, "5012345", 2.0, 0.4, 3, 0});
        row("refund", {"invoiceid", "kind", "category", "description", "reference", "staff", "refundtime", "units", "amount"},
            {9, 0, "Grocery", "Milk", 12, "Ann", QDateTime(QDate(2012, 5, 9), QTime(9, 5, 7)), 1, 0.99});
        row("paidinout", {"staff", "date", "amount", "description", "inoutstatus"},
            {"Ann", QDateTime(QDate(2012, 5, 9), QTime(9, 5, 7)), 10.5, "Window cleaner", 1});
        row("paperallocation", {"invoiceid", "date", "total"}, {9, QDate(2012, 5, 9), 14.2});
        row("zreport", {"invoiceid", "date"}, {9, QDateTime(QDate(2012, 5, 9), QTime(23, 0, 0))});
    }
    void positionalInserts()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QStringList marks;
        // One ? per value, so each value list must fill every column of its table.
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        t.exec(QStringLiteral("insert into %1 values(%2)").arg(table, marks.join(QLatin1Char(','))), values);
        const Rows rows = t.db().query(QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), table));
        QCOMPARE(rows.size(), 1);
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant got = rows.first().value(columns.at(i));
            const QVariant want = values.at(i);
            // Values come back from the driver in its own types: doubles are compared numerically,
            // date-times and dates as such, and everything else as text, so an id bound as an int
            // matches whatever type it is read back as.
            if (want.typeId() == QMetaType::Double)
                QCOMPARE(got.toDouble(), want.toDouble());
            else if (want.typeId() == QMetaType::QDateTime)
                QCOMPARE(got.toDateTime(), want.toDateTime());
            else if (want.typeId() == QMetaType::QDate)
                QCOMPARE(got.toDate(), want.toDate());
            else
                QCOMPARE(got.toString(), want.toString());
        }
    }

    void invoiceDefaultsAndCreateInvoice()
    {
        t.session().CurrentStaff = QStringLiteral("Ann");
        // On failure the recorded messages are joined into the failure text.
        QVERIFY2(CreateInvoice(t.till()), qPrintable(t.messages().all().join("; ")));
        QVERIFY(t.session().InvoiceOpen);
        const qint64 id = t.session().CurrentInvoiceId;
        QVERIFY(id > 0);
        const Rows rows = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {id});
        QCOMPARE(rows.size(), 1);
        const Row& r = rows.first();
        // A new invoice starts every money column at zero and takes its staff from the session.
        for (const char* c : {"customerid", "total", "discount", "cardcharge", "nettotal", "cash", "card", "coupon",
                              "layaway", "cashback", "changedue", "cancel", "refund"})
            QCOMPARE(r.number(QString::fromLatin1(c)), 0.0);
        // The expected day is fixed, so the invoice date comes from the till's clock rather than
        // the computer's date.
        QCOMPARE(r.value(QStringLiteral("Date")).toDate(), QDate(2012, 5, 9)); // column names ignore case
        QCOMPARE(r.text(QStringLiteral("staff")), QStringLiteral("Ann"));

        // A second call while the sale is open changes nothing.
        QVERIFY(CreateInvoice(t.till()));
        QCOMPARE(t.session().CurrentInvoiceId, id);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoice")).toInt(), 1);
    }

    void dateFoundByMonthRange()
    {
        // The date is written as unpadded text; the between bounds, also unpadded, still find it,
        // and costprice, left out of the insert, reads back as 0.
        t.exec(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,date,voidcancel) "
                              "values(?,?,?,?,?,?,?,?,?)"),
               {1, QStringLiteral("0"), QStringLiteral("News"), QStringLiteral("News"), 1.2, 1, 1.2, QStringLiteral("2012-5-9"), 0});
        QCOMPARE(t.value(QStringLiteral("select count(*) from sale where date between ? and ?"),
                         {QStringLiteral("2012-5-1"), QStringLiteral("2012-5-31")})
                     .toInt(),
                 1);
        QCOMPARE(t.value(QStringLiteral("select costprice from sale")).toDouble(), 0.0);
    }

    void textIsStoredAndFoundExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("O'Brien's \"best\"");
        QTest::newRow("backslash") << QStringLiteral("C:\\till\\n");
        QTest::newRow("wildcards") << QStringLiteral("50% off_now");
        QTest::newRow("accents") << QStringLiteral("Crème brûlée – £2 €");
        QTest::newRow("injection") << QStringLiteral("x'); drop table item; --");
    }
    void textIsStoredAndFoundExactly()
    {
        QFETCH(QString, text);
        t.exec(QStringLiteral("insert into item(description,barcode) values(?,?)"), {text, QStringLiteral("1")});
        // A decoy that differs from the wildcards row only where % and _ stand, so a count of
        // exactly 1 shows the text is matched literally.
        t.exec(QStringLiteral("insert into item(description,barcode) values(?,?)"), {QStringLiteral("50X off-now"), QStringLiteral("2")});
        // Reading each row back unchanged shows quotes, backslashes and accents are bound as
        // values, not spliced into the SQL; the injection row would otherwise end the insert and
        // drop the item table.
        QCOMPARE(t.value(QStringLiteral("select description from item where barcode='1'")).toString(), text);
        QCOMPARE(t.value(QStringLiteral("select count(*) from item where description=?"), {text}).toInt(), 1);
    }

    void failingRunQueryKeepsGoing()
    {
        const Rows before = t.db().RunQuery(QStringLiteral("select 5 as five"));
        QCOMPARE(before.first().integer(QStringLiteral("five")), 5);
        t.session().QueryFailed = 0;
        // RunQuery on a failing statement returns no rows instead of throwing, adds one to
        // QueryFailed, shows one error naming the column and writes it to the log.
        const Rows rows = t.db().RunQuery(QStringLiteral("select nosuchcolumn from item"));
        QVERIFY(rows.isEmpty());
        QCOMPARE(t.session().QueryFailed, 1);
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().contains(QStringLiteral("nosuchcolumn")));
        QVERIFY(t.logText().contains(QStringLiteral("nosuchcolumn")));
        QCOMPARE(before.first().integer(QStringLiteral("five")), 5); // the earlier rows are the caller's own
        // ExecuteSql, by contrast, throws DbError for a failing statement.
        QVERIFY_THROWS_EXCEPTION(DbError, t.db().ExecuteSql(QStringLiteral("update nosuchtable set x=1")));
    }

    void transactionGuardRollsBack()
    {
        // The inner guard joins the outer one, so its commit makes nothing permanent; the failing
        // insert throws, the outer guard goes out of scope uncommitted and both rows are rolled
        // back.
        try {
            Transaction tx(t.db());
            t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
            {
                Transaction inner(t.db()); // joins the outer unit of work
                t.exec(QStringLiteral("insert into category values(2, 'Alcohol')"));
                inner.commit();
            }
            t.db().ExecuteSql(QStringLiteral("insert into nosuchtable values(1)"));
            tx.commit();
        } catch (const DbError&) {
        }
        QCOMPARE(t.value(QStringLiteral("select count(*) from category")).toInt(), 0);
        {
            // A guard opened after the rollback commits normally, showing no transaction was left
            // open.
            Transaction tx(t.db());
            t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
            tx.commit();
        }
        QCOMPARE(t.value(QStringLiteral("select count(*) from category")).toInt(), 1);
    }

    // A part that failed inside a larger unit of work spoils all of it, even
    // when its caller caught the failure and carried on.
    void failedJoinedPartRollsBackTheWhole_data()
    {
        QTest::addColumn<bool>("houseWay"); // BeginTransaction/CommitTransaction instead of a guard
        QTest::newRow("guard") << false;
        QTest::newRow("house routines") << true;
    }
    void failedJoinedPartRollsBackTheWhole()
    {
        QFETCH(bool, houseWay);
        // The inner guard fails and is never committed; the caller swallows the DbError, yet the
        // outer unit of work is marked so that it cannot commit.
        auto joinedPartFails = [this] {
            try {
                Transaction inner(t.db());
                t.exec(QStringLiteral("insert into category values(2, 'Alcohol')"));
                t.db().ExecuteSql(QStringLiteral("insert into nosuchtable values(1)"));
                inner.commit();
            } catch (const DbError&) {
            }
        };
        bool committed = true;
        if (houseWay) {
            // BeginTransaction and CommitTransaction report the spoiled unit of work as a false
            // return plus one error message instead of throwing.
            QVERIFY(t.db().BeginTransaction());
            t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
            joinedPartFails();
            committed = t.db().CommitTransaction();
            QCOMPARE(t.messages().errors().size(), 1);
        } else {
            try {
                Transaction tx(t.db());
                t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
                joinedPartFails();
                // The guard's commit throws instead, with Database::rollbackOnlyText() as its
                // text.
                tx.commit();
            } catch (const DbError& e) {
                committed = false;
                QCOMPARE(e.text(), Database::rollbackOnlyText());
            }
        }
        QVERIFY(!committed);
        // Either way no transaction stays open and the Grocery row added before the failing part
        // is gone.
        QVERIFY(!t.db().inTransaction());
        QCOMPARE(t.value(QStringLiteral("select count(*) from category")).toInt(), 0);
        // The next unit of work starts clean.
        {
            Transaction tx(t.db());
            t.exec(QStringLiteral("insert into category values(3, 'News')"));
            tx.commit();
        }
        QCOMPARE(t.value(QStringLiteral("select count(*) from category")).toInt(), 1);
    }

    void unknownColumnIsAnError()
    {
        const Rows rows = t.db().query(QStringLiteral("select 5 as five, null as nothing"));
        // Column names match regardless of case, a null column is told apart with isNull, and has
        // reports a missing name without throwing, while number and text throw DbError for it.
        QCOMPARE(rows.first().number(QStringLiteral("FIVE")), 5.0);
        QVERIFY(rows.first().isNull(QStringLiteral("nothing")));
        QVERIFY(!rows.first().has(QStringLiteral("fiev")));
        QVERIFY_THROWS_EXCEPTION(DbError, rows.first().number(QStringLiteral("fiev")));
        QVERIFY_THROWS_EXCEPTION(DbError, rows.first().text(QStringLiteral("six")));
    }

    void twoTillsGetTheirOwnInvoices()
    {
        Session other;
        other.CurrentStaff = QStringLiteral("Ann"); // same staff on both tills
        t.session().CurrentStaff = QStringLiteral("Ann");
        // The second connection has its own Session, so each till keeps its own CurrentInvoiceId
        // while sharing messages, clock, log and events with the first.
        auto second = t.openSecondConnection(other);
        QVERIFY(second->isOpen());
        TillContext till2{*second, t.messages(), other, t.clock(), t.log(), t.events()};
        QVERIFY(CreateInvoice(t.till()));
        QVERIFY(CreateInvoice(till2));
        const qint64 first = t.session().CurrentInvoiceId;
        const qint64 secondId = other.CurrentInvoiceId;
        QVERIFY(first != secondId);
        // Clearing InvoiceOpen lets CreateInvoice make a new invoice; its id above the other
        // till's shows ids grow across both connections, while the other session's id stays as it
        // was.
        t.session().InvoiceOpen = false;
        QVERIFY(CreateInvoice(t.till()));
        QVERIFY(t.session().CurrentInvoiceId > secondId);
        QCOMPARE(other.CurrentInvoiceId, secondId);
    }

    void scriptRunnerReportsAndGoesOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.sql"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString db = t.databaseName() + QStringLiteral("_script");
        // The script makes its own database beside the test one and drops any earlier copy first,
        // so reruns start clean.
        f.write(QStringLiteral("DROP DATABASE IF EXISTS %1;\nCREATE DATABASE %1;\nUSE %1;\n"
                               "CREATE TABLE a (x int\nnot null);\nCREATE TABLE b (x int);\n")
                    .arg(db)
                    .toUtf8()); // no "End Of File"
        f.close();
        SchemaRunner runner(&t.messages(), &t.log());
        // SetupDatabase asks one confirmation, then runs the statements, reporting each failure
        // and carrying on with the next.
        const auto result = runner.SetupDatabase(TestDatabase::serverSettings(), path, true);
        QVERIFY(result.failed);
        QCOMPARE(result.statementsRun, 4); // the joined "intnot null" failed, the rest ran
        QCOMPARE(t.messages().confirms().size(), 1);
        const QStringList errors = t.messages().errors();
        QVERIFY(errors.size() >= 3);
        QCOMPARE(errors.last(), QStringLiteral("There is a problem occured in database creation"));
        // Only table b exists, since the statement for a failed; the script's database is then
        // dropped by hand.
        QCOMPARE(t.value(QStringLiteral("select count(*) from information_schema.tables where table_schema=?"), {db}).toInt(), 1);
        t.exec(QStringLiteral("DROP DATABASE ") + db);

        // Answering NO does nothing at all.
        t.messages().clear();
        t.messages().answers.enqueue(Messages::No);
        // A queued No answer to the confirmation stops SetupDatabase before it connects.
        QVERIFY(!runner.SetupDatabase(TestDatabase::serverSettings(), path, true).connected);
    }

    void versionOneDatabaseIsUpgradedWithItsRows()
    {
        // A version-1 database, as the creation script made it before the
        // till's own table came.
        t.exec(QStringLiteral("drop table invoicetill"));
        t.exec(QStringLiteral("update schemaversion set version = 1"));
        // Rows added before the upgrade, which it must keep unchanged.
        t.exec(QStringLiteral("insert into invoice(date,staff,nettotal) values(?,?,?)"), {QDate(2012, 5, 9), QStringLiteral("Ann"), 4.5});
        t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
        QCOMPARE(SchemaUpgrade::version(t.db()), 1);

        const SchemaUpgrade::Result r = SchemaUpgrade::upgrade(t.db());
        QCOMPARE(r.from, 1);
        QCOMPARE(r.to, SchemaUpgrade::currentVersion());
        QCOMPARE(r.applied.size(), SchemaUpgrade::steps().size());
        QCOMPARE(SchemaUpgrade::version(t.db()), SchemaUpgrade::currentVersion());
        // schemaversion gains one row per step applied, on top of the version-1 row.
        QCOMPARE(t.value(QStringLiteral("select count(*) from schemaversion")).toInt(), 1 + int(SchemaUpgrade::steps().size()));
        QCOMPARE(t.value(QStringLiteral("select nettotal from invoice where staff='Ann'")).toDouble(), 4.5);
        QCOMPARE(t.value(QStringLiteral("select name from category where categoryid=1")).toString(), QStringLiteral("Grocery"));
        // This insert works only if the upgrade created invoicetill again.
        t.exec(QStringLiteral("insert into invoicetill(invoiceid,till) values(1,'front')"));

        // Once up to date, a second run changes nothing.
        const SchemaUpgrade::Result again = SchemaUpgrade::upgrade(t.db());
        QVERIFY(again.applied.isEmpty());
        QCOMPARE(t.value(QStringLiteral("select till from invoicetill where invoiceid=1")).toString(), QStringLiteral("front"));
    }

    void upgradeRefusesADatabaseItDoesNotKnow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("newer than the program") << QStringLiteral("insert into schemaversion values(999, now())")
                                                << QStringLiteral("delete from schemaversion where version=999")
                                                << QStringLiteral("newer than this program");
        QTest::newRow("no schema version") << QStringLiteral("rename table schemaversion to oldversion")
                                           << QStringLiteral("rename table oldversion to schemaversion")
                                           << QStringLiteral("no schema version");
    }
    void upgradeRefusesADatabaseItDoesNotKnow()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        QFETCH(QString, reason);
        t.exec(change);
        QString error;
        try {
            SchemaUpgrade::upgrade(t.db());
        } catch (const DbError& e) {
            error = e.text();
        }
        // undo runs before the checks, so a failing check doesn't leave the shared database
        // altered.
        t.exec(undo);
        QVERIFY2(error.contains(reason), qPrintable(error));
        // invoicetill still existing shows the refused upgrade left the tables as they were.
        QCOMPARE(t.value(QStringLiteral("select count(*) from information_schema.tables where table_schema=database() "
                                        "and table_name='invoicetill'")).toInt(), 1);
    }

    // The test server has a certificate of its own (scripts/db makes one);
    // a till told to use TLS gets an encrypted link only from the server the
    // certificate names.
    void tls_data()
    {
        QTest::addColumn<QString>("ca"); // "<server>": the test server's own
        QTest::addColumn<QString>("refusal"); // empty: connects, encrypted
        QTest::newRow("the server's certificate") << QStringLiteral("<server>") << QString();
        QTest::newRow("another certificate") << QStringLiteral("<other>") << QStringLiteral("certificate");
        QTest::newRow("no such file") << QStringLiteral("<dir>/missing.pem") << QStringLiteral("SSL");
        QTest::newRow("unusable path") << QStringLiteral("<dir>/a;b.pem") << QStringLiteral("may not hold");
    }
    void tls()
    {
        QFETCH(QString, ca);
        QFETCH(QString, refusal);
        // The server's certificate path comes from the environment; without it the test is skipped
        // rather than failed.
        const QString serverCert = qEnvironmentVariable("TILLORA_TEST_DB_CERT");
        if (serverCert.isEmpty() || !QFile::exists(serverCert))
            QSKIP("The test server has no certificate (TILLORA_TEST_DB_CERT; scripts/db makes one when it starts it)");
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.pem"));
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A certificate the server doesn't present, written to a temporary file for the
        // another-certificate row.
        f.write("-----BEGIN CERTIFICATE-----\n"
                "MIIBkjCCATmgAwIBAgIUbYicaRUDtvZ3fEDx/A2RxiME8gcwCgYIKoZIzj0EAwIw\n"
                "HjEcMBoGA1UEAwwTTm90IHRoZSBzaG9wIHNlcnZlcjAgFw0yNjEyMTMxMDI2MDNa\n"
                "GA8yMTI2MTExOTEwMjYwM1owHjEcMBoGA1UEAwwTTm90IHRoZSBzaG9wIHNlcnZl\n"
                "cjBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABEBpgzItC69RTMHWSMn1YXL89iOF\n"
                "C9ugBI8Z4X0ZXrOYFFlLqNN89AiXJPflvmVyyG6S1PK96l0QwfNUgrqaZAqjUzBR\n"
                "MB0GA1UdDgQWBBRUkYC9PmqGamgF6/OeGXFyvM6JuzAfBgNVHSMEGDAWgBRUkYC9\n"
                "PmqGamgF6/OeGXFyvM6JuzAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cA\n"
                "MEQCHwj3PpP9yelE0r47lWu+nNczO+4Uko5Clq0n87GEJkYCIQDLTEJsgyfsmyrf\n"
                "Q0lzGA25oSat1Zlrc4LItHGuix7REg==\n"
                "-----END CERTIFICATE-----\n");
        f.close();
        ConnectionSettings cs = TestDatabase::serverSettings();
        // The placeholders in ca are swapped for real paths: the server's certificate, the other
        // certificate, or the temporary directory.
        cs.tlsCa = QString(ca)
                       .replace(QStringLiteral("<server>"), serverCert)
                       .replace(QStringLiteral("<other>"), other)
                       .replace(QStringLiteral("<dir>"), dir.path());
        Session s;
        Database db(s, &t.messages(), &t.log());
        QString error;
        const bool connected = db.ConnectDatabase(cs, t.databaseName(), &error);
        // A row with an empty refusal must connect, any other must fail with an error containing
        // its refusal text, and the session's DbConnected follows the result either way.
        QCOMPARE(connected, refusal.isEmpty());
        QCOMPARE(s.DbConnected, connected);
        if (connected) {
            // Ssl_cipher is empty on an unencrypted session, so a non-empty value shows the link
            // is encrypted.
            const Rows cipher = db.query(QStringLiteral("show session status like 'Ssl_cipher'"));
            QCOMPARE(cipher.size(), 1);
            QVERIFY(!cipher.first().at(1).toString().isEmpty());
        } else {
            QVERIFY2(error.contains(refusal), qPrintable(error));
        }
    }

    void refusedConnection()
    {
        ConnectionSettings cs = TestDatabase::serverSettings();
        cs.password = QStringLiteral("wrong-password");
        Session s;
        Database db(s, &t.messages(), &t.log());
        QString error;
        QVERIFY(!db.ConnectDatabase(cs, t.databaseName(), &error));
        QVERIFY(!s.DbConnected);
        QVERIFY(!error.isEmpty());
        // The refusal text must not echo the password back.
        QVERIFY(!error.contains(QStringLiteral("wrong-password")));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application object, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestDatabaseAccess)
#include "test_database.moc"
