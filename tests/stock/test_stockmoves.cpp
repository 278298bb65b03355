/*
 * Drives StockIntake, StockAddList, StockUpdateList and WasteReturn the way the till screens do:
 * through key presses, keypad results and box text, against a database reset before each test with
 * Anna Bell as the staff member. Helpers write products and stockadd rows directly, so a test can
 * start from a known stock and known intakes without going through the dialogs. Results are read
 * back as concat_ws strings, so one comparison checks every written column. Interference is staged
 * in two ways. Sales are made through a second connection, and a beforeStatement hook on this
 * till's connection can run another till's cancel or throw a DbError at a chosen statement.
 */
#include "core/keypad.h"
#include "stock/stockintake.h"
#include "stock/stocklists.h"
#include "stock/wastereturn.h"
#include "testdatabase.h"

#include <QTest>

/// Intake, counts, cancelling an intake and waste/returns against the test
/// database: what each writes, what each refuses, what another till's sale
/// in between does, and that a failure half-way leaves nothing behind.
class TestStockMoves : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_moves")};

    QDate today() const { return QDate(2012, 5, 9); } // the fixture's clock

    // Inserts a product priced 0.99 and returns its itemcode, looked up by barcode. The defaults
    // give a unit cost of 6 / 12 = 0.5 and a proposed reorder of 2 packs of 12.
    qint64 product(const QString& barcode, qint64 stock, double cost = 6.0, int packunits = 12, double orderamount = 2)
    {
        t.exec(QStringLiteral("insert into item(description,barcode,stock,costprice,packunits,orderamount,unitprice) "
                              "values(?,?,?,?,?,?,0.99)"),
               {QString(QStringLiteral("Item ") + barcode), barcode, stock, cost, packunits, orderamount});
        return t.value(QStringLiteral("select itemcode from item where barcode=?"), {barcode}).toLongLong();
    }
    qint64 stock(qint64 itemcode)
    {
        return t.value(QStringLiteral("select stock from item where itemcode=?"), {itemcode}).toLongLong();
    }
    int count(const char* table)
    {
        return t.value(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
    }
    // Writes a stockadd row directly without raising the item's stock, with cost 0.5 and an expiry
    // 30 days after the date, and returns its addid as the largest in the table.
    qint64 intake(qint64 itemcode, int quantity, const QDate& date, const QString& invoice = QStringLiteral("INV"))
    {
        t.exec(QStringLiteral("insert into stockadd(invoiceid,itemcode,quantity,date,staff,expiredate,costprice,remove) "
                              "values(?,?,?,?,'Anna',?,0.5,0)"),
               {invoice, itemcode, quantity, date, date.addDays(30)});
        return t.value(QStringLiteral("select max(addid) from stockadd")).toLongLong();
    }
    /// The dialog with the product scanned in and the boxes filled for a
    /// good intake.
    void scanned(StockIntake& dialog, const QString& barcode)
    {
        // The newline ends the scan, as a scanner sends it.
        for (const QChar c : QString(barcode + QLatin1Char('\n')))
            dialog.BarcodeKey(c);
        dialog.boxes.Costprice = QStringLiteral("0.50");
        dialog.boxes.Invoice = QStringLiteral("INV-7");
        // Tomorrow is the nearest expiry the dialog accepts; today and earlier are refused in
        // intake_data.
        dialog.ExpiryDate = today().addDays(1);
    }
    /// A sale on another till: the stock goes down by the statement itself.
    void sellElsewhere(qint64 itemcode, int units)
    {
        // A separate Session and connection, so the change is made outside this till and the
        // dialog's last read goes stale.
        Session other;
        auto db = t.openSecondConnection(other);
        // A relative update lowers whatever stock is current, as a sale would.
        db->ExecuteSql(QStringLiteral("update item set stock = stock - ? where itemcode=?"), {units, itemcode});
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        t.session().CurrentStaff = QStringLiteral("Anna Bell");
    }

    void intake_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("expiryDays"); // from today; 0 with `picked` false: never picked
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("stockAfter");
        QTest::addColumn<QString>("record");

        // The apostrophe and the trailing space must be stored as typed, as the written record
        // shows.
        const QString inv = QStringLiteral("O'Brien 12 ");
        // invoice|itemcode|quantity|date|staff|expiredate|costprice|remove|expireqty: 10 onto
        // stock 7 gives 17, the expiry is 2012-05-10, and "0.50" is stored as 0.5.
        const QString written = QStringLiteral("O'Brien 12 |1|10|2012-05-09|Anna Bell|2012-05-10|0.5|0|0");
        QTest::newRow("10 onto 7, expiry tomorrow")
            << "10" << 1 << true << "0.50" << inv << true << 6 << "" << qint64(17) << written;
        // 300 days after 2012-05-09 is 2013-03-05: 22 days to the end of May plus the months
        // through February make 295, then 5 more.
        QTest::newRow("48,000 units") << "48000" << 300 << true << "0.50" << inv << true << 6 << "" << qint64(48007)
                                      << "O'Brien 12 |1|48000|2012-05-09|Anna Bell|2013-03-05|0.5|0|0";
        QTest::newRow("expiry today") << "10" << 0 << true << "0.50" << inv << true << 6
                                      << "Please select valid expire late exclude today" << qint64(7) << "";
        QTest::newRow("expiry passed") << "10" << -3 << true << "0.50" << inv << true << 6
                                       << "Please select valid expire late exclude today" << qint64(7) << "";
        QTest::newRow("no date picked") << "10" << 0 << false << "0.50" << inv << true << 6
                                        << "Please select valid expire late exclude today" << qint64(7) << "";
        QTest::newRow("quantity empty")
            << "" << 1 << true << "0.50" << inv << true << 6 << "Please enter any valid quantity" << qint64(7) << "";
        QTest::newRow("quantity 0")
            << "0" << 1 << true << "0.50" << inv << true << 6 << "Please enter any valid quantity" << qint64(7) << "";
        // 2147483648 is one more than the largest 32-bit signed integer.
        QTest::newRow("quantity beyond the column") << "2147483648" << 1 << true << "0.50" << inv << true << 6
                                                    << "Please enter any valid quantity" << qint64(7) << "";
        QTest::newRow("cost price 0")
            << "10" << 1 << true << "0.00" << inv << true << 6 << "Please enter any valid cost price" << qint64(7) << "";
        QTest::newRow("no invoice reference") << "10" << 1 << true << "0.50" << "" << true << 6
                                              << "Please enter valid invoice reference" << qint64(7) << "";
        // With nothing scanned, the intake is refused with the lookup's message.
        QTest::newRow("no product found")
            << "10" << 1 << true << "0.50" << inv << false << 6 << "Barcode not found." << qint64(7) << "";
        // Everything is valid, but the confirmation gets an answer other than Messages::Yes:
        // nothing is written and no error is shown.
        QTest::newRow("answered No") << "10" << 1 << true << "0.50" << inv << true << 7 << "" << qint64(7) << "";
    }
    void intake()
    {
        QFETCH(QString, qty);
        QFETCH(int, expiryDays);
        QFETCH(bool, picked);
        QFETCH(QString, cost);
        QFETCH(QString, invoice);
        QFETCH(bool, found);
        QFETCH(int, answer);
        QFETCH(QString, error);
        QFETCH(qint64, stockAfter);
        QFETCH(QString, record);
        const qint64 item = product(QStringLiteral("5000"), 7);
        StockIntake dialog(t.till());
        dialog.SetAdd();
        if (found)
            scanned(dialog, QStringLiteral("5000"));
        dialog.boxes.Qty = qty;
        dialog.boxes.Costprice = cost;
        dialog.boxes.Invoice = invoice;
        dialog.ExpiryDate = picked ? today().addDays(expiryDays) : QDate();
        // The queued answer is what the dialog's confirmation receives.
        t.messages().answers.enqueue(answer);

        // AddUpdate succeeds only when every check passes and the answer is Messages::Yes; every
        // refusal leaves the stock at 7 and no stockadd row.
        QCOMPARE(dialog.AddUpdate(), error.isEmpty() && answer == Messages::Yes);
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(stock(item), stockAfter);
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',invoiceid,itemcode,quantity,date,staff,expiredate,"
                                        "costprice,remove,expireqty) from stockadd"))
                     .toString(),
                 record);
        // After a write the Current stock box shows the new stock, 17 for the first row.
        if (!record.isEmpty())
            QCOMPARE(dialog.boxes.CurrentStock, QString::number(stockAfter));
    }

    void count_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("stockAfter");
        QTest::addColumn<QString>("record");
        // itemcode|date|currentqty|newqty|difference|staff: a count sets the stock to the counted
        // number, and difference is newqty − currentqty, 5 − 7 = −2.
        QTest::newRow("7 counted as 5") << "5" << "" << qint64(5) << "1|2012-05-09|7|5|-2|Anna Bell";
        QTest::newRow("7 counted as 48,000") << "48000" << "" << qint64(48000) << "1|2012-05-09|7|48000|47993|Anna Bell";
        // A count that matches the stock still writes a row, with difference 0.
        QTest::newRow("7 counted as 7") << "7" << "" << qint64(7) << "1|2012-05-09|7|7|0|Anna Bell";
        QTest::newRow("counted 0") << "0" << "Please enter any valid quantity" << qint64(7) << "";
    }
    void count()
    {
        QFETCH(QString, qty);
        QFETCH(QString, error);
        QFETCH(qint64, stockAfter);
        QFETCH(QString, record);
        const qint64 item = product(QStringLiteral("5000"), 7);
        StockIntake dialog(t.till());
        dialog.SetUpdate();
        scanned(dialog, QStringLiteral("5000"));
        dialog.boxes.Qty = qty;
        QCOMPARE(dialog.AddUpdate(), error.isEmpty());
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        // A valid count asks this one confirmation before writing.
        if (error.isEmpty())
            QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to update this quantity to stock ?"});
        QCOMPARE(stock(item), stockAfter);
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',itemcode,date,currentqty,newqty,difference,staff) "
                                        "from stockupdate"))
                     .toString(),
                 record);
        // A count never writes to the intake table.
        QCOMPARE(count("stockadd"), 0);
    }

    void lookupProposesOneReorder()
    {
        // Two codes equal as numbers: typing 0123 must not find 123.
        product(QStringLiteral("0123"), 40, 6.0, 12, 2);
        product(QStringLiteral("123"), 3, 1.0, 1, 1);
        StockIntake dialog(t.till());
        // By the keypad: four digits, "0123" is not "123".
        dialog.KeypadField = StockIntake::BarcodeField;
        KeypadResult typed;
        typed.Text = QStringLiteral("0123");
        QVERIFY(dialog.SKeyPadReturn(typed));
        QCOMPARE(dialog.boxes.Description, QStringLiteral("Item 0123"));
        QCOMPARE(dialog.boxes.CurrentStock, QStringLiteral("40"));
        // The proposed quantity is orderamount × packunits, 2 × 12 = 24, and the cost shown is per
        // unit, 6.0 / 12 = 0.5.
        QCOMPARE(dialog.boxes.Qty, QStringLiteral("24"));
        QCOMPARE(dialog.boxes.Costprice, QStringLiteral("0.5"));
        QCOMPARE(dialog.boxes.PackQty, QStringLiteral("12"));
        QVERIFY(dialog.ScanBuffer.isEmpty());

        // Three digits and five digits are both refused, with the same message.
        for (const char* wrong : {"123", "01234"}) {
            t.messages().clear();
            typed.Text = QString::fromLatin1(wrong);
            QVERIFY(!dialog.SKeyPadReturn(typed));
            QCOMPARE(t.messages().errors(), QStringList{"Barcode should 4 digits"});
        }
        // An unknown code leaves the product found before.
        t.messages().clear();
        for (const QChar c : QStringLiteral("999\n"))
            dialog.BarcodeKey(c);
        QCOMPARE(t.messages().errors(), QStringList{"Barcode not found."});
        QCOMPARE(dialog.boxes.Description, QStringLiteral("Item 0123"));
        // The failed scan still clears the buffer, so the next scan starts empty.
        QVERIFY(dialog.ScanBuffer.isEmpty());
    }

    void cancel_data()
    {
        QTest::addColumn<qint64>("stockBefore");
        QTest::addColumn<bool>("productDeleted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("stockAfter");
        // Cancelling takes the intake's quantity off the item's stock: 10 − 10 = 0.
        QTest::newRow("10 with stock 10") << qint64(10) << false << "" << qint64(0);
        // Stock below the intake's 10 is refused, which leaves stock 9 and both stockadd rows.
        QTest::newRow("10 with stock 9") << qint64(9) << false << "Current stock lesser than added stock" << qint64(9);
        // With the item row gone, 0 is what stock() reads; both intakes stay.
        QTest::newRow("product deleted") << qint64(10) << true << "Item not found in stock" << qint64(0);
    }
    void cancel()
    {
        QFETCH(qint64, stockBefore);
        QFETCH(bool, productDeleted);
        QFETCH(QString, error);
        QFETCH(qint64, stockAfter);
        const qint64 item = product(QStringLiteral("5000"), stockBefore);
        // A second intake of the same item shows that Cancel removes only the addid it is given.
        const qint64 other = intake(item, 4, today());
        const qint64 addid = intake(item, 10, today());
        if (productDeleted)
            t.exec(QStringLiteral("delete from item"));
        StockAddList list(t.till());
        QCOMPARE(list.Cancel(addid), error.isEmpty());
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(stock(item), stockAfter);
        QCOMPARE(t.value(QStringLiteral("select group_concat(addid order by addid) from stockadd")).toString(),
                 error.isEmpty() ? QString::number(other) : QStringLiteral("%1,%2").arg(other).arg(addid));
    }

    void cancelNeedsAListedIntake()
    {
        StockAddList list(t.till());
        // Neither 0 nor an addid that does not exist is accepted, and each gives the same message.
        QVERIFY(!list.Cancel(0));
        QVERIFY(!list.Cancel(42));
        QCOMPARE(t.messages().errors(), (QStringList{"Please select and record", "Please select and record"}));
    }

    void findIntakesAndCounts()
    {
        const qint64 item = product(QStringLiteral("5000"), 7);
        // Invoices A-1 twice, B-2 once and a-1% once on four dates, with distinct quantities that
        // identify the rows.
        intake(item, 1, QDate(2012, 5, 1), QStringLiteral("A-1"));
        intake(item, 2, QDate(2012, 5, 3), QStringLiteral("B-2"));
        intake(item, 3, QDate(2012, 5, 5), QStringLiteral("A-1"));
        intake(item, 4, QDate(2012, 5, 6), QStringLiteral("a-1%"));
        StockAddList adds(t.till());
        const auto quantities = [](const std::optional<Rows>& rows) {
            QStringList out;
            for (const Row& r : rows.value())
                out << r.text(QStringLiteral("quantity"));
            return out.join(QLatin1Char(','));
        };
        // Both ends of the range are included.
        QCOMPARE(quantities(adds.Find(QDate(2012, 5, 3), QDate(2012, 5, 5), QString())), QStringLiteral("2,3"));
        // An invoice reference ignores the dates and matches as typed.
        QCOMPARE(quantities(adds.Find(QDate(2012, 5, 9), QDate(2012, 5, 9), QStringLiteral("A-1"))),
                 QStringLiteral("1,3"));
        // A reference containing % finds only the row that stores it.
        QCOMPARE(quantities(adds.Find(QDate(2012, 5, 9), QDate(2012, 5, 9), QStringLiteral("a-1%"))),
                 QStringLiteral("4"));
        // Each found row carries the product's description and itemcode along with the intake.
        const Row first = adds.Find(QDate(2012, 5, 1), QDate(2012, 5, 1), QString())->first();
        QCOMPARE(first.text(QStringLiteral("description")), QStringLiteral("Item 5000"));
        QCOMPARE(first.integer(QStringLiteral("itemcode")), item);

        // Two counts written directly, on 2 and 8 May; only the second lies in the range searched
        // below.
        t.exec(QStringLiteral("insert into stockupdate(itemcode,date,currentqty,newqty,difference,staff) values"
                              "(?,'2012-5-2',7,5,-2,'Anna'),(?,'2012-5-8',5,9,4,'Ben')"),
               {item, item});
        StockUpdateList counts(t.till());
        const auto rows = counts.Find(QDate(2012, 5, 8), QDate(2012, 5, 9));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().integer(QStringLiteral("difference")), 4);
        QCOMPARE(rows->first().text(QStringLiteral("staff")), QStringLiteral("Ben"));
    }

    void wasteAndReturns_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("productDeleted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("stockAfter");
        // Waste may take stock below zero: 2 − 3 = −1.
        QTest::newRow("3 of waste with stock 2") << "3" << true << false << "" << qint64(-1);
        QTest::newRow("quantity 0") << "0" << true << false << "Please enter valid quantity" << qint64(2);
        QTest::newRow("nothing scanned") << "3" << false << false << "Please scan barcode" << qint64(2);
        // The product is deleted between the scan and Update, so Update's lookup fails; 0 is what
        // stock() reads once the row is gone.
        QTest::newRow("product deleted after the scan") << "3" << true << true << "Barcode not found." << qint64(0);
    }
    void wasteAndReturns()
    {
        QFETCH(QString, qty);
        QFETCH(bool, scan);
        QFETCH(bool, productDeleted);
        QFETCH(QString, error);
        QFETCH(qint64, stockAfter);
        const qint64 item = product(QStringLiteral("5000"), 2, 6.0, 12);
        WasteReturn screen(t.till());
        if (scan)
            for (const QChar c : QStringLiteral("5000\n"))
                screen.BarcodeKey(c);
        // A successful scan sets Quantity to "0"; without a scan it stays empty.
        QCOMPARE(screen.Quantity, scan ? QStringLiteral("0") : QString());
        screen.Quantity = qty;
        if (productDeleted)
            t.exec(QStringLiteral("delete from item"));
        QCOMPARE(screen.Update(WasteReturn::Waste), error.isEmpty());
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList() : QStringList{error});
        // The type is kept on the screen whether or not Update succeeds.
        QCOMPARE(screen.LastType, int(WasteReturn::Waste));
        QCOMPARE(stock(item), stockAfter);
        // The record keeps the cost per unit, 6.0 / 12 = 0.5, the selling price 0.99, and the
        // fixture's date with its time.
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',type,barcode,quantity,costprice,unitprice,date) "
                                        "from wastereturn"))
                     .toString(),
                 error.isEmpty() ? QStringLiteral("1|5000|3|0.5|0.99|2012-05-09 14:07:00") : QString());
    }

    void wasteKeypad()
    {
        product(QStringLiteral("0123"), 2);
        WasteReturn screen(t.till());
        KeypadResult typed;
        typed.Value = 5;
        screen.KeypadField = WasteReturn::QuantityField;
        QVERIFY(!screen.SKeyPadReturn(typed)); // no product yet
        QVERIFY(screen.Quantity.isEmpty());
        screen.KeypadField = WasteReturn::BarcodeField;
        typed.Text = QStringLiteral("0123");
        QVERIFY(screen.SKeyPadReturn(typed));
        QCOMPARE(screen.Barcode, QStringLiteral("0123"));
        screen.KeypadField = WasteReturn::QuantityField;
        // A keypad value of 0 is refused, yet the box shows 0.
        typed.Value = 0;
        QVERIFY(!screen.SKeyPadReturn(typed));
        QCOMPARE(screen.Quantity, QStringLiteral("0"));
        // The keypad value is shown multiplied by 100: 480 becomes 48000.
        typed.Value = 480;
        QVERIFY(screen.SKeyPadReturn(typed));
        QCOMPARE(screen.Quantity, QStringLiteral("48000"));
        screen.KeypadField = WasteReturn::BarcodeField;
        // Five digits are refused here just as in the intake dialog.
        typed.Text = QStringLiteral("12345");
        QVERIFY(!screen.SKeyPadReturn(typed));
        QCOMPARE(t.messages().errors(), QStringList{"Barcode should 4 digits"});
    }

    // Another till sells between the scan and the write.
    void aSaleInBetweenIsKept()
    {
        const qint64 item = product(QStringLiteral("5000"), 7);
        StockIntake dialog(t.till());
        dialog.SetUpdate();
        scanned(dialog, QStringLiteral("5000"));
        // The dialog read stock 7 at the scan.
        QCOMPARE(dialog.boxes.CurrentStock, QStringLiteral("7"));
        // The stock is now 6 while the dialog still shows 7.
        sellElsewhere(item, 1);
        dialog.boxes.Qty = QStringLiteral("5");
        QVERIFY(dialog.AddUpdate());
        // currentqty is the stock at the time of writing, 6, not the 7 shown, so difference is 5 −
        // 6 = −1.
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',currentqty,newqty,difference) from stockupdate")).toString(),
                 QStringLiteral("6|5|-1"));

        dialog.SetAdd();
        scanned(dialog, QStringLiteral("5000"));
        sellElsewhere(item, 2);
        dialog.boxes.Qty = QStringLiteral("10");
        QVERIFY(dialog.AddUpdate());
        // The intake adds to the current stock: the count left 5, the sale left 3, and 3 + 10 =
        // 13.
        QCOMPARE(stock(item), 13);

        const qint64 addid = t.value(QStringLiteral("select addid from stockadd")).toLongLong();
        sellElsewhere(item, 1);
        StockAddList list(t.till());
        QVERIFY(list.Cancel(addid));
        // Cancelling subtracts from the current stock as well: 13 − 1 = 12, then 12 − 10 = 2.
        QCOMPARE(stock(item), 2);
        QVERIFY(t.messages().errors().isEmpty());
    }

    void twoTillsCancelOneIntake()
    {
        const qint64 item = product(QStringLiteral("5000"), 25);
        const qint64 addid = intake(item, 10, today());
        Session otherSession;
        RecordingMessages otherMessages;
        auto otherDb = t.openSecondConnection(otherSession);
        // A second till with its own connection, messages and session, sharing the clock, log and
        // events.
        TillContext other{*otherDb, otherMessages, otherSession, t.clock(), t.log(), t.events()};
        bool otherCancelled = false;
        // The other till cancels the same intake just before this one reads it.
        t.db().beforeStatement = [&](const QString& sql) {
            // Fires just before this till reads the intake it is cancelling.
            if (sql.startsWith(QLatin1String("select itemcode, quantity from stockadd")) && !otherCancelled) {
                // The flag is set before the nested cancel, so the hook acts only once.
                otherCancelled = true;
                QVERIFY(StockAddList(other).Cancel(addid));
            }
        };
        StockAddList list(t.till());
        const bool cancelled = list.Cancel(addid);
        t.db().beforeStatement = nullptr;
        QVERIFY(otherCancelled);
        // This till then finds no intake and refuses; the stock is lowered only once, 25 − 10 =
        // 15.
        QVERIFY(!cancelled);
        QCOMPARE(t.messages().errors(), QStringList{"Please select and record"});
        // The other till's cancel went through without any message.
        QVERIFY(otherMessages.all().isEmpty());
        QCOMPARE(stock(item), 15);
        QCOMPARE(count("stockadd"), 0);
    }

    void failureHalfWayLeavesAllAsBefore_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("error");
        // The hook throws at any statement that starts with the given text.
        QTest::newRow("add") << "add" << "insert into stockadd" << "Unexpected error occured. Database not updated";
        QTest::newRow("count") << "count" << "insert into stockupdate"
                               << "Unexpected error occured. Database not updated";
        QTest::newRow("cancel") << "cancel" << "delete from stockadd"
                                << "Unexpected error occured. Database not updated";
        // Waste and returns report a different wording from the other actions.
        QTest::newRow("waste") << "waste" << "update item"
                               << "Unexpected error occured. Database not properly updated";
    }
    void failureHalfWayLeavesAllAsBefore()
    {
        QFETCH(QString, action);
        QFETCH(QString, failing);
        QFETCH(QString, error);
        const qint64 item = product(QStringLiteral("5000"), 20);
        // The helper does not add the 10 to stock, so stock 20 passes the cancel's check.
        const qint64 addid = intake(item, 10, today());
        // The stock, then the row counts of stockadd, stockupdate and wastereturn, as one string.
        const auto snapshot = [&] {
            return t.value(QStringLiteral("select concat_ws('|',(select stock from item),(select count(*) from stockadd),"
                                          "(select count(*) from stockupdate),(select count(*) from wastereturn))"))
                .toString();
        };
        const QString before = snapshot();
        bool failed = false;
        t.db().beforeStatement = [&](const QString& sql) {
            if (sql.startsWith(failing)) {
                failed = true;
                throw DbError(QStringLiteral("Execute"), QStringLiteral("forced failure"));
            }
        };
        bool done = true;
        if (action == QLatin1String("cancel")) {
            done = StockAddList(t.till()).Cancel(addid);
        } else if (action == QLatin1String("waste")) {
            WasteReturn screen(t.till());
            for (const QChar c : QStringLiteral("5000\n"))
                screen.BarcodeKey(c);
            screen.Quantity = QStringLiteral("3");
            // This path records a Return rather than Waste.
            done = screen.Update(WasteReturn::Return);
        } else {
            StockIntake dialog(t.till());
            // Add and count share the dialog; only the mode differs.
            action == QLatin1String("add") ? dialog.SetAdd() : dialog.SetUpdate();
            scanned(dialog, QStringLiteral("5000"));
            dialog.boxes.Qty = QStringLiteral("4");
            done = dialog.AddUpdate();
        }
        t.db().beforeStatement = nullptr;
        QVERIFY(failed);
        QVERIFY(!done);
        QCOMPARE(t.messages().errors(), QStringList{error});
        QVERIFY(t.logText().contains(QLatin1String("forced failure")));
        // Every table is as before, so the statements that ran before the failure were undone too.
        QCOMPARE(snapshot(), before);
    }
};

QTEST_MAIN(TestStockMoves)
#include "test_stockmoves.moc"
