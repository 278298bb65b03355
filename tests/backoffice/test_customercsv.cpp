/*
 * Tests CustomerCsv export, import and its command wrapper against a reset database, with Manager
 * as the current staff. The round trip renders the customers, resets the database, imports the
 * bytes and compares the rows. Each data-driven row adds one bad line after good data. It expects
 * no change to the table, added equal to 0, and an error that starts with the bad line's number.
 * The file-based command is run with a temporary directory.
 */
#include "backoffice/customercsv.h"
#include "core/session.h"
#include "testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

/// Customers to and from CSV: typed text survives a round trip, credit
/// starts at 0, and one bad row imports nothing and is named by its line.
class TestCustomerCsv : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_customercsv")};

    // The exact header line, in the exported column order and ending in CRLF. The imports below
    // depend on it being the first line.
    static QByteArray header() { return "customerid,firstname,surname,address,telephone,email,creditlimit,credit,barcode\r\n"; }
    QString customers()
    {
        // Joins every customer into one string, ordered by id and separated by '#'. A missing
        // barcode becomes empty text, so a whole table can be compared in one QCOMPARE.
        return t.value(QStringLiteral("select group_concat(concat_ws('|',firstname,surname,address,telephone,email,"
                                      "creditlimit,credit,coalesce(barcode,'')) order by customerid separator '#') from customer"))
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // The import stamps the current staff on each new row, which the staff count after the
        // round trip checks.
        t.session().CurrentStaff = QStringLiteral("Manager");
    }

    void typedTextSurvivesARoundTrip()
    {
        t.exec(QStringLiteral("insert into customer(firstname,surname,address,telephone,email,creditlimit,credit,barcode) "
                              "values(?,?,?,?,?,?,?,?)"),
               {QStringLiteral("Seán"), QStringLiteral("O'Brien"), QStringLiteral("\"The Mill\", Lane 5\r\nTown, 100%"),
                QStringLiteral("0123"), QStringLiteral("sean@example.com"), 150.5, 40.25,
                QStringLiteral("6000000000000016")});
        // Bob fills only the first name and limit. The 'temp' row with limit 0 is the placeholder
        // shape that export must leave out.
        t.exec(QStringLiteral("insert into customer(firstname,creditlimit) values('Bob',20),('temp',0)"));
        const QString before = customers();
        QByteArray csv;
        QString error;
        QVERIFY2(CustomerCsv::render(t.till(), &csv, &error), qPrintable(error));
        QVERIFY(csv.startsWith(header()));
        QVERIFY(!csv.contains("temp")); // an unfinished placeholder is no customer
        QVERIFY(csv.contains(QStringLiteral("Seán").toUtf8()));

        // The reset also needs the staff set again, since the import below stamps it.
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Manager");
        const CustomerCsv::ImportResult r = CustomerCsv::import(t.till(), csv);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Two rows come back, Seán and Bob. The placeholder was never exported.
        QCOMPARE(r.added, 2);
        // All as it was but the credit, which starts at 0.
        QString expected = before;
        // Seán's credit of 40.25 comes back as 0. section keeps the first two '#'-separated
        // customers and drops 'temp', which sorts last by id.
        expected.replace(QStringLiteral("|40.25|"), QStringLiteral("|0|"));
        expected = expected.section(QLatin1Char('#'), 0, 1);
        QCOMPARE(customers(), expected);
        QCOMPARE(t.value(QStringLiteral("select count(*) from customer where staff='Manager'")).toInt(), 2);
    }

    void aBadRowImportsNothing_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("error");
        const QByteArray good = ",Ann,Lee,\"1 High St\nTown\",,,100,0,\r\n"; // lines 2 and 3
        QTest::newRow("limit 0") << QByteArray(good + ",Cy,,,,,0,0,\r\n") << "line 4: Credit limit should not less than 0";
        QTest::newRow("limit not a number") << QByteArray(good + ",Cy,,,,,lots,0,\r\n") << "line 4: Credit limit should not less than 0";
        QTest::newRow("no first name") << QByteArray(good + ",,Lee,,,,10,0,\r\n") << "line 4: First name should not empty";
        QTest::newRow("15-character card") << QByteArray(good + ",Cy,,,,,10,0,600000000000001\r\n")
                                           << "line 4: Barcode should have minimum 16 digits";
        QTest::newRow("card twice in the file")
            << QByteArray(",Cy,,,,,10,0,6000000000000024\r\n,Di,,,,,10,0,6000000000000024\r\n")
            << "line 3: Barcode already exist in system (as on line 2)";
        QTest::newRow("card of a customer in the shop") << QByteArray(good + ",Cy,,,,,10,0,6000000000000016\r\n")
                                                        << "line 4: Barcode already exist in system";
        // A row that carries the existing id 50 is refused, because the import only adds
        // customers.
        QTest::newRow("a customer the shop has") << QByteArray(good + "50,Cy,,,,,10,0,\r\n")
                                                 << "line 4: customer 50 already exists; only new customers are imported";
        QTest::newRow("too few fields") << QByteArray(good + ",Cy,,,,,10,0\r\n") << "line 4: 8 fields where 9 are expected";
        // A quote left open runs to the end of the file. Only the line prefix is fixed for this
        // case.
        QTest::newRow("a quote left open") << QByteArray(good + ",\"Cy,,,,,10,0,\r\n") << "line 4";
    }
    void aBadRowImportsNothing()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, error);
        // Bob at id 50 holds card …016, which the duplicate-id and shop-card cases collide with.
        t.exec(QStringLiteral("insert into customer(customerid,firstname,creditlimit,barcode) "
                              "values(50,'Bob',100,'6000000000000016')"));
        const QString before = customers();
        const CustomerCsv::ImportResult r = CustomerCsv::import(t.till(), header() + rows);
        QVERIFY(!r.ok);
        QCOMPARE(r.added, 0);
        // Only the start of the error is compared, so the message may carry further detail after
        // it.
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
        QCOMPARE(customers(), before);
    }

    void headerMustLeadTheFile()
    {
        const CustomerCsv::ImportResult r =
            CustomerCsv::import(t.till(), "firstname,surname,creditlimit\r\nAnn,Lee,100\r\n");
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QLatin1String("line 1: the first line must be the header")), qPrintable(r.error));
        QCOMPARE(t.value(QStringLiteral("select count(*) from customer")).toInt(), 0);
    }

    void commandWritesAndReadsFiles()
    {
        t.exec(QStringLiteral("insert into customer(firstname,creditlimit) values('Bob',20)"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("customers.csv"));
        QString said;
        QTextStream out(&said);
        // The second argument is the export file and the third the import file. A result of 0
        // means success.
        QCOMPARE(CustomerCsv::runCommand(t.till(), file, QString(), out), 0);
        QVERIFY(QFile::exists(file));
        t.reset();
        QCOMPARE(CustomerCsv::runCommand(t.till(), QString(), file, out), 0);
        // Only the first name and limit were set. Credit comes back as 0 and the other fields as
        // empty strings.
        QCOMPARE(customers(), QStringLiteral("Bob|||||20|0|"));
        QVERIFY2(said.contains(QLatin1String("1 customers imported")), qPrintable(said));
        // A missing import file returns 1 and reports exactly one error through messages.
        QCOMPARE(CustomerCsv::runCommand(t.till(), QString(), dir.filePath(QStringLiteral("none.csv")), out), 1);
        QCOMPARE(t.messages().errors().size(), 1);
    }
};

QTEST_MAIN(TestCustomerCsv)
#include "test_customercsv.moc"
