/*
 * Exercises Sale, the till's item and department entry, without a window. Keys are pressed through
 * its methods, codes are scanned through SaleFixture::scan, and keypad answers are given by
 * filling Keypad::Result and calling SKeyPadReturn; the pole display records what it is sent. Each
 * case checks the grid model, Sale::snapshot(), the display texts and the database rows (invoice,
 * sale, tempitems and item stock) together. Refused input and failing statements are compared
 * against a Snapshot taken beforehand, so a rejection must leave counts, stock, totals and the
 * open-sale flag as they were. Failing writes are forced by a trigger named failwrite, which each
 * case drops itself and init drops again.
 */
#include "core/formatting.h"
#include "core/keypad.h"
#include "recordingdevices.h"
#include "salefixture.h"
#include "sales/sale.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace SaleFixture;

/// Item and department entry of the sale in progress, headless against the
/// test database.
class TestSale : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_sale")};
    // Sale is built on this object in init and writes back to it (keypadEnter's quantity is reset
    // after use), so it is reset by hand before each new Sale.
    Keypad keypad;
    // Keeps every text the Sale sends; last() gives the latest one as fields joined by '|'.
    RecordingPoleDisplay pole;
    // Declared after keypad and pole and reset in cleanup, so the Sale is destroyed before the
    // objects it was built on; init builds a new one for each case.
    std::unique_ptr<Sale> sale;

    void scan(const QString& code) { SaleFixture::scan(*sale, code); }
    // Replays keys one character at a time: a digit presses that digit, X times, '<' the back key,
    // C clear and D double zero. Any other character is ignored.
    void type(const QString& keys)
    {
        for (QChar c : keys) {
            if (c.isDigit())
                sale->DigitKey(c.digitValue());
            else if (c == QLatin1Char('X'))
                sale->TimesKey();
            else if (c == QLatin1Char('<'))
                sale->BackSlashKey();
            else if (c == QLatin1Char('C'))
                sale->ClearKey();
            else if (c == QLatin1Char('D'))
                sale->DoubleZeroKey();
        }
    }
    // Answers a pending keypad request as if the cashier had entered this value and quantity.
    void keypadEnter(double value, int quantity = 1)
    {
        keypad.Result.Value = value;
        keypad.Result.Quantity = quantity;
        sale->SKeyPadReturn();
    }
    // Grid rows as code|description|amount, so a whole grid compares as one list.
    QStringList gridTexts() const
    {
        QStringList out;
        for (const GridRow& r : sale->grid().rows())
            out << r.code + QLatin1Char('|') + r.description + QLatin1Char('|') + r.amount;
        return out;
    }
    // Milk starts each case at stock 10, so a sale of n units reads as 10 − n.
    int milkStock() { return t.value(QStringLiteral("select stock from item where barcode=?"), {Milk}).toInt(); }

    // What a refused input must leave alone.
    struct Snapshot {
        // customer is the highest customerid on any invoice, or 0 when there is none.
        int invoices, sales, tempitems, stock, gridRows, customer;
        double subtotal;
        bool open;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        // The values must follow the field order: invoices, sales, tempitems, stock, gridRows,
        // customer, subtotal, open.
        return {count(t, QStringLiteral("invoice")),
                count(t, QStringLiteral("sale")),
                count(t, QStringLiteral("tempitems")),
                milkStock(),
                sale->grid().size(),
                t.value(QStringLiteral("select coalesce(max(customerid),0) from invoice")).toInt(),
                sale->snapshot().SubTotal,
                t.session().InvoiceOpen};
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // A case that stopped before dropping its trigger would make every later write fail, so it
        // is dropped again here.
        t.exec(QStringLiteral("drop trigger if exists failwrite"));
        keypad = Keypad();
        pole.calls.clear();
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        // Load reads the department and note names, as departmentNamesFromTheDatabase shows.
        sale->Load();
        // Milk, as the cases assert, sells at 1.25 with cost 0.50 in Grocery, and starts at stock
        // 10.
        addMilk(t);
    }
    // Destroys the Sale before the next init rebuilds the keypad and pole it refers to.
    void cleanup() { sale.reset(); }

    void scanSellsAndCountsTheItem()
    {
        // The first scan opens the invoice as well as selling the line.
        scan(Milk);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|Milk|1.25")});
        QVERIFY(t.session().InvoiceOpen);
        const qint64 invoice = t.session().CurrentInvoiceId;
        QVERIFY(invoice > 0);
        const Rows rows = t.db().query(QStringLiteral("select * from sale"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].integer(QStringLiteral("invoiceid")), invoice);
        QCOMPARE(rows[0].number(QStringLiteral("totalamount")), 1.25);
        QCOMPARE(rows[0].number(QStringLiteral("costprice")), 0.5);
        QCOMPARE(rows[0].text(QStringLiteral("category")), QStringLiteral("Grocery"));
        QCOMPARE(rows[0].value(QStringLiteral("date")).toDate(), QDate(2012, 5, 9));
        // tempitems holds the total and remaining units for the barcode: 1 sold, 1 remaining.
        QCOMPARE(t.value(QStringLiteral("select concat(total,'/',remain) from tempitems")).toString(), QStringLiteral("1/1"));
        QCOMPARE(milkStock(), 9);
        QCOMPARE(sale->display1(), QStringLiteral("Milk"));
        QCOMPARE(sale->display2(), QStringLiteral("1.25"));
        // The pole gets two lines: the item and its amount, then the running Sub Total.
        QCOMPARE(pole.last(), QStringLiteral("two|Milk|1.25|Sub Total|1.25"));

        // 3 X before the second scan sells three at once.
        type(QStringLiteral("3X"));
        QCOMPARE(sale->display1(), QStringLiteral("3 X"));
        scan(Milk);
        QCOMPARE(gridTexts().last(), QStringLiteral("2|3 X Milk|3.75"));
        // The second scan adds to the same count: 1 + 3 = 4 sold, 4 remaining.
        QCOMPARE(t.value(QStringLiteral("select concat(total,'/',remain) from tempitems")).toString(), QStringLiteral("4/4"));
        QCOMPARE(milkStock(), 6);
        // 1.25 + 3 × 1.25 = 5.00.
        QCOMPARE(sale->snapshot().SubTotal, 5.0);
        QCOMPARE(sale->snapshot().NetTotal, 5.0);
        // A typed quantity serves one scan only and then falls back to 1.
        QCOMPARE(sale->snapshot().saleunits, 1);
        QCOMPARE(pole.last(), QStringLiteral("two|3 X Milk|3.75|Sub Total|5.00"));
        QCOMPARE(t.value(QStringLiteral("select units from sale order by saleid desc limit 1")).toInt(), 3);
        QVERIFY(t.messages().shown.isEmpty());
    }

    void refusedInput_data()
    {
        QTest::addColumn<bool>("saleOpen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral("Product not found in database");
        const QString card = QStringLiteral("6330000000000001"); // 16 characters
        QTest::newRow("unknown code, idle till") << false << QStringLiteral("999") << notFound;
        QTest::newRow("unknown code, open sale") << true << QStringLiteral("999") << notFound;
        QTest::newRow("carriage return before the line feed") << false << Milk + QLatin1Char('\r') << notFound;
        // A card-length code on an idle till is refused before any customer lookup, even for the
        // known card in the next row.
        QTest::newRow("card, idle till") << false << card << QStringLiteral("Please scan items first");
        QTest::newRow("known card, idle till") << false << QStringLiteral("6330000000000007")
                                               << QStringLiteral("Please scan items first");
        // On an open sale the card is looked up, and an unknown one is refused.
        QTest::newRow("card of nobody, open sale") << true << card << QStringLiteral("Could not identify customer");
    }
    void refusedInput()
    {
        QFETCH(bool, saleOpen);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // Customer 7 holds the known card, with credit 40 and limit 50.
        addCustomer(t, 7, QStringLiteral("6330000000000007"), 40, 50);
        if (saleOpen)
            scan(Milk);
        // The pending 2X must be dropped by the refusal as well, so units read 1 afterwards.
        type(QStringLiteral("2X"));
        const Snapshot before = snapshot();
        scan(code);
        QCOMPARE(t.messages().errors(), QStringList{message});
        QVERIFY(snapshot() == before);
        QVERIFY(sale->snapshot().barcode.isEmpty());
        QCOMPARE(sale->snapshot().saleunits, 1);
    }

    void customerCardOnOpenSale()
    {
        addCustomer(t, 7, QStringLiteral("6330000000000007"), 40, 50);
        scan(Milk);
        // The card is scanned while price inquiry is on: it is taken as the customer, not inquired
        // about, and the mode ends.
        sale->PriceInquiry();
        scan(QStringLiteral("6330000000000007"));
        QVERIFY(t.messages().shown.isEmpty());
        QCOMPARE(t.value(QStringLiteral("select customerid from invoice")).toInt(), 7);
        QCOMPARE(sale->snapshot().SaleCustomerId, 7);
        QCOMPARE(sale->snapshot().CustomerCredit, 40.0);
        QCOMPARE(sale->snapshot().CustomerCreditLimit, 50.0);
        QVERIFY(!sale->snapshot().PriceInquiryMode);

        // An unknown id clears the sale's customer but leaves customer 7 on the invoice row.
        sale->SetCustomer(99);
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Could not identify customer")});
        QCOMPARE(sale->snapshot().SaleCustomerId, 0);
        QCOMPARE(t.value(QStringLiteral("select customerid from invoice")).toInt(), 7);
    }

    void departmentLines()
    {
        QSignalSpy keypadShown(sale.get(), &Sale::keypadRequested);
        // Typed digits count in cents, so 125 shows as 1.25.
        type(QStringLiteral("125"));
        QCOMPARE(sale->display2(), QStringLiteral("1.25"));
        sale->DepartmentKey(0);
        sale->DepartmentKey(0); // nothing typed: repeats the last amount
        QCOMPARE(gridTexts(), (QStringList{QStringLiteral("1|Grocery|1.25"), QStringLiteral("2|Grocery|1.25")}));
        QCOMPARE(keypadShown.count(), 0);

        sale->DepartmentKey(1); // nothing typed, another department: the keypad
        QCOMPARE(keypadShown.count(), 1);
        QCOMPARE(keypad.KeypadTarget, int(Keypad::Sales));
        QCOMPARE(sale->snapshot().PendingKeypadAction, 2);
        QCOMPARE(sale->grid().size(), 2);

        // The answer 2.00 × 3 goes to the department that asked, key 1, which is Alcohol.
        keypadEnter(2.00, 3);
        QCOMPARE(gridTexts().last(), QStringLiteral("3|3 X Alcohol|6.00"));
        QCOMPARE(keypad.Result.Quantity, 1); // the keypad is reset
        const Rows rows = t.db().query(QStringLiteral("select * from sale order by saleid"));
        QCOMPARE(rows.size(), 3);
        // Department lines carry barcode 0 and touch neither tempitems nor Milk's stock.
        QCOMPARE(rows[2].text(QStringLiteral("barcode")), QStringLiteral("0"));
        QCOMPARE(rows[2].text(QStringLiteral("category")), QStringLiteral("Alcohol"));
        QCOMPARE(rows[2].number(QStringLiteral("unitprice")), 2.0);
        QCOMPARE(rows[2].integer(QStringLiteral("units")), 3);
        QCOMPARE(rows[2].number(QStringLiteral("totalamount")), 6.0);
        QCOMPARE(count(t, QStringLiteral("tempitems")), 0);
        QCOMPARE(count(t, QStringLiteral("invoice")), 1);
        QCOMPARE(milkStock(), 10);
        // 1.25 + 1.25 + 6.00 = 8.50.
        QCOMPARE(sale->snapshot().SubTotal, 8.5);
        QCOMPARE(sale->snapshot().NetTotal, 8.5);
        // LastDepartment is one above the key index (key 1 gives 2), and LastDepartmentAmount
        // keeps the unit amount, not the 6.00 line total.
        QCOMPARE(sale->snapshot().LastDepartment, 2);
        QCOMPARE(sale->snapshot().LastDepartmentAmount, 2.0);
        QCOMPARE(pole.last(), QStringLiteral("two|3 X Alcohol|6.00|Sub Total|8.50"));
        QCOMPARE(sale->display1(), QStringLiteral("3 X Alcohol"));
    }

    void typedQuantityForDepartment()
    {
        // 4X150 sells 4 units at 1.50 on key 4, Confectionary: 6.00. The quantity and the amount
        // are both used up by this one line.
        type(QStringLiteral("4X150"));
        sale->DepartmentKey(4);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|4 X Confectionary|6.00")});
        QCOMPARE(sale->snapshot().saleunits, 1);
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);
    }

    void departmentNamesFromTheDatabase()
    {
        // Category 1 names key 0; category 30 is beyond the department keys.
        t.exec(QStringLiteral("insert into category values(1,'Bakery Goods'),(30,'Nowhere')"));
        t.exec(QStringLiteral("insert into note values(2,20,'Twenty')"));
        sale->Load();
        QCOMPARE(sale->snapshot().DepartmentNames.at(0), QStringLiteral("Bakery Goods"));
        // Key 24 has no category row and falls back to its one-based number.
        QCOMPARE(sale->snapshot().DepartmentNames.at(24), QStringLiteral("Department 25"));
        QCOMPARE(t.messages().errors().size(), 1); // department 30 stops the loading
        // Note row 2 replaces the second caption only; the other captions keep their amounts.
        QCOMPARE(sale->snapshot().NoteCaptions, (QStringList{QStringLiteral("50.00"), QStringLiteral("Twenty"),
                                                   QStringLiteral("10.00"), QStringLiteral("5.00")}));
        // Key 0 now sells under the name loaded from the database.
        type(QStringLiteral("99"));
        sale->DepartmentKey(0);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|Bakery Goods|0.99")});
    }

    void priceReduction_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal to the price") << 1.25 << QStringLiteral("Reduction price should less than actual price");
        QTest::newRow("above the price") << 1.30 << QStringLiteral("Reduction price should less than actual price");
        QTest::newRow("zero") << 0.0 << QStringLiteral("Please enter valid amount");
        QTest::newRow("below the price") << 0.99 << QString();
    }
    void priceReduction()
    {
        QFETCH(double, price);
        QFETCH(QString, message);
        QSignalSpy keypadShown(sale.get(), &Sale::keypadRequested);
        // In reduction mode a scan shows the actual price and asks the keypad for the reduced one
        // instead of selling.
        sale->PriceReduct();
        QCOMPARE(sale->display1(), QStringLiteral("PRICE REDUCTION"));
        scan(Milk);
        QCOMPARE(sale->display1(), QStringLiteral("ACTUAL PRICE"));
        QCOMPARE(sale->display2(), QStringLiteral("1.25"));
        QCOMPARE(keypadShown.count(), 1);
        QCOMPARE(sale->snapshot().PendingKeypadAction, Sale::ReducedPriceAction);
        QCOMPARE(count(t, QStringLiteral("sale")), 0);

        keypadEnter(price);
        if (!message.isEmpty()) {
            QCOMPARE(t.messages().errors(), QStringList{message});
            // A refused price keeps reduction mode on and sells nothing. Zero gets its own
            // message; a price at or above 1.25 gets the other.
            QVERIFY(sale->snapshot().PriceReductionMode);
            QCOMPARE(count(t, QStringLiteral("sale")), 0);
            QCOMPARE(milkStock(), 10);
            QVERIFY(sale->grid().isEmpty());
            return;
        }
        QVERIFY(t.messages().shown.isEmpty());
        QVERIFY(!sale->snapshot().PriceReductionMode);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|Milk|0.99")});
        QCOMPARE(t.value(QStringLiteral("select unitprice from sale")).toDouble(), 0.99);
        QCOMPARE(milkStock(), 9);
        // The scanned code is cleared once the line is sold.
        QVERIFY(sale->snapshot().barcode.isEmpty());
    }

    // The keypad waits for a reduced price while the cashier scans on: the
    // new product takes the reduction, and the first code does not run into
    // the second.
    void scanWhileAReducedPriceIsPending()
    {
        const QString bread = QStringLiteral("5000002");
        addItem(t, bread, QStringLiteral("Bread"), 2.00);
        QSignalSpy keypadShown(sale.get(), &Sale::keypadRequested);
        sale->PriceReduct();
        scan(Milk);
        scan(bread);
        QVERIFY(t.messages().errors().isEmpty());
        // Each scan asks the keypad again, and the second code replaces the first, so the 1.50
        // goes to bread and Milk is never sold.
        QCOMPARE(keypadShown.count(), 2);
        QCOMPARE(sale->display1(), QStringLiteral("ACTUAL PRICE"));
        QCOMPARE(sale->display2(), QStringLiteral("2.00"));
        keypadEnter(1.50);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|Bread|1.50")});
        QCOMPARE(t.value(QStringLiteral("select barcode from sale")).toString(), bread);
        QCOMPARE(t.value(QStringLiteral("select barcode from tempitems")).toString(), bread);
    }

    // Once the reduction is cancelled, or a refused price emptied the code,
    // a late Enter on the keypad sells nothing (no line without a product).
    void lateReducedPriceSellsNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("reduction cancelled") << QStringLiteral("cancel");
        QTest::newRow("price refused") << QStringLiteral("refused");
    }
    void lateReducedPriceSellsNothing()
    {
        QFETCH(QString, before);
        sale->PriceReduct();
        scan(Milk);
        // A second PriceReduct turns the mode off; the other branch's 2.00 is refused as above
        // Milk's 1.25.
        if (before == QLatin1String("cancel"))
            sale->PriceReduct();
        else
            keypadEnter(2.00);
        // This late 0.99 arrives with no product pending, so no line may be written.
        keypadEnter(0.99);
        QCOMPARE(count(t, QStringLiteral("sale")), 0);
        QCOMPARE(count(t, QStringLiteral("tempitems")), 0);
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(milkStock(), 10);
    }

    void inquiries_data()
    {
        QTest::addColumn<bool>("price");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::newRow("price") << true << QStringLiteral("PRICE") << QStringLiteral("1.25");
        QTest::newRow("stock") << false << QStringLiteral("STOCK") << QStringLiteral("10");
    }
    void inquiries()
    {
        QFETCH(bool, price);
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        // Reduction mode is on first; the inquiry takes over, and after the scan none of the three
        // modes is still on.
        sale->PriceReduct();
        price ? sale->PriceInquiry() : sale->StockInquiry();
        scan(Milk);
        QCOMPARE(sale->display1(), caption);
        QCOMPARE(sale->display2(), amount);
        // The inquiry opens the sale but adds no line.
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(count(t, QStringLiteral("invoice")), 1);
        QCOMPARE(count(t, QStringLiteral("sale")), 0);
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(milkStock(), 10);
        QVERIFY(!sale->snapshot().PriceInquiryMode && !sale->snapshot().StockInquiryMode && !sale->snapshot().PriceReductionMode);
        // Only a price inquiry reaches the pole; after a stock inquiry the last pole text is
        // empty.
        QCOMPARE(pole.last(), price ? QStringLiteral("one|Price|1.25") : QString());
        scan(Milk); // the next scan sells again
        QCOMPARE(sale->grid().size(), 1);
    }

    void digitKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("display1");
        QTest::addColumn<QString>("display2");
        QTest::newRow("1 2 5") << QStringLiteral("125") << 1.25 << 1 << QString() << QStringLiteral("1.25");
        // 1, 0 and 00 make 1000 cents, which is 10.00.
        QTest::newRow("0 and 00") << QStringLiteral("10D") << 10.0 << 1 << QString() << QStringLiteral("10.00");
        // '<' drops the last digit: 1200 becomes 120, shown as 1.20.
        QTest::newRow("< on 12.00") << QStringLiteral("12D<") << 1.20 << 1 << QString() << QStringLiteral("1.20");
        // Removing the only digit leaves 0.00 shown.
        QTest::newRow("< on 0.05") << QStringLiteral("5<") << 0.0 << 1 << QString() << QStringLiteral("0.00");
        QTest::newRow("< on 1.25") << QStringLiteral("125<") << 0.12 << 1 << QString() << QStringLiteral("0.12");
        // C clears both the amount and the 3X quantity.
        QTest::newRow("C") << QStringLiteral("3X5C") << 0.0 << 1 << QString() << QString();
        QTest::newRow("3 X") << QStringLiteral("3X") << 0.0 << 3 << QStringLiteral("3 X") << QString();
        // A second X with no digits resets units to 1, though display1 still reads 3 X.
        QTest::newRow("X alone") << QStringLiteral("3XX") << 0.0 << 1 << QStringLiteral("3 X") << QString();
        // 32767 is the largest quantity accepted.
        QTest::newRow("32767 X") << QStringLiteral("32767X") << 0.0 << 32767 << QStringLiteral("32767 X") << QString();
        // After X, digits start a fresh amount: 5 is 0.05, units stay 2 and display1 is cleared.
        QTest::newRow("digits after X") << QStringLiteral("2X5") << 0.05 << 2 << QString() << QStringLiteral("0.05");
    }
    void digitKeys()
    {
        QFETCH(QString, keys);
        QFETCH(double, amount);
        QFETCH(int, units);
        QFETCH(QString, display1);
        QFETCH(QString, display2);
        type(keys);
        QCOMPARE(sale->snapshot().SaleKeypadAmount, amount);
        QCOMPARE(sale->snapshot().saleunits, units);
        QCOMPARE(sale->display1(), display1);
        QCOMPARE(sale->display2(), display2);
        QVERIFY(t.messages().shown.isEmpty());
    }

    void quantityAbove32767IsRefused()
    {
        // 32768 is refused with one error, and units keep the 2 set before it, so the next scan
        // sells two.
        type(QStringLiteral("2X32768X"));
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(sale->snapshot().saleunits, 2);
        scan(Milk);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|2 X Milk|2.50")});
    }

    void itemsPageShowsTheFirst35()
    {
        // Forty Grocery tins with barcodes 77001 to 77040, the number zero-padded to three digits,
        // plus one Cola in another category.
        for (int i = 1; i <= 40; ++i)
            addItem(t, QStringLiteral("77%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Tin %1").arg(i), 0.5, 1, 1,
                    5, QStringLiteral("Grocery"), 1);
        addItem(t, QStringLiteral("880001"), QStringLiteral("Cola"), 0.8, 1, 1, 5, QStringLiteral("Soft Drinks"), 1);
        QSignalSpy page(sale.get(), &Sale::itemsPageRequested);
        // In items mode a department key asks for a page of that category instead of selling, and
        // no invoice is opened.
        sale->ToggleItemsMode();
        sale->DepartmentKey(0);
        QCOMPARE(page.count(), 1);
        QCOMPARE(page.first().first().toString(), QStringLiteral("Grocery"));
        QVERIFY(t.session().CurrentInvoiceId == 0);

        const QList<SaleItemButton> buttons = sale->LoadItems(QStringLiteral("Grocery"));
        // 40 tins exist, but only 35 buttons come back: Tin 1 through Tin 35.
        QCOMPARE(buttons.size(), 35);
        QCOMPARE(buttons.first().description, QStringLiteral("Tin 1"));
        QCOMPARE(buttons.last().description, QStringLiteral("Tin 35"));

        type(QStringLiteral("2X"));
        // Selling a button's barcode takes the typed 2X like a scan does: 2 × 0.50 = 1.00.
        sale->SellItem(buttons.at(2).barcode);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|2 X Tin 3|1.00")});
    }

    void failingStatementRollsBackTheLine_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("message");
        const QString stock = QStringLiteral("before update on item");
        QTest::newRow("stock update") << stock << false << Sale::unexpectedError(6);
        QTest::newRow("reduced price line") << stock << true << Sale::unexpectedError(2);
        // Milk is scanned first so that the tempitems row exists and the second scan's update
        // fires the trigger.
        QTest::newRow("second line's count") << QStringLiteral("before update on tempitems") << false
                                             << Sale::unexpectedError(6);
    }
    void failingStatementRollsBackTheLine()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, reduced);
        QFETCH(QString, message);
        const bool secondLine = trigger.contains(QLatin1String("tempitems"));
        if (secondLine)
            scan(Milk);
        // The trigger fails each row the statement touches by signalling SQLSTATE 45000, so the
        // write errors at the server.
        t.exec(QStringLiteral("create trigger failwrite %1 for each row signal sqlstate '45000' set message_text = "
                              "'forced failure'")
                   .arg(trigger));
        // Taken after the trigger exists and before the failing line, so only the failing attempt
        // lies between the two snapshots.
        const Snapshot before = snapshot();
        const int lines = sale->snapshot().LineCount;
        if (reduced) {
            sale->PriceReduct();
            scan(Milk);
            keypadEnter(0.99);
        } else {
            scan(Milk);
        }
        t.exec(QStringLiteral("drop trigger failwrite"));
        QCOMPARE(t.messages().errors(), QStringList{message});
        Snapshot after = snapshot();
        after.invoices = before.invoices; // the sale itself may have been opened
        after.open = before.open;
        QVERIFY(after == before);
        // Only the line sold before the trigger stays in sale.
        QCOMPARE(count(t, QStringLiteral("sale")), secondLine ? 1 : 0);
        QCOMPARE(sale->snapshot().LineCount, lines);
        QVERIFY(t.logText().contains(QLatin1String("forced failure")));
        // The failed work is rolled back, and no transaction is left open for the next statement.
        QVERIFY(!t.db().inTransaction());
        // The till carries on: the next scan sells.
        t.messages().clear();
        scan(Milk);
        QCOMPARE(sale->snapshot().LineCount, lines + 1);
        QVERIFY(t.messages().shown.isEmpty());
    }

    void departmentLineThatCannotBeWrittenShowsNothing()
    {
        scan(Milk);
        t.exec(QStringLiteral("create trigger failwrite before insert on sale for each row signal sqlstate '45000' "
                              "set message_text = 'forced failure'"));
        // 3 × 1.00 on Grocery, refused at the sale insert.
        type(QStringLiteral("3X100"));
        sale->DepartmentKey(0);
        t.exec(QStringLiteral("drop trigger failwrite"));
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("1|Milk|1.25")});
        QCOMPARE(sale->snapshot().SubTotal, 1.25);
        QCOMPARE(sale->snapshot().LineCount, 1);
        // LastDepartment stays 0 and the typed amount and units are reset, so nothing is left for
        // a repeat.
        QCOMPARE(sale->snapshot().LastDepartment, 0);
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);
        QCOMPARE(sale->snapshot().saleunits, 1);
        QVERIFY(t.logText().contains(QLatin1String("forced failure")));
        sale->DepartmentKey(0); // nothing to repeat: the keypad opens instead
        QCOMPARE(sale->grid().size(), 1);
    }

    void invoiceThatCannotBeCreatedAddsNothing()
    {
        t.exec(QStringLiteral("create trigger failwrite before insert on invoice for each row signal sqlstate '45000' "
                              "set message_text = 'no invoices today'"));
        // The scan and the department key each try to open the invoice and each fail once, which
        // gives two errors.
        scan(Milk);
        type(QStringLiteral("100"));
        sale->DepartmentKey(0);
        t.exec(QStringLiteral("drop trigger failwrite"));
        QCOMPARE(t.messages().errors().size(), 2);
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(count(t, QStringLiteral("sale")), 0);
        QCOMPARE(milkStock(), 10);
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);
    }

    void newLineDropsSurchargeAndDiscount()
    {
        scan(Milk);
        // After NET TOTAL the cashier enters a 0.50 card charge, a 0.20 discount and 1.00 cash.
        sale->NetTotalKey();
        type(QStringLiteral("50"));
        sale->CreditChargeKey();
        type(QStringLiteral("20"));
        sale->DiscountKey();
        type(QStringLiteral("100"));
        sale->CashKey();
        QCOMPARE(sale->snapshot().CardCharge, 0.5);
        QCOMPARE(sale->snapshot().DiscountAmount, 0.2);
        // 1.25 + 0.50 − 0.20 = 1.55.
        QCOMPARE(sale->snapshot().NetTotal, 1.55);
        QVERIFY(sale->tenderButtonsEnabled());
        // A new scan drops the charge and the discount but keeps the -C cash row. NetTotal becomes
        // 2 × 1.25 and tendering is disabled again.
        scan(Milk);
        QCOMPARE(gridTexts(), (QStringList{QStringLiteral("1|Milk|1.25"), QStringLiteral("-C|Cash Payment|1.00"),
                                           QStringLiteral("2|Milk|1.25")}));
        QCOMPARE(sale->snapshot().CardCharge, 0.0);
        QCOMPARE(sale->snapshot().DiscountAmount, 0.0);
        QCOMPARE(sale->snapshot().NetTotal, 2.5);
        QVERIFY(!sale->tenderButtonsEnabled());
    }

    void removeRowsByCode()
    {
        // The rows are told apart by code alone; description and amount play no part.
        for (const char* code : {"1", "-S", "-R", "2", "-L", "-S", "-R"})
            sale->grid().append({QString::fromLatin1(code), QStringLiteral("x"), QStringLiteral("1.00")});
        // Between them the two calls remove every -S and -R row and leave 1, 2 and -L in their
        // order.
        sale->RemoveDiscountRows();
        sale->RemoveCardChargeRows();
        QStringList codes;
        for (const GridRow& r : sale->grid().rows())
            codes << r.code;
        QCOMPARE(codes, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("-L")}));
        // The layaway call then removes the -L row.
        sale->RemoveLayawayRows();
        QCOMPARE(sale->grid().size(), 2);
    }

    void clearAllStartsANewSale()
    {
        addCustomer(t, 7, QStringLiteral("6330000000000007"), 40, 50);
        scan(Milk);
        // 1000 is 10.00 on Grocery. Then cash 5.00, cashback 2.00 once the session allows it, and
        // 1000 with PercentKey for a 10 percent salepercent.
        type(QStringLiteral("1000"));
        sale->DepartmentKey(0);
        sale->SetCustomer(7);
        sale->NetTotalKey();
        type(QStringLiteral("500"));
        sale->CashKey();
        t.session().CashbackEnabled = true;
        type(QStringLiteral("200"));
        sale->CashBackKey();
        type(QStringLiteral("1000"));
        sale->PercentKey();
        sale->StockInquiry();
        QCOMPARE(sale->snapshot().CashPaid, 5.0);
        QCOMPARE(sale->snapshot().TempCashback, 2.0);
        // ClearAll empties the grid, totals, payments, line count and current invoice.
        sale->ClearAll();
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(sale->snapshot().SubTotal, 0.0);
        QCOMPARE(sale->snapshot().CashPaid, 0.0);
        QCOMPARE(sale->snapshot().TempCashback, 0.0);
        QCOMPARE(sale->snapshot().LineCount, 0);
        QCOMPARE(t.session().CurrentInvoiceId, 0);
        // Left as they were.
        QVERIFY(sale->snapshot().StockInquiryMode);
        QCOMPARE(sale->snapshot().salepercent, 10.0);
        QCOMPARE(sale->snapshot().CustomerCredit, 40.0);
    }

    void gridModelIsWellBehaved()
    {
        // QAbstractItemModelTester watches every grid change made by append, remove and clear, and
        // fails the case on any inconsistent model signal.
        QAbstractItemModelTester tester(&sale->grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        scan(Milk);
        type(QStringLiteral("250"));
        // 2.50 on department 3 becomes row 1, after Milk.
        sale->DepartmentKey(3);
        sale->grid().append({QStringLiteral("-S"), QStringLiteral("Discount"), QStringLiteral("0.20")});
        // Removing the appended -S row must leave exactly the two sold lines.
        sale->RemoveDiscountRows();
        QCOMPARE(sale->grid().rowCount(), 2);
        QCOMPARE(sale->grid().data(sale->grid().index(1, SaleGridModel::AmountColumn)).toString(),
                 QStringLiteral("2.50"));
        sale->ClearAll();
        QCOMPARE(sale->grid().rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSale)
#include "test_sale.moc"
