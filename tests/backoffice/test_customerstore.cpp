/*
 * Exercises CustomerStore directly, with no widgets. Each test resets the database and sets
 * Manager as the staff. Scripted answers and the recorded errors and confirms of t.messages()
 * stand in for the dialogs. Customer and payment rows are compared as joined strings. The helpers
 * build a filled CustomerFields, seed Bob at id 50 owing 40.00 of 100.00 with card Card16, and
 * read one customer or all payments as a single string.
 */
#include "backoffice/customerstore.h"
#include "core/database.h"
#include "core/session.h"
#include "testdatabase.h"

#include <QTest>

/// Customers: the checks of Save in their order, each refusal writing
/// nothing; placeholders per member of staff; Find as typed; cards; paying
/// in against the stored credit with the payment recorded; a customer gone
/// from under the screen; the history of a span of days.
class TestCustomerStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_customer")};
    // The 16-character card used by seedBob, the refusal rows and the cards test.
    static inline const QString Card16 = QStringLiteral("6000000000000016");

    /// Ann Smith on the row `customerid`, limit 100.
    static CustomerFields ann(qint64 customerid)
    {
        CustomerFields c;
        c.customerid = customerid;
        c.firstname = QStringLiteral("Ann");
        c.surname = QStringLiteral("Smith");
        c.email = QStringLiteral("ann@example.org");
        c.telephone = QStringLiteral("0123");
        c.address = QStringLiteral("1 High St\nTown");
        // The limit is given as typed text, as the screen would pass it. Save must parse it.
        c.creditlimit = QStringLiteral("100.00");
        return c;
    }
    QString row(qint64 id)
    {
        // A NULL barcode shows as '-', which keeps it apart from an empty one. The staff column
        // shows who created the row.
        return t.value(QStringLiteral("select concat_ws('|',firstname,surname,address,telephone,email,creditlimit,"
                                      "credit,coalesce(barcode,'-'),staff) from customer where customerid=?"),
                       {id})
            .toString();
    }
    /// Bob (id 50) owing 40.00 of 100.00, holding card Card16.
    void seedBob()
    {
        t.exec(QStringLiteral("insert into customer(customerid,firstname,creditlimit,credit,barcode) "
                              "values(50,'Bob',100,40,?)"),
               {Card16});
    }
    QString payments()
    {
        // Empty text rather than NULL when there are no payments, so the "nothing paid" cases
        // compare against QString().
        return t.value(QStringLiteral("select coalesce(group_concat(concat_ws('|',date,customerid,amount,due) "
                                      "order by id separator ';'),'') from customerpayment"))
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Manager");
    }

    void placeholdersPerCreator()
    {
        CustomerStore store(t.till());
        // New makes or returns the placeholder for the current staff. A second call by the same
        // person gives the same id.
        const qint64 first = store.New();
        QVERIFY(first > 0);
        QCOMPARE(store.New(), first);
        t.session().CurrentStaff = QStringLiteral("Other");
        // Another member of staff gets a placeholder of their own.
        QVERIFY(store.New() != first);
        t.session().CurrentStaff = QStringLiteral("Manager");
        QVERIFY2(store.Save(ann(first)), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        // Once saved, the row is a customer and no longer a placeholder, so New makes a fresh one.
        QVERIFY(store.New() != first);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("first name") << "firstname" << "" << "First name should not empty";
        QTest::newRow("limit 0") << "creditlimit" << "0.00" << "Credit limit should not less than 0";
        QTest::newRow("limit below 0") << "creditlimit" << "-5" << "Credit limit should not less than 0";
        QTest::newRow("limit not a number") << "creditlimit" << "ten" << "Credit limit should not less than 0";
        QTest::newRow("limit empty") << "creditlimit" << "" << "Credit limit should not less than 0";
        QTest::newRow("15-character card") << "barcode" << "600000000000001" << "Barcode should have minimum 16 digits";
        QTest::newRow("card of another") << "barcode" << "6000000000000016" << "Barcode already exist in system";
        // 39.99 is under the 40.00 that the row owes after the update below.
        QTest::newRow("limit below the stored credit") << "creditlimit" << "39.99" << "Credit more than credit limit";
    }
    void saveRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        seedBob();
        CustomerStore store(t.till());
        const qint64 id = store.New();
        // The row under test owes 40.00 too.
        t.exec(QStringLiteral("update customer set credit=40 where customerid=?"), {id});
        CustomerFields c = ann(id);
        if (field == QLatin1String("firstname"))
            c.firstname = value;
        else if (field == QLatin1String("creditlimit"))
            c.creditlimit = value;
        else
            c.barcode = value;
        const QString before = row(id);
        QVERIFY(!store.Save(c));
        QCOMPARE(t.messages().errors(), QStringList{error});
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to save this customer ?")});
        // A refused Save leaves every field of the row as it was.
        QCOMPARE(row(id), before);
    }

    void saveAccepts_data()
    {
        QTest::addColumn<QString>("firstname");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("barcode");
        // A limit equal to the credit owed is allowed.
        QTest::newRow("limit equal to the credit") << "Ann" << "40.00" << "";
        // An empty card beside Cardless's empty card does not count as a duplicate.
        QTest::newRow("no card beside another customer without one") << "Ann" << "100" << "";
        // Bob saving his own card must not collide with himself, so this case uses his id 50.
        QTest::newRow("own card again") << "Bob" << "100" << "6000000000000016";
        QTest::newRow("quotes, percent, accents") << "O'Brien \"Jo\" 100% Zoë" << "75.5" << "6000000000000024";
    }
    void saveAccepts()
    {
        QFETCH(QString, firstname);
        QFETCH(QString, limit);
        QFETCH(QString, barcode);
        seedBob();
        t.exec(QStringLiteral("insert into customer(firstname,creditlimit,barcode) values('Cardless',10,'')"));
        CustomerStore store(t.till());
        const qint64 id = firstname == QLatin1String("Bob") ? 50 : store.New();
        t.exec(QStringLiteral("update customer set credit=40 where customerid=?"), {id});
        CustomerFields c = ann(id);
        c.firstname = firstname;
        c.creditlimit = limit;
        c.barcode = barcode;
        QVERIFY2(store.Save(c), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        // Expected limit traced through QString::number: "40.00" becomes 40 and "75.5" stays 75.5.
        // Bob's seeded row expects an empty staff field, while a row from New expects Manager.
        QCOMPARE(row(id), QStringList({firstname, c.surname, c.address, c.telephone, c.email,
                                       QString::number(limit.toDouble()), QStringLiteral("40"), barcode,
                                       id == 50 ? QString() : QStringLiteral("Manager")})
                              .join(QLatin1Char('|')));
    }

    void answeringNoChangesNothing()
    {
        seedBob();
        CustomerStore store(t.till());
        const QString before = row(50);
        // Save asks its question before any check, so answering No returns false with no error,
        // even with an empty first name.
        t.messages().answers.enqueue(Messages::No);
        CustomerFields c = ann(50);
        c.firstname.clear(); // would be refused, but the question comes first
        QVERIFY(!store.Save(c));
        QVERIFY(t.messages().errors().isEmpty());
        t.messages().answers.enqueue(Messages::No);
        // Delete also asks first. No keeps the row.
        QVERIFY(!store.Delete(50));
        QCOMPARE(row(50), before);
    }

    void aCustomerGoneIsNotSavedOrPaid()
    {
        seedBob();
        CustomerStore store(t.till());
        // After the delete, Save, PayIn and a second Delete each report "Please select customer",
        // which makes three errors, and write nothing.
        QVERIFY(store.Delete(50));
        QVERIFY(!store.Save(ann(50)));
        // The arguments are the id, the amount paid in and the credit shown on screen.
        QVERIFY(!store.PayIn(50, 10, 40));
        QVERIFY(!store.Delete(50));
        QCOMPARE(t.messages().errors(), QStringList(3, QStringLiteral("Please select customer")));
        QCOMPARE(t.value(QStringLiteral("select count(*) from customer")).toInt(), 0);
        QCOMPARE(payments(), QString());
    }

    void payingIn_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("error");
        QTest::newRow("part") << 15.5 << 40.0 << "24.5" << "";
        QTest::newRow("exactly the credit") << 40.0 << 40.0 << "0" << "";
        QTest::newRow("a penny more") << 40.01 << 40.0 << "40" << "Paying in more than credit";
        // 30 is under the stored 40 but over the 20 shown, and it is still refused.
        QTest::newRow("more than the credit shown") << 30.0 << 20.0 << "40" << "Paying in more than credit";
        // The screen loaded 50.00, but another till's payment left 40.00.
        QTest::newRow("more than the stored credit") << 45.0 << 50.0 << "40" << "Paying in more than credit";
        // Paying in 0 gives no error, no payment row and an empty result.
        QTest::newRow("nothing") << 0.0 << 40.0 << "40" << "";
    }
    void payingIn()
    {
        QFETCH(double, amount);
        QFETCH(double, shown);
        QFETCH(QString, credit);
        QFETCH(QString, error);
        seedBob();
        CustomerStore store(t.till());
        const std::optional<double> left = store.PayIn(50, amount, shown);
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=50")).toString(), credit);
        // A payment is recorded only when there is no error and the amount is above 0. Only then
        // does the result hold a value.
        const bool paid = error.isEmpty() && amount > 0;
        QCOMPARE(left.has_value(), paid);
        const QString today = t.clock().now().date().toString(Qt::ISODate);
        // Row traced for the "part" case: today|50|15.5|24.5, that is, date, customer, amount and
        // the credit left.
        QCOMPARE(payments(), paid ? QStringList({today, QStringLiteral("50"), QString::number(amount), credit})
                                        .join(QLatin1Char('|'))
                                  : QString());
        if (paid)
            QCOMPARE(*left, credit.toDouble());
    }

    void payingInAgainstACreditRaisedOnAnotherTill()
    {
        seedBob();
        // The screen shows 40.00; another till then puts 25.00 more on account.
        Session other;
        // A second connection with its own Session acts as another till writing to the same
        // tables.
        std::unique_ptr<Database> till2 = t.openSecondConnection(other);
        till2->ExecuteSql(QStringLiteral("update customer set credit=credit+25 where customerid=50"));
        CustomerStore store(t.till());
        // The screen shows 40, but the stored credit is now 65. 65 − 30 leaves 35, so the stored
        // credit is the one that counts.
        const std::optional<double> left = store.PayIn(50, 30, 40);
        QVERIFY(left);
        QCOMPARE(*left, 35.0);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=50")).toDouble(), 35.0);
        QCOMPARE(t.value(QStringLiteral("select count(*) from customerpayment where customerid=50 and due=35")).toInt(),
                 1);
    }

    void findAsTyped_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("first and surname") << "an" << "smi" << "" << QStringList{"Ann Smith"};
        // "an" matches Ann and Dan by first name. Zoë does not match.
        QTest::newRow("first name only") << "an" << "" << "" << QStringList{"Ann Smith", "Dan Brown"};
        QTest::newRow("surname only") << "" << "o'b" << "" << QStringList{"Jo O'Brien"};
        // The address is searched only when both names are empty. The % is matched literally, so
        // "500 Road" is left out.
        QTest::newRow("address when no name") << "" << "" << "50%" << QStringList{"Dan Brown"};
        // The underscore is literal too, so "Flat axb" does not match.
        QTest::newRow("underscore as typed") << "" << "" << "a_b" << QStringList{"Jo O'Brien"};
    }
    void findAsTyped()
    {
        QFETCH(QString, first);
        QFETCH(QString, surname);
        QFETCH(QString, address);
        QFETCH(QStringList, found);
        t.exec(QStringLiteral("insert into customer(firstname,surname,address) values('Ann','Smith','500 Road'),"
                              "('Dan','Brown','50% off Lane'),('Jo','O''Brien','Flat a_b'),('Zoë','Smith','Flat axb')"));
        CustomerStore store(t.till());
        QStringList names;
        for (const Row& r : store.Find(first, surname, address))
            names << r.text(QStringLiteral("firstname")) + QLatin1Char(' ') + r.text(QStringLiteral("surname"));
        names.sort();
        QCOMPARE(names, found);
    }

    void findNeedsATextAndListsAtMostTwenty()
    {
        for (int i = 0; i < 25; ++i)
            t.exec(QStringLiteral("insert into customer(firstname) values(?)"), {QStringLiteral("Jan %1").arg(i)});
        CustomerStore store(t.till());
        // With all three texts empty, Find returns nothing and reports this error.
        QVERIFY(store.Find({}, {}, {}).isEmpty());
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Please fill any text box")});
        // 25 names contain "an", but at most 20 rows come back.
        QCOMPARE(store.Find(QStringLiteral("an"), {}, {}).size(), 20);
    }

    void cards()
    {
        seedBob();
        t.exec(QStringLiteral("insert into customer(firstname,barcode) values('Cardless','')"));
        CustomerStore store(t.till());
        QCOMPARE(store.ByCard(Card16)->text(QStringLiteral("firstname")), QStringLiteral("Bob"));
        // An unknown card still returns a result, holding no fields.
        QCOMPARE(store.ByCard(QStringLiteral("6000000000000099"))->size(), 0);
        // A lone line feed loads nobody, not a customer without a card.
        QCOMPARE(store.ByCard(QString())->size(), 0);
    }

    void historyBetweenTheDays()
    {
        seedBob();
        const QDate today = t.clock().now().date();
        // Only invoice 7 should be listed. 8 has nothing on layaway, 9 belongs to customer 51, and
        // 10 is ten days old.
        t.exec(QStringLiteral("insert into invoice(invoiceid,date,customerid,layaway) values"
                              "(7,?,50,12.5),(8,?,50,0),(9,?,51,3),(10,?,50,4)"),
               {today, today, today, today.addDays(-10)});
        // Only the payment from one day ago fits the span. The others are 20 days old or belong to
        // customer 51.
        t.exec(QStringLiteral("insert into customerpayment(date,customerid,amount,due) values"
                              "(?,50,5,35),(?,50,1,34),(?,51,2,0)"),
               {today.addDays(-1), today.addDays(-20), today});
        CustomerStore store(t.till());
        // The span runs from two days ago through today, with both ends included.
        const Rows lay = store.Layaways(50, today.addDays(-2), today);
        QCOMPARE(lay.size(), 1);
        QCOMPARE(lay.first().integer(QStringLiteral("invoiceid")), 7);
        QCOMPARE(lay.first().number(QStringLiteral("layaway")), 12.5);
        const Rows paid = store.Payments(50, today.addDays(-2), today);
        QCOMPARE(paid.size(), 1);
        QCOMPARE(paid.first().number(QStringLiteral("due")), 35.0);
    }
};

QTEST_GUILESS_MAIN(TestCustomerStore)
#include "test_customerstore.moc"
