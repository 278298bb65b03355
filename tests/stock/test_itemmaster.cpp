/*
 * Exercises ItemMaster, the product form, against a test database that is reset before each test
 * with a staff name set in the session. Tests fill its fields directly or through SKeyPadReturn
 * and BarcodeKey, then call Save, Delete, New, Find, ClearAll or LoadComboBox. They check the
 * fields, the item and itemtax tables, the messages raised and the catalogueChanged signal. Price
 * and margin derive from pack cost over pack units, so the data rows give results rounded to the
 * penny. A second database connection plays another till, acting through the beforeStatement hook
 * between ItemMaster's own statements.
 */
#include "core/keypad.h"
#include "core/tillevents.h"
#include "stock/itemmaster.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
// Fields that pass every check Save makes; an empty stockId means no product is loaded. The unit
// cost is 12.00 / 24 = 0.50, and 0.75 is that plus the 50% margin.
ItemFields goodProduct(const QString& stockId)
{
    ItemFields f;
    f.StockId = stockId;
    f.Description = QStringLiteral("Milk 1L");
    f.Category = QStringLiteral("Dairy Product");
    f.PluCode = QStringLiteral("M1");
    f.Barcode = QStringLiteral("5012345678900");
    f.UnitPrice = QStringLiteral("0.75");
    f.ProfitMargin = QStringLiteral("50.00");
    f.CostPrice = QStringLiteral("12.00");
    f.PkUnits = QStringLiteral("24");
    f.Expireable = QStringLiteral("Yes");
    f.ExpireAlert = QStringLiteral("3");
    f.LeastStock = QStringLiteral("6");
    f.OrderAmount = QStringLiteral("2");
    f.Location = QStringLiteral("Aisle 1");
    f.Supplier = QStringLiteral("4");
    f.AddPos = 1;
    return f;
}

// Text keeps the digits as typed, while Value reads them as pennies, so "120" gives 1.20.
KeypadResult typed(const QString& digits)
{
    KeypadResult r;
    r.Text = digits;
    r.Value = digits.toDouble() / 100;
    return r;
}
} // namespace

/// The item master against the test database: the checks of Save in
/// order, prices and margins to the penny, the keypad, placeholders made
/// by two tills, barcodes that move or go with their taxes, and typed text
/// that is stored and found as typed.
class TestItemMaster : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_itemmaster")};

    // Every product added here costs 12 for a pack of 24, has a margin of 50 and 7 in stock. An
    // empty barcode is stored as NULL.
    qint64 addItem(const QString& description, const QString& barcode, double price = 1.0,
                   const QString& category = QStringLiteral("Grocery"))
    {
        t.exec(QStringLiteral("insert into item(description,category,barcode,unitprice,costprice,packunits,"
                              "profitmargin,stock,staff) values(?,?,?,?,12,24,50,7,'x')"),
               {description, category, barcode.isEmpty() ? QVariant() : QVariant(barcode), price});
        return t.value(QStringLiteral("select max(itemcode) from item")).toLongLong();
    }
    QString itemText(qint64 itemcode)
    {
        // Joining the columns with '|' lets one comparison cover the whole row; concat_ws skips
        // NULL columns.
        return t
            .value(QStringLiteral("select concat_ws('|',description,category,plucode,barcode,unitprice,"
                                  "profitmargin,costprice,packunits,expireable,expirealert,stock,leaststock,"
                                  "orderamount,location,supplier,addtopos) from item where itemcode=?"),
                   {itemcode})
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // New stamps this staff name on the placeholder row it inserts.
        t.session().CurrentStaff = QStringLiteral("Anna Bell");
    }

    void priceAndMarginFollowEachOther_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("price");   // after PriceFromMargin
        QTest::addColumn<QString>("typed");   // then this price typed
        QTest::addColumn<QString>("margin2"); // and MarginFromPrice
        // The unit cost is 12.00 / 24 = 0.50, so 50% gives 0.75, and a price of 1.00 is 0.50 over
        // cost, a margin of 100%.
        QTest::newRow("12.00 a pack of 24 at 50%") << "12.00"
                                                   << "24"
                                                   << "50.00"
                                                   << "0.75"
                                                   << "1.00"
                                                   << "100.00";
        // The unit cost is 1/3, and 10% on top is 0.3667, rounded to 0.37. A price of 0.40 against
        // the unrounded third gives 20%, so the unit cost is not rounded first.
        QTest::newRow("a third of a penny rounds") << "1.00"
                                                   << "3"
                                                   << "10.00"
                                                   << "0.37"
                                                   << "0.40"
                                                   << "20.00";
        // 0.99 × 1.3333 = 1.31997, which rounds to 1.32, and selling at cost gives a margin of
        // 0.00.
        QTest::newRow("cost of one unit") << "0.99"
                                          << "1"
                                          << "33.33"
                                          << "1.32"
                                          << "0.99"
                                          << "0.00";
        // The unit cost is 1.00, so a price of 0.50 gives a negative margin, kept as -50.00.
        QTest::newRow("sold below cost") << "10.00"
                                         << "10"
                                         << "25.00"
                                         << "1.25"
                                         << "0.50"
                                         << "-50.00";
    }
    void priceAndMarginFollowEachOther()
    {
        QFETCH(QString, cost);
        QFETCH(QString, units);
        QFETCH(QString, margin);
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QString, margin2);
        ItemMaster m(t.till());
        m.fields.CostPrice = cost;
        m.fields.PkUnits = units;
        m.fields.ProfitMargin = margin;
        QVERIFY(m.PriceFromMargin());
        QCOMPARE(m.fields.UnitPrice, price);
        m.fields.UnitPrice = typed;
        QVERIFY(m.MarginFromPrice());
        QCOMPARE(m.fields.ProfitMargin, margin2);
    }

    void nothingMovesWithoutAUnitCost_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("units");
        // In each row the unit cost is zero or cannot be formed.
        QTest::newRow("no pack cost") << "0"
                                      << "24";
        QTest::newRow("no pack units") << "12.00"
                                       << "0";
        QTest::newRow("empty units") << "12.00"
                                     << "";
    }
    void nothingMovesWithoutAUnitCost()
    {
        QFETCH(QString, cost);
        QFETCH(QString, units);
        ItemMaster m(t.till());
        m.fields.CostPrice = cost;
        m.fields.PkUnits = units;
        m.fields.ProfitMargin = QStringLiteral("50.00");
        m.fields.UnitPrice = QStringLiteral("2.00");
        // Both derivations fail and leave the price and the margin as they were.
        QVERIFY(!m.PriceFromMargin());
        QVERIFY(!m.MarginFromPrice());
        QCOMPARE(m.fields.UnitPrice, QStringLiteral("2.00"));
        QCOMPARE(m.fields.ProfitMargin, QStringLiteral("50.00"));
    }

    void keypadFillsItsField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("shown"); // "field=value" of the box that changed
        using M = ItemMaster;
        // A unit price typed as 1.20 over the unit cost of 0.50 makes the margin 140.00.
        QTest::newRow("unit price 120 -> 1.20, margin follows")
            << int(M::UnitPriceField) << "120" << true << true << "price=1.20 margin=140.00";
        // 120 units make the unit cost 0.10, so at 50% the price becomes 0.15.
        QTest::newRow("pack units 120")
            << int(M::PackUnitsField) << "120" << true << true << "units=120 price=0.15";
        // 24.00 over 24 units is a unit cost of 1.00, so the price becomes 1.50.
        QTest::newRow("pack cost, price follows")
            << int(M::CostPriceField) << "2400" << true << true << "cost=24.00 price=1.50";
        // 10000 read as pennies is 100.00%, which doubles the 0.50 unit cost to 1.00.
        QTest::newRow("margin, price follows")
            << int(M::ProfitMarginField) << "10000" << true << true << "price=1.00 margin=100.00";
        QTest::newRow("least stock 0 accepted")
            << int(M::LeastStockField) << "0" << true << true << "least=0";
        QTest::newRow("order amount 5") << int(M::OrderAmountField) << "5" << true << true << "order=5";
        // Zero days of alert and a zero unit price are ignored without an error, while a least
        // stock of 0 is taken.
        QTest::newRow("days of alert 0 ignored") << int(M::DaysOfAlertField) << "0" << true << false << "";
        QTest::newRow("days of alert 14") << int(M::DaysOfAlertField) << "14" << true << true << "alert=14";
        QTest::newRow("unit price 0 ignored") << int(M::UnitPriceField) << "0" << true << false << "";
        // With no product loaded, the keypad changes nothing.
        QTest::newRow("nothing loaded: ignored") << int(M::UnitPriceField) << "120" << false << false << "";
    }
    void keypadFillsItsField()
    {
        QFETCH(int, field);
        QFETCH(QString, digits);
        QFETCH(bool, loaded);
        QFETCH(bool, taken);
        QFETCH(QString, shown);
        ItemMaster m(t.till());
        m.fields = goodProduct(loaded ? QStringLiteral("1") : QString());
        // With both set to 9, the typed 0 and 5 show up as changes.
        m.fields.LeastStock = m.fields.OrderAmount = QStringLiteral("9");
        const ItemFields before = m.fields;
        m.KeypadField = field;
        QCOMPARE(m.SKeyPadReturn(typed(digits)), taken);
        const ItemFields& f = m.fields;
        QStringList changed;
        // Records each box whose text changed, in this fixed order, so the expected string also
        // shows any field derived from the typed one.
        auto note = [&](const char* name, const QString& now, const QString& was) {
            if (now != was)
                changed << QStringLiteral("%1=%2").arg(QLatin1String(name), now);
        };
        note("units", f.PkUnits, before.PkUnits);
        note("cost", f.CostPrice, before.CostPrice);
        note("price", f.UnitPrice, before.UnitPrice);
        note("margin", f.ProfitMargin, before.ProfitMargin);
        note("least", f.LeastStock, before.LeastStock);
        note("order", f.OrderAmount, before.OrderAmount);
        note("alert", f.ExpireAlert, before.ExpireAlert);
        QCOMPARE(changed.join(QLatin1Char(' ')), shown);
        // Ignored input raises no error either.
        QVERIFY(t.messages().errors().isEmpty());
    }

    void keypadBarcodeOfFourDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("description");
        QTest::newRow("4 digits of a product") << "4321"
                                               << ""
                                               << "Loose carrots";
        // Four digits that match no product stay in the barcode box and load nothing.
        QTest::newRow("4 digits, no product") << "9999"
                                              << ""
                                              << "";
        QTest::newRow("3 digits") << "432"
                                  << "Barcode should 4 digits"
                                  << "";
        QTest::newRow("5 digits") << "43210"
                                  << "Barcode should 4 digits"
                                  << "";
    }
    void keypadBarcodeOfFourDigits()
    {
        QFETCH(QString, digits);
        QFETCH(QString, error);
        QFETCH(QString, description);
        addItem(QStringLiteral("Loose carrots"), QStringLiteral("4321"));
        ItemMaster m(t.till());
        m.KeypadField = ItemMaster::BarcodeField;
        m.SKeyPadReturn(typed(digits));
        QCOMPARE(t.messages().errors().join(QLatin1Char('|')), error);
        // A refused code leaves the barcode box empty.
        QCOMPARE(m.fields.Barcode, error.isEmpty() ? digits : QString());
        QCOMPARE(m.fields.Description, description);
    }

    void scanEndsAtALineFeed()
    {
        const qint64 milk = addItem(QStringLiteral("Milk"), QStringLiteral("5012345678900"));
        ItemMaster m(t.till());
        // A carriage return does not end the scan: each key returns false and no product loads.
        for (const QChar c : QStringLiteral("5012345678900\r"))
            QVERIFY(!m.BarcodeKey(c));
        QVERIFY(m.fields.StockId.isEmpty());
        // Dropping the '\r' leaves only the code in the buffer for the line feed to finish.
        m.ScanBuffer.chop(1);
        QVERIFY(m.BarcodeKey(QLatin1Char('\n')));
        QCOMPARE(m.fields.StockId, QString::number(milk));
        QCOMPARE(m.fields.Description, QStringLiteral("Milk"));
        // Stock and pack cost load from the row, the cost with two decimals.
        QCOMPARE(m.fields.StockQty, QStringLiteral("7"));
        QCOMPARE(m.fields.CostPrice, QStringLiteral("12.00"));
        QVERIFY(m.ScanBuffer.isEmpty());
        // An unknown code stays in the box for a new product.
        for (const QChar c : QStringLiteral("123456\n"))
            m.BarcodeKey(c);
        // The fields from the earlier scan stay; only the barcode box takes the unknown code.
        QCOMPARE(m.fields.Barcode, QStringLiteral("123456"));
        QCOMPARE(m.fields.Description, QStringLiteral("Milk"));
        QVERIFY(t.messages().all().isEmpty());
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("change"); // field=value;...
        QTest::addColumn<QString>("error");
        // Each numbered row empties one field and also spoils the field checked next, so the
        // single error shows which check runs first.
        QTest::newRow("1 description") << "Description=;Category="
                                       << "Description should not empty";
        QTest::newRow("2 category") << "Category=;Barcode="
                                    << "Category should not empty";
        QTest::newRow("3 barcode") << "Barcode=;UnitPrice=0"
                                   << "Please enter the barcode";
        // A 16-character code is refused, although every other field is right.
        QTest::newRow("barcode of 16, a customer card")
            << "Barcode=5012345678900123"
            << "A barcode has at most 15 characters (longer codes are "
               "customer cards)";
        QTest::newRow("4 unit price") << "UnitPrice=0.00;CostPrice=0"
                                      << "Unit price should not less or equal to 0";
        QTest::newRow("5 pack cost") << "CostPrice=-1;PkUnits=0"
                                     << "(PK Cost Price)Pack cost price should not less or equal to 0";
        QTest::newRow("6 pack units") << "PkUnits=;ProfitMargin=0"
                                      << "(PK Units) Units in a pack should not empty";
        QTest::newRow("7 margin 0") << "ProfitMargin=0.00;ExpireAlert=0"
                                    << "Please verify profit margin";
        // An expireable product with 0.4 days of alert is refused, just like one with none.
        QTest::newRow("8 expireable without days")
            << "ExpireAlert=0.4"
            << "Please enter the required number of days prior to alert "
               "expiring stock";
        // 123 is the barcode of the product added as "Other".
        QTest::newRow("9 barcode of another product") << "Barcode=123"
                                                      << "Barcode already exist in system";
        QTest::newRow("not expireable, no days: saved") << "Expireable=No;ExpireAlert=0"
                                                        << "";
        // With no change, the barcode the product already has does not count as taken.
        QTest::newRow("its own barcode again: saved") << ""
                                                      << "";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, change);
        QFETCH(QString, error);
        addItem(QStringLiteral("Other"), QStringLiteral("123"));
        const qint64 own = addItem(QStringLiteral("Old milk"), QStringLiteral("5012345678900"));
        const QString stored = itemText(own);
        ItemMaster m(t.till());
        m.fields = goodProduct(QString::number(own));
        for (const QString& pair : change.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            // Any name not matched above falls through to ExpireAlert.
            QString* box = name == QLatin1String("Description")    ? &m.fields.Description
                           : name == QLatin1String("Category")     ? &m.fields.Category
                           : name == QLatin1String("Barcode")      ? &m.fields.Barcode
                           : name == QLatin1String("UnitPrice")    ? &m.fields.UnitPrice
                           : name == QLatin1String("CostPrice")    ? &m.fields.CostPrice
                           : name == QLatin1String("PkUnits")      ? &m.fields.PkUnits
                           : name == QLatin1String("ProfitMargin") ? &m.fields.ProfitMargin
                           : name == QLatin1String("Expireable")   ? &m.fields.Expireable
                                                                   : &m.fields.ExpireAlert;
            *box = value;
        }
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        const auto result = m.Save();
        QCOMPARE(t.messages().errors().join(QLatin1Char('|')), error);
        if (!error.isEmpty()) {
            // A refusal leaves the stored row untouched and sends no catalogue signal.
            QCOMPARE(result, ItemMaster::SaveResult::Refused);
            QCOMPARE(itemText(own), stored);
            QCOMPARE(changed.size(), 0);
            return;
        }
        QCOMPARE(result, ItemMaster::SaveResult::Saved);
        // The stored alert follows the field: 3 from goodProduct, or 0 in the row that is not
        // expireable.
        const QString alert =
            m.fields.Expireable == QLatin1String("Yes") ? QStringLiteral("3") : QStringLiteral("0");
        // The stock is never written here.
        QCOMPARE(itemText(own),
                 QStringLiteral("Milk 1L|Dairy Product|M1|5012345678900|0.75|50|12|24|%1|%2|7|6|2|"
                                "Aisle 1|4|1")
                     .arg(m.fields.Expireable, alert));
        // A successful save emits catalogueChanged once, for products.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<TillEvents::Catalogue>(), TillEvents::Catalogue::Products);
    }

    void saveWithoutAProductEmptiesOnly()
    {
        ItemMaster m(t.till());
        m.fields = goodProduct(QString());
        // With StockId empty, Save returns NoProduct with no message and inserts nothing.
        QCOMPARE(m.Save(), ItemMaster::SaveResult::NoProduct);
        QVERIFY(t.messages().all().isEmpty());
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 0);
    }

    void saveOfAProductDeletedMeanwhileSaysSo()
    {
        const qint64 gone = addItem(QStringLiteral("Gone"), QStringLiteral("77"));
        t.exec(QStringLiteral("delete from item where itemcode=?"), {gone});
        ItemMaster m(t.till());
        m.fields = goodProduct(QString::number(gone));
        // A product removed after loading is refused with an explanation and is not recreated.
        QCOMPARE(m.Save(), ItemMaster::SaveResult::Refused);
        QCOMPARE(
            t.messages().errors(),
            QStringList{"This product is no longer in stock (it was deleted meanwhile); nothing was saved"});
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 0);
    }

    void barcodeTakenByAnotherTillMeanwhile()
    {
        const qint64 own = addItem(QStringLiteral("Mine"), QStringLiteral("111"));
        const qint64 other = addItem(QStringLiteral("Theirs"), QStringLiteral("222"));
        Session tillB;
        auto second = t.openSecondConnection(tillB);
        QVERIFY(second);
        // Between the check and the update, the other till gives its
        // product the same code.
        bool done = false;
        // The hook fires once, just before ItemMaster's update, so the second connection's change
        // lands after Save's own barcode check.
        t.db().beforeStatement = [&](const QString& sql) {
            if (!done && sql.startsWith(QLatin1String("update item set description"))) {
                done = true;
                second->ExecuteSql(QStringLiteral("update item set barcode='5012345678900' where itemcode=?"),
                                   {other});
            }
        };
        ItemMaster m(t.till());
        m.fields = goodProduct(QString::number(own));
        QCOMPARE(m.Save(), ItemMaster::SaveResult::Refused);
        t.db().beforeStatement = nullptr;
        // The clash is reported with the usual duplicate error, the product keeps its old barcode,
        // and no transaction is left open.
        QCOMPARE(t.messages().errors(), QStringList{"Barcode already exist in system"});
        QCOMPARE(t.value(QStringLiteral("select barcode from item where itemcode=?"), {own}).toString(),
                 QStringLiteral("111"));
        QVERIFY(!t.db().inTransaction());
    }

    void changedBarcodeKeepsTheProductTaxed()
    {
        const qint64 own = addItem(QStringLiteral("Wine"), QStringLiteral("1111"));
        const qint64 other = addItem(QStringLiteral("Beer"), QStringLiteral("2222"));
        t.exec(QStringLiteral(
                   "insert into itemtax(itemid,taxid,barcode,description,value) values(?,1,'1111','VAT',20),"
                   "(?,1,'2222','VAT',20)"),
               {own, other});
        ItemMaster m(t.till());
        m.fields = goodProduct(QString::number(own));
        // Only the saved product's itemtax rows take the new barcode; the other product's rows
        // keep theirs.
        m.fields.Barcode = QStringLiteral("3333");
        QCOMPARE(m.Save(), ItemMaster::SaveResult::Saved);
        QCOMPARE(t.value(QStringLiteral(
                             "select group_concat(concat(itemid,':',barcode) order by itemid) from itemtax"))
                     .toString(),
                 QStringLiteral("%1:3333,%2:2222").arg(own).arg(other));
    }

    void deleteTakesOnlyItsOwnTaxes()
    {
        // 0123 and 123 are equal as numbers but not as text, and AB12 carries letters; deleting
        // 0123 must leave 123's tax row.
        const qint64 leading = addItem(QStringLiteral("Zero-led"), QStringLiteral("0123"));
        const qint64 plain = addItem(QStringLiteral("Plain"), QStringLiteral("123"));
        const qint64 lettered = addItem(QStringLiteral("Lettered"), QStringLiteral("AB12"));
        t.exec(QStringLiteral(
                   "insert into itemtax(itemid,taxid,barcode) values(?,1,'0123'),(?,1,'123'),(?,2,'AB12')"),
               {leading, plain, lettered});
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        ItemMaster m(t.till());
        for (const qint64 code : {leading, lettered}) {
            m.fields = goodProduct(QString::number(code));
            // Each Delete asks once for confirmation, goes ahead here, and empties StockId.
            QVERIFY(m.Delete());
            QVERIFY(m.fields.StockId.isEmpty());
        }
        QCOMPARE(t.messages().confirms(),
                 QStringList(2, QStringLiteral("Are you sure to remove this item from stock ?")));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(t.value(QStringLiteral("select group_concat(itemcode) from item")).toString(),
                 QString::number(plain));
        QCOMPARE(t.value(QStringLiteral("select group_concat(concat(itemid,':',barcode)) from itemtax"))
                     .toString(),
                 QStringLiteral("%1:123").arg(plain));
        // Each delete sends one catalogue signal.
        QCOMPARE(changed.size(), 2);

        // Answered No: nothing goes.
        t.messages().answers.enqueue(Messages::No);
        m.fields = goodProduct(QString::number(plain));
        // Answering No keeps the product, its tax row and the loaded StockId.
        QVERIFY(!m.Delete());
        QCOMPARE(t.value(QStringLiteral("select count(*) from itemtax")).toInt(), 1);
        QCOMPARE(m.fields.StockId, QString::number(plain));
    }

    void clearAllKeepsCategoryAndExpireable()
    {
        ItemMaster m(t.till());
        m.fields = goodProduct(QStringLiteral("5"));
        // ClearAll must not touch a scan in progress.
        m.ScanBuffer = QStringLiteral("50");
        m.ClearAll();
        ItemFields expected;
        expected.Category = QStringLiteral("Dairy Product");
        expected.Expireable = QStringLiteral("Yes");
        QCOMPARE(m.ScanBuffer, QStringLiteral("50"));
        const ItemFields& f = m.fields;
        // Text boxes become empty, number boxes become "0" and AddPos becomes 0, while Category
        // and Expireable keep their values.
        QCOMPARE(
            QStringList({f.StockId, f.Description, f.Category, f.PluCode, f.Barcode, f.UnitPrice,
                         f.ProfitMargin, f.CostPrice, f.PkUnits, f.Expireable, f.ExpireAlert, f.StockQty,
                         f.LeastStock, f.OrderAmount, f.Location, f.Supplier, QString::number(f.AddPos)}),
            QStringList({"", "", "Dairy Product", "", "", "0", "0", "0", "0", "Yes", "0", "0", "0", "0", "",
                         "", "0"}));
    }

    void newPlaceholderIsReusedButNeverShared()
    {
        ItemMaster a(t.till());
        // Whatever the other till does between our statements, our id is ours.
        Session tillB;
        tillB.CurrentStaff = QStringLiteral("Ben Day");
        auto second = t.openSecondConnection(tillB);
        QVERIFY(second);
        TillContext contextB{*second, t.messages(), tillB, t.clock(), t.log(), t.events()};
        ItemMaster b(contextB);
        bool inserted = false;
        bool bDone = false;
        // After any statement that inserted into item, till B's New runs once inside A's New,
        // before A's next statement.
        t.db().beforeStatement = [&](const QString& sql) {
            if (inserted && !bDone) {
                bDone = true;
                QVERIFY(b.New());
            }
            inserted = sql.startsWith(QLatin1String("insert into item"));
        };
        QVERIFY(a.New());
        t.db().beforeStatement = nullptr;
        // If A's New issued no statement after its insert, B makes its placeholder afterwards.
        if (b.fields.StockId.isEmpty())
            QVERIFY(b.New());
        QVERIFY(a.fields.StockId != b.fields.StockId);
        // The placeholder row is described "temp" and carries till A's staff name.
        QCOMPARE(t.value(QStringLiteral("select concat(description,'/',staff) from item where itemcode=?"),
                         {a.fields.StockId})
                     .toString(),
                 QStringLiteral("temp/Anna Bell"));

        // New again without saving: the same placeholder.
        const QString first = a.fields.StockId;
        a.fields.StockId.clear();
        // New with no product loaded finds this staff's unsaved placeholder again; only A's and
        // B's rows exist.
        QVERIFY(a.New());
        QCOMPARE(a.fields.StockId, first);
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 2);
    }

    void typedTextIsStoredAndFoundAsTyped_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << "O'Brien" << QStringList{"O'Brien's 50%_mix"};
        // % and _ are matched as themselves, not as wildcards.
        QTest::newRow("percent and underscore match themselves")
            << "50%_" << QStringList{"O'Brien's 50%_mix"};
        QTest::newRow("underscore alone") << "_" << QStringList{"O'Brien's 50%_mix"};
        QTest::newRow("percent alone") << "%" << QStringList{"O'Brien's 50%_mix"};
        // The backslash in the search matches the literal backslash in the saved path.
        QTest::newRow("backslash") << "\\n" << QStringList{"Path C:\\new"};
        // "!" is found as an ordinary character.
        QTest::newRow("escape character") << "!" << QStringList{"Wow! pop"};
        QTest::newRow("non-ASCII") << "brûl" << QStringList{"Crème brûlée"};
        // The comma does not split the search; the whole text must match.
        QTest::newRow("a comma is a comma here") << "50,mix" << QStringList{};
        // Several matches come back in the order they were saved.
        QTest::newRow("several") << "50" << QStringList{"O'Brien's 50%_mix", "Plain 50 mix"};
    }
    void typedTextIsStoredAndFoundAsTyped()
    {
        QFETCH(QString, find);
        QFETCH(QStringList, found);
        ItemMaster m(t.till());
        // Five products are saved through New and Save, with barcodes 1 to 5.
        const QStringList names{"O'Brien's 50%_mix", "Plain 50 mix", "Path C:\\new", "Wow! pop",
                                "Crème brûlée"};
        int n = 0;
        for (const QString& name : names) {
            QVERIFY(m.New());
            m.fields = goodProduct(m.fields.StockId);
            m.fields.Description = name;
            m.fields.Barcode = QString::number(++n);
            QCOMPARE(m.Save(), ItemMaster::SaveResult::Saved);
        }
        // Find looks for the description box's text inside stored descriptions.
        m.fields.Description = find;
        const auto rows = m.Find();
        QVERIFY(rows);
        QStringList descriptions;
        for (const Row& r : *rows)
            descriptions << r.text(QStringLiteral("description"));
        QCOMPARE(descriptions, found);
        if (!found.isEmpty()) {
            // LoadRow fills the form from a found row.
            m.LoadRow(rows->first());
            QCOMPARE(m.fields.Description, found.first());
        }
    }

    void findNeedsLetters()
    {
        ItemMaster m(t.till());
        // An empty description is refused.
        QVERIFY(!m.Find());
        QCOMPARE(t.messages().errors(), QStringList{"Please enter few letters in description"});
    }

    void departmentList_data()
    {
        // Each "id:name" pair is inserted into category before the list loads.
        QTest::addColumn<QString>("rows"); // id:name,...
        QTest::addColumn<QString>("first3");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("errors");
        // With no rows, the till's 25 default names are listed.
        QTest::newRow("defaults") << ""
                                  << "Grocery|Alcohol|Tobacco" << 25 << QStringList{};
        // A row renames the department that has its id.
        QTest::newRow("renamed") << "2:Beer & Wine"
                                 << "Grocery|Beer & Wine|Tobacco" << 25 << QStringList{};
        // Id 26 is read, but the list stays at 25 names.
        QTest::newRow("26 read, not listed") << "26:Hidden,1:Food"
                                             << "Food|Alcohol|Tobacco" << 25 << QStringList{};
        // Id 27 empties the list and reports one error.
        QTest::newRow("27 leaves none")
            << "1:Food,27:Bad"
            << "" << 0 << QStringList{"Department 27 is not a department of the till (1 to 26)"};
    }
    void departmentList()
    {
        QFETCH(QString, rows);
        QFETCH(QString, first3);
        QFETCH(int, count);
        QFETCH(QStringList, errors);
        for (const QString& r : rows.split(QLatin1Char(','), Qt::SkipEmptyParts))
            t.exec(QStringLiteral("insert into category values(?,?)"),
                   {r.section(QLatin1Char(':'), 0, 0).toInt(), r.section(QLatin1Char(':'), 1)});
        ItemMaster m(t.till());
        const QStringList list = m.LoadComboBox();
        QCOMPARE(list.size(), count);
        QCOMPARE(list.mid(0, 3).join(QLatin1Char('|')), first3);
        QCOMPARE(t.messages().errors(), errors);
    }
};

QTEST_MAIN(TestItemMaster)
#include "test_itemmaster.moc"
