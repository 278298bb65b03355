/*
 * Exercises PriceChange against a database reset before every test: Find against department, price
 * and keyword filters, and SetPrice against the prices and margins it writes, what it refuses and
 * how it rolls back. Each test starts from six products added in init, which the tests refer to as
 * itemcodes 1 to 6 in insert order. Results are read back as one string from prices(), so a single
 * comparison covers every row. The recorded messages show what the user would have been told.
 */
#include "core/tillevents.h"
#include "stock/pricechange.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

/// The price change against the test database: which products a search
/// lists, and one new price for all of them in one unit of work.
class TestPriceChange : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_pricechange")};

    // Inserts one product and returns its itemcode, taken as the largest in the table; the barcode
    // is the first 15 characters of the description. The default cost 12 over 24 units gives a
    // unit cost of 0.5, which the expected margins in SetPrice's test depend on.
    qint64 add(const QString& description, const QString& category, double price, double cost = 12,
               int units = 24, double margin = 33)
    {
        t.exec(QStringLiteral("insert into item(description,category,barcode,unitprice,costprice,packunits,"
                              "profitmargin) values(?,?,?,?,?,?,?)"),
               {description, category, description.left(15), price, cost, units, margin});
        return t.value(QStringLiteral("select max(itemcode) from item")).toLongLong();
    }
    // Every product as description=unitprice/profitmargin in itemcode order, joined with ', ', so
    // one comparison covers the whole table.
    QString prices()
    {
        return t
            .value(QStringLiteral("select group_concat(concat(description,'=',unitprice,'/',profitmargin) "
                                  "order by itemcode separator ', ') from item"))
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // Itemcodes 1 to 6 in this order; the two Rice rows differ only in that one holds literal
        // % and _ characters.
        add(QStringLiteral("Chocolate Bar"), QStringLiteral("Grocery"), 1.00);
        add(QStringLiteral("Choc nut bar"), QStringLiteral("Grocery"), 0.80);
        add(QStringLiteral("Bar of choc"), QStringLiteral("Grocery"), 1.00);
        add(QStringLiteral("Chocolate Bar XL"), QStringLiteral("Confectionary"), 1.00);
        add(QStringLiteral("Rice 50%_off"), QStringLiteral("Grocery"), 2.10);
        add(QStringLiteral("Rice 50 kilo"), QStringLiteral("Grocery"), 2.10);
    }

    void findLists_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QStringList>("found");
        // A price of 0 means no price filter and empty keywords mean no keyword filter; Chocolate
        // Bar XL also costs 1.00 but is in another department.
        QTest::newRow("price only, within the department")
            << "Grocery" << 1.00 << "" << QStringList{"Chocolate Bar", "Bar of choc"};
        QTest::newRow("keywords only")
            << "Grocery" << 0.0 << "choc" << QStringList{"Chocolate Bar", "Choc nut bar", "Bar of choc"};
        QTest::newRow("both") << "Grocery" << 0.80 << "choc" << QStringList{"Choc nut bar"};
        // With a comma the first word must appear and the second after it: Bar of choc has both
        // words but in the other order, so it is left out.
        QTest::newRow("comma: first word, later the second")
            << "Grocery" << 0.0 << "choc,bar" << QStringList{"Chocolate Bar", "Choc nut bar"};
        QTest::newRow("another department")
            << "Confectionary" << 0.0 << "choc,bar" << QStringList{"Chocolate Bar XL"};
        QTest::newRow("typed % and _ match themselves")
            << "Grocery" << 0.0 << "50%_" << QStringList{"Rice 50%_off"};
        QTest::newRow("price to the penny")
            << "Grocery" << 2.1 << "rice" << QStringList{"Rice 50%_off", "Rice 50 kilo"};
        // 2.11 matches neither 2.10 row, so prices are compared exactly to the penny.
        QTest::newRow("a penny off") << "Grocery" << 2.11 << "" << QStringList{};
    }
    void findLists()
    {
        QFETCH(QString, category);
        QFETCH(double, price);
        QFETCH(QString, keywords);
        QFETCH(QStringList, found);
        PriceChange change(t.till());
        const auto rows = change.Find(category, price, keywords);
        QVERIFY(rows);
        QStringList descriptions;
        for (const Row& r : *rows)
            descriptions << r.text(QStringLiteral("description"));
        QCOMPARE(descriptions, found);
        // A successful search shows no message of any kind.
        QVERIFY(t.messages().all().isEmpty());
    }

    void findNeedsPriceOrKeywords()
    {
        PriceChange change(t.till());
        // Price 0 together with no keywords is refused and returns no rows.
        QVERIFY(!change.Find(QStringLiteral("Grocery"), 0, QString()));
        QCOMPARE(t.messages().errors(), QStringList{"Please specify unit price or keywords or both"});
    }

    void setPriceRepricesEveryListedProduct()
    {
        // A product with no cost price and one with no pack units keep their margins, 40 and 41,
        // while still taking the new price.
        const qint64 noCost = add(QStringLiteral("Loose"), QStringLiteral("Grocery"), 1.00, 0, 24, 40);
        const qint64 noUnits = add(QStringLiteral("Odd"), QStringLiteral("Grocery"), 1.00, 12, 0, 41);
        PriceChange change(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // Chocolate Bar's margin becomes 50: unit cost 12 / 24 = 0.5, and (0.75 − 0.5) / 0.5 × 100
        // = 50. Itemcode 2 is not in the list and stays 0.8/33.
        QVERIFY(change.SetPrice({1, 3, noCost, noUnits}, 0.75));
        QVERIFY(t.messages().all().isEmpty());
        QCOMPARE(prices(), QStringLiteral("Chocolate Bar=0.75/50, Choc nut bar=0.8/33, Bar of choc=0.75/50, "
                                          "Chocolate Bar XL=1/33, Rice 50%_off=2.1/33, Rice 50 kilo=2.1/33, "
                                          "Loose=0.75/40, Odd=0.75/41"));
        // One catalogueChanged signal for the whole batch, not one per product.
        QCOMPARE(changed.size(), 1);
    }

    void setPriceRefused_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("error");
        QTest::newRow("before Find") << false << 1.0 << "Please find and list the items";
        QTest::newRow("new price 0") << true << 0.0 << "Please enter valid new price";
    }
    void setPriceRefused()
    {
        QFETCH(bool, listed);
        QFETCH(double, price);
        QFETCH(QString, error);
        const QString before = prices();
        PriceChange change(t.till());
        // An empty list stands for nothing having been listed; the new price 0 row passes items 1
        // and 2, so only the price is wrong.
        QVERIFY(!change.SetPrice(listed ? QList<qint64>{1, 2} : QList<qint64>{}, price));
        QCOMPARE(t.messages().errors(), QStringList{error});
        QCOMPARE(prices(), before);
    }

    void setPriceIsAllOrNothing()
    {
        const QString before = prices();
        int updates = 0;
        // The third update throws after two have already run, so an unchanged table shows those
        // two were rolled back.
        t.db().beforeStatement = [&](const QString& sql) {
            if (sql.startsWith(QLatin1String("update item")) && ++updates == 3)
                throw DbError(QStringLiteral("Execute"), QStringLiteral("forced failure"));
        };
        PriceChange change(t.till());
        QVERIFY(!change.SetPrice({1, 2, 3, 4}, 0.99));
        t.db().beforeStatement = nullptr;
        // Exactly three updates: SetPrice stops at the failure instead of going on to item 4.
        QCOMPARE(updates, 3);
        QCOMPARE(prices(), before);
        // The failure gives the user one error, and its detail goes to the log.
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.logText().contains(QLatin1String("forced failure")));
    }
};

QTEST_MAIN(TestPriceChange)
#include "test_pricechange.moc"
