/*
 * Exercises ItemsCsv's Export and Import against a test database that init resets before every
 * test, then reads the stored rows back through SQL helpers that flatten an item, or its tax
 * links, into one comparable string. init also sets the current staff member and inserts the taxes
 * that the CSV rows name, so each test depends only on its own inserts. Import takes a dry-run
 * flag. The tests check the returned ImportResult (ok, error, added, updated, summary) and spy on
 * TillEvents::catalogueChanged to see whether anything was written.
 */
#include "core/tillevents.h"
#include "stock/itemscsv.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Eight columns in a fixed order, with CRLF endings. row() fills them in the same order, so Header
// plus row() is a valid file, and the bad-input cases count columns against it: column 4 is
// unitprice, column 7 profitmargin, column 8 taxes.
const QByteArray Header = "barcode,description,category,unitprice,costprice,packunits,profitmargin,taxes\r\n";

// A good row for the header above.
QByteArray row(const QByteArray& barcode, const QByteArray& description = "Tea bags 80",
               const QByteArray& price = "2.40")
{
    // Fields in Header order are the barcode, the description, the department Grocery, the price,
    // a cost of 12.00, 10 pack units, a margin of 100.00 and the single tax VAT 20%. A description
    // or price that contains a comma adds a field, and the decimal-comma case relies on that.
    return barcode + ',' + description + ",Grocery," + price + ",12.00,10,100.00,VAT 20%\r\n";
}
} // namespace

/// Products in and out as CSV against the test database: a file survives a
/// round trip byte for byte, every bad input names its line and column and
/// writes nothing, an update touches only the file's columns, a dry run
/// writes nothing.
class TestItemsCsv : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_itemscsv")};

    // Three taxes any test can name. 'temp' is stored so the placeholder case can show that Import
    // refuses that name even though the tax table has it.
    void addTaxes()
    {
        t.exec(QStringLiteral("insert into tax(description,value) values('VAT 20%',0.2),('Sugar levy',0.05),('temp',1)"));
    }
    int itemCount() { return t.value(QStringLiteral("select count(*) from item")).toInt(); }
    // concat_ws joins the columns with '|' so one string compares a whole item. An empty location
    // still leaves a trailing '|', as in "Crisps|Grocery|0.8|6|12|60|9|".
    QString itemText(const QString& barcode)
    {
        return t
            .value(QStringLiteral("select concat_ws('|',description,category,unitprice,costprice,packunits,"
                                  "profitmargin,stock,location) from item where barcode=?"),
                   {barcode})
            .toString();
    }
    // Gives each linked tax as name=value@flag, sorted by name and comma-separated. The flag is 1
    // when the link's itemid equals the item's itemcode. An item with no links yields a null,
    // which compares as an empty QString.
    QString taxesOf(const QString& barcode)
    {
        return t
            .value(QStringLiteral("select group_concat(concat(t.description,'=',t.value,'@',t.itemid=i.itemcode) "
                                  "order by t.description) from itemtax t join item i on i.barcode=t.barcode "
                                  "where i.barcode=?"),
                   {barcode})
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // The placeholder row inserted by the round-trip test carries this same staff name.
        t.session().CurrentStaff = QStringLiteral("Anna Bell");
        addTaxes();
    }

    void roundTripGivesTheSameFile()
    {
        // Awkward descriptions, a product without taxes, one with two, a
        // renamed department, and a price finer than a penny.
        t.exec(QStringLiteral("insert into category values(12,'Bébé & Co')"));
        const QString insert = QStringLiteral(
            "insert into item(barcode,description,category,plucode,unitprice,costprice,packunits,profitmargin,stock,"
            "leaststock,orderamount,expireable,expirealert,location,supplier,addtopos) "
            "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        // This description holds a comma, double quotes and a newline, so the export has to quote
        // it and double the inner quotes. Its location also holds a comma.
        t.exec(insert, {"5000000000017", QStringLiteral("Crème brûlée, \"luxury\"\nserves 2"), "Dairy Product", "CB1",
                        2.5, 12.0, 6, 25.0, 7, 2.0, 1.0, "Yes", 3, "Fridge, left", 4, 1});
        // A price of 0.999 and a stock of -3 have to come back unchanged for the byte-for-byte
        // comparison to hold.
        t.exec(insert, {"4006381333931", QStringLiteral("Ærø crisps; salted"), "Bébé & Co", "", 0.999, 6.0, 12,
                        99.8, -3, 0.5, 0.0, "No", 0, "", 0, 0});
        t.exec(insert, {"12345678", "Plain, no taxes", "Grocery", "", 1.0, 0.5, 1, 100.0, 0, 0, 0, "No", 0, "", 0, 0});
        // Links both taxes to the first product only. The export then lists them sorted and joined
        // by "; ".
        t.exec(QStringLiteral("insert into itemtax(itemid,taxid,barcode,description,value) "
                              "select i.itemcode,t.taxid,i.barcode,t.description,t.value from item i join tax t "
                              "where i.barcode='5000000000017' and t.description in ('VAT 20%','Sugar levy')"));
        // A placeholder the item screen left is not a product.
        t.exec(QStringLiteral("insert into item(description,staff) values('temp','Anna Bell')"));

        QString error;
        const std::optional<QByteArray> first = ItemsCsv(t.till()).Export(&error);
        QVERIFY2(first.has_value(), qPrintable(error));
        QVERIFY(first->startsWith("barcode,description,category,"));
        QVERIFY(first->contains("\"Crème brûlée, \"\"luxury\"\"\nserves 2\"")); // UTF-8, quoted
        QVERIFY(first->contains(",Sugar levy; VAT 20%\r\n"));

        // Taxes and the renamed department are recreated after the reset, because Import refuses
        // names it can't find rather than creating them.
        t.reset();
        addTaxes();
        t.exec(QStringLiteral("insert into category values(12,'Bébé & Co')"));
        const ItemsCsv::ImportResult imported = ItemsCsv(t.till()).Import(*first, false);
        QVERIFY2(imported.ok, qPrintable(imported.error));
        // The placeholder row was not exported, so the count is three products, not four.
        QCOMPARE(imported.summary(), QStringLiteral("3 added, 0 updated, 0 unchanged"));
        // @1 shows that the recreated links point at the re-added product's new itemcode.
        QCOMPARE(taxesOf(QStringLiteral("5000000000017")), QStringLiteral("Sugar levy=0.05@1,VAT 20%=0.2@1"));

        const std::optional<QByteArray> second = ItemsCsv(t.till()).Export(&error);
        QVERIFY(second.has_value());
        // A second export of the imported data matches the first one byte for byte.
        QCOMPARE(*second, *first);
        // And read again, nothing changes.
        QCOMPARE(ItemsCsv(t.till()).Import(*second, false).summary(), QStringLiteral("0 added, 0 updated, 3 unchanged"));
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("where"); // the error starts with it
        QTest::addColumn<QString>("why");   // and contains this
        const QByteArray good = Header + row("5000000000017");
        QTest::newRow("not UTF-8") << good + row("5000000000024", "Caf\xE9 latte") << "line 3, column 2" << "not UTF-8";
        QTest::newRow("no barcode column") << QByteArray("description,unitprice\r\nTea,1.00\r\n") << "line 1:"
                                           << "no column barcode";
        // Without unitprice the error lands on the data line, not the header: only a new barcode
        // needs the column, and updates elsewhere in these tests go without it.
        QTest::newRow("new product without its price column")
            << QByteArray("barcode,description,category,costprice,packunits,profitmargin\r\n"
                          "5000000000017,Tea,Grocery,1,1,10\r\n")
            << "line 2:" << "needs the column unitprice";
        QTest::newRow("unknown column") << QByteArray("barcode,colour\r\n1,red\r\n") << "line 1, column 2"
                                        << "no product column named \"colour\"";
        // The quote opened in field 2 is never closed, so the error points at the field where it
        // opens.
        QTest::newRow("quote left open") << good + "5000000000024,\"Tea, green,Grocery,1,1,1,1,\r\n" + row("1")
                                         << "line 3, column 2" << "not closed";
        // The price "1,50" splits into two fields, giving 9 fields against the header's 8.
        QTest::newRow("decimal comma splits the row") << good + row("5000000000024", "Tea", "1,50")
                                            << "line 3" << "the row has 9 fields and the header 8";
        // The last character of "1.5O" is the letter O, not zero.
        QTest::newRow("price with letters") << good + row("5000000000024", "Tea", "1.5O")
                                            << "line 3, column 4 (unitprice)" << "\"1.5O\" is not a number";
        QTest::newRow("duplicate barcode in the file") << good + row("4006381333931") + row("5000000000017")
                                                       << "line 4, column 1 (barcode)" << "already on line 2";
        // Sixteen digits, one over the limit.
        QTest::newRow("barcode over 15 characters") << good + row("1234567890123456") << "line 3, column 1 (barcode)"
                                                    << "at most 15 characters";
        QTest::newRow("Save's check: margin 0")
            << Header + "5000000000017,Tea,Grocery,1.00,1.00,1,0,\r\n" << "line 2, column 7 (profitmargin)"
            << "Please verify profit margin";
        // Department names match regardless of case (the update test's "grocery" is accepted) but
        // must otherwise be exact.
        QTest::newRow("unknown department") << Header + "5000000000017,Tea,Groceries,1,1,1,1,\r\n"
                                            << "line 2, column 3 (category)" << "no department named \"Groceries\"";
        // VAT 20% exists but Tea tax doesn't. One unknown name fails the whole field, and no tax
        // is created.
        QTest::newRow("unknown tax, not made up") << Header + "5000000000017,Tea,Grocery,1,1,1,1,VAT 20%;Tea tax\r\n"
                                                  << "line 2, column 8 (taxes)" << "no tax named \"Tea tax\"";
        QTest::newRow("placeholder tax name") << Header + "5000000000017,Tea,Grocery,1,1,1,1,temp\r\n"
                                              << "line 2, column 8 (taxes)" << "no tax named \"temp\"";
        QTest::newRow("pack units not whole") << Header + "5000000000017,Tea,Grocery,1,1,2.5,1,\r\n"
                                              << "line 2, column 6 (packunits)" << "not a whole number";
    }
    // Dry and real runs both fail with the same error. Afterwards item, itemtax and the signal
    // count must show no change.
    void badInputWritesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, where);
        QFETCH(QString, why);
        // A stored product the file would update, to see it left alone.
        t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,"
                              "profitmargin) values('4006381333931','Old',  'Grocery',1,1,1,1)"));
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        for (bool dry : {true, false}) {
            const ItemsCsv::ImportResult r = ItemsCsv(t.till()).Import(file, dry);
            QVERIFY(!r.ok);
            QVERIFY2(r.error.startsWith(where) && r.error.contains(why), qPrintable(r.error));
        }
        QCOMPARE(itemCount(), 1);
        // Stock 0 and an empty location come from the defaults this insert leaves in place.
        QCOMPARE(itemText(QStringLiteral("4006381333931")), QStringLiteral("Old|Grocery|1|1|1|1|0|"));
        QCOMPARE(t.value(QStringLiteral("select count(*) from itemtax")).toInt(), 0);
        QCOMPARE(changed.count(), 0);
    }

    void updateChangesOnlyTheFileColumns()
    {
        t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,"
                              "profitmargin,stock,location) values('5000000000017','Tea','Grocery',2,12,12,"
                              "100,40,'Shelf 3'),('4006381333931','Crisps','Grocery',0.8,6,12,60,9,'')"));
        // Price and stock of one, nothing new for the other, one new product
        // that takes the defaults for the columns the file lacks.
        const QByteArray file = "barcode,unitprice,stock,description,category,costprice,packunits,profitmargin\n"
                                "5000000000017,2.20,35,Tea,Grocery,12,12,120\n"
                                "4006381333931,0.80,9,Crisps,grocery,6.00,12,60\n"
                                "96385074,1.00,5,Gum,Confectionary,0.5,1,100\n";
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);

        const ItemsCsv::ImportResult dry = ItemsCsv(t.till()).Import(file, true);
        QVERIFY2(dry.ok, qPrintable(dry.error));
        QCOMPARE(dry.summary(), QStringLiteral("1 added, 1 updated, 1 unchanged"));
        QCOMPARE(dry.updated.first().line, 2);
        // The reported order is not the file's order, where stock comes before profitmargin.
        QCOMPARE(dry.updated.first().columns, (QStringList{"unitprice", "profitmargin", "stock"}));
        QCOMPARE(dry.added.first().barcode, QStringLiteral("96385074"));
        // The dry run reports what it would do but stores nothing and emits no signal.
        QCOMPARE(itemCount(), 2);
        QCOMPARE(itemText(QStringLiteral("5000000000017")), QStringLiteral("Tea|Grocery|2|12|12|100|40|Shelf 3"));
        QCOMPARE(changed.count(), 0);

        const ItemsCsv::ImportResult done = ItemsCsv(t.till()).Import(file, false);
        QVERIFY2(done.ok, qPrintable(done.error));
        QCOMPARE(done.summary(), dry.summary());
        // 2.20 is stored as 2.2. Shelf 3 survives because the file has no location column.
        QCOMPARE(itemText(QStringLiteral("5000000000017")), QStringLiteral("Tea|Grocery|2.2|12|12|120|35|Shelf 3"));
        QCOMPARE(itemText(QStringLiteral("4006381333931")), QStringLiteral("Crisps|Grocery|0.8|6|12|60|9|"));
        QCOMPARE(itemText(QStringLiteral("96385074")), QStringLiteral("Gum|Confectionary|1|0.5|1|100|5|"));
        // One signal for the whole import, not one per row.
        QCOMPARE(changed.count(), 1);
    }

    void taxesColumnReplacesTheLinks()
    {
        QVERIFY(ItemsCsv(t.till()).Import(Header + row("5000000000017"), false).ok);
        QCOMPARE(taxesOf(QStringLiteral("5000000000017")), QStringLiteral("VAT 20%=0.2@1"));
        const ItemsCsv::ImportResult r =
            ItemsCsv(t.till()).Import("barcode,taxes\r\n5000000000017,sugar levy ; vat 20%\r\n", false);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.updated.first().columns, QStringList{"taxes"});
        QCOMPARE(taxesOf(QStringLiteral("5000000000017")), QStringLiteral("Sugar levy=0.05@1,VAT 20%=0.2@1"));
        // An empty taxes field removes every link for the product.
        QVERIFY(ItemsCsv(t.till()).Import("barcode,taxes\r\n5000000000017,\r\n", false).ok);
        QCOMPARE(taxesOf(QStringLiteral("5000000000017")), QString());
    }
};

QTEST_GUILESS_MAIN(TestItemsCsv)
#include "test_itemscsv.moc"
