/*
 * Exercises the expiring-items list and the reorder list against a test database that is reset
 * before every test. Helpers insert products, stock batches and orderable items directly with SQL.
 * Each test then drives ExpiringItems or ReorderList through GenerateList, Edit, scanning, the
 * keypad and Print, and checks both the rows held in memory and the tables. Edit, Print and
 * AnalysisProduct report an error until GenerateList has run. The command-line runner and the
 * printouts are checked on the same data.
 */
#include "core/keypad.h"
#include "core/mainmenulogic.h"
#include "devices/printlayout.h"
#include "devices/recordingprinter.h"
#include "stock/expiringitems.h"
#include "stock/reorderlist.h"
#include "stock/stockprintouts.h"
#include "stock/stockreportcommand.h"
#include "testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

/// The expiring items list and the reorder list against the test database:
/// which batches and products they list, what Edit changes, and the order
/// note's estimated total and printouts.
class TestExpiryReorder : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_expiryreorder")};

    QDate today() const { return QDate(2012, 5, 9); } // the fixture's clock

    // Inserts a product and returns its itemcode, looked up by barcode, so each barcode must be
    // unique within a test.
    qint64 product(const QString& barcode, const QString& expireable = QStringLiteral("Yes"), int alert = 7)
    {
        t.exec(QStringLiteral("insert into item(description,barcode,expireable,expirealert) values(?,?,?,?)"),
               {QString(QStringLiteral("Item ") + barcode), barcode, expireable, alert});
        return t.value(QStringLiteral("select itemcode from item where barcode=?"), {barcode}).toLongLong();
    }
    // Adds a batch of 5 units received on the fixture's day and expiring daysOut days later;
    // remove set to 1 marks it taken off the list. max(addid) is the batch just inserted.
    qint64 batch(qint64 itemcode, int daysOut, int remove = 0)
    {
        t.exec(QStringLiteral("insert into stockadd(invoiceid,itemcode,quantity,date,expiredate,costprice,remove) "
                              "values('INV',?,5,?,?,1,?)"),
               {itemcode, today(), today().addDays(daysOut), remove});
        return t.value(QStringLiteral("select max(addid) from stockadd")).toLongLong();
    }
    // Inserts a product for the reorder list with its stock, least stock, order amount, cost per
    // pack, supplier id and units per pack.
    void orderable(const QString& barcode, int stock, double least, double order, double cost = 1.0,
                   int supplier = 1, int packunits = 12)
    {
        t.exec(QStringLiteral("insert into item(description,barcode,stock,leaststock,orderamount,costprice,supplier,"
                              "packunits) values(?,?,?,?,?,?,?,?)"),
               {QString(QStringLiteral("Item ") + barcode), barcode, stock, least, order, cost, supplier, packunits});
    }
    /// What the start-up warning counts, from its message (0 when silent).
    int startupCount()
    {
        // Messages are cleared before and after, so only CheckExpireQty's info is read and no
        // later check sees it. The count is the first word of the first info message, so a message
        // starting "2 " gives 2.
        t.messages().clear();
        MainMenuLogic(t.till()).CheckExpireQty();
        const QStringList infos = t.messages().infos();
        t.messages().clear();
        return infos.isEmpty() ? 0 : infos.first().section(QLatin1Char(' '), 0, 0).toInt();
    }
    QStringList barcodes(const QList<OrderLine>& lines)
    {
        QStringList out;
        for (const OrderLine& l : lines)
            out << l.barcode;
        return out;
    }
    void scan(ReorderList& list, const QString& code)
    {
        // A line feed ends a code, so one is appended, and the characters go in one at a time as a
        // scanner sends them.
        for (const QChar c : QString(code + QLatin1Char('\n')))
            list.ProcessBarcode(c);
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init() { t.reset(); }

    void expiryWindow_data()
    {
        QTest::addColumn<QString>("expireable");
        QTest::addColumn<int>("alert");
        QTest::addColumn<int>("daysOut");
        QTest::addColumn<int>("remove");
        QTest::addColumn<int>("typedDays");
        QTest::addColumn<bool>("listed");
        // With no typed days each product's own alert applies: with alert 7 a batch 7 days out is
        // listed and one 8 days out is not.
        QTest::newRow("alert 7, 7 days out") << "Yes" << 7 << 7 << 0 << 0 << true;
        QTest::newRow("alert 7, 8 days out") << "Yes" << 7 << 8 << 0 << 0 << false;
        // Typed days replace the alert rather than widen it. 30 lists a batch 30 days out even
        // with alert 7, and 3 hides one 5 days out.
        QTest::newRow("days 30 over alert 7") << "Yes" << 7 << 30 << 0 << 30 << true;
        QTest::newRow("days 30, 31 out") << "Yes" << 7 << 31 << 0 << 30 << false;
        QTest::newRow("days 3 under alert 7") << "Yes" << 7 << 5 << 0 << 3 << false;
        // An expiry already passed is listed, with negative days left (here -3).
        QTest::newRow("date passed") << "Yes" << 0 << -3 << 0 << 0 << true;
        // A product that is not expireable is never listed, whatever the window, and neither is a
        // batch taken off the list.
        QTest::newRow("not expireable") << "No" << 7 << 1 << 0 << 0 << false;
        QTest::newRow("not expireable, days 30") << "No" << 7 << 1 << 0 << 30 << false;
        QTest::newRow("taken off the list") << "Yes" << 7 << 1 << 1 << 0 << false;
    }
    void expiryWindow()
    {
        QFETCH(QString, expireable);
        QFETCH(int, alert);
        QFETCH(int, daysOut);
        QFETCH(int, remove);
        QFETCH(int, typedDays);
        QFETCH(bool, listed);
        const qint64 item = product(QStringLiteral("5000"), expireable, alert);
        const qint64 addid = batch(item, daysOut, remove);
        ExpiringItems list(t.till());
        QVERIFY(list.GenerateList(typedDays));
        QCOMPARE(list.rows.size(), listed ? 1 : 0);
        if (listed) {
            const ExpiryBatch& b = list.rows.first();
            QCOMPARE(b.addid, addid);
            QCOMPARE(b.itemcode, item);
            QCOMPARE(b.description, QStringLiteral("Item 5000"));
            QCOMPARE(b.expiredate, today().addDays(daysOut));
            // daysLeft equals the offset the batch was given, so it counts from the fixture's day.
            QCOMPARE(b.daysLeft, daysOut);
            QCOMPARE(b.expireQty, QStringLiteral("0"));
            QCOMPARE(b.remove, QStringLiteral("No"));
        }
        // The start-up warning counts by the same rule as the list by alert.
        if (typedDays == 0)
            QCOMPARE(startupCount(), listed ? 1 : 0);
    }

    void editRecordsAndRemoves()
    {
        const qint64 item = product(QStringLiteral("5000"));
        const qint64 kept = batch(item, 2);
        const qint64 dropped = batch(item, 3);
        ExpiringItems list(t.till());
        // Edit is refused before any list exists and again with an empty expire quantity; both
        // errors are kept in that order.
        QVERIFY(!list.Edit(0, QStringLiteral("1"), QStringLiteral("No")));
        QVERIFY(list.GenerateList(0));
        QVERIFY(!list.Edit(0, QString(), QStringLiteral("No")));
        QCOMPARE(t.messages().errors(), (QStringList{"Please select any row", "Please specify expire quantity"}));
        // Both batches, 2 and 3 days out, fall inside the alert of 7.
        QCOMPARE(startupCount(), 2);

        // Row 0 is the batch 2 days out (kept), and row 1 is the one 3 days out.
        QVERIFY(list.Edit(0, QStringLiteral("3"), QStringLiteral("No")));
        QVERIFY(list.Edit(1, QStringLiteral("2"), QStringLiteral("Yes")));
        QCOMPARE(list.rows[0].expireQty, QStringLiteral("3"));
        QCOMPARE(list.rows[1].remove, QStringLiteral("Yes"));
        // Each batch's expireqty and remove are written to its own stockadd row, with Yes stored
        // as 1.
        QCOMPARE(t.value(QStringLiteral("select group_concat(concat(addid,':',expireqty,':',remove) order by addid) "
                                        "from stockadd"))
                     .toString(),
                 QStringLiteral("%1:3:0,%2:2:1").arg(kept).arg(dropped));
        // The removed batch no longer counts at start-up and is left out of a new list.
        QCOMPARE(startupCount(), 1);
        QVERIFY(list.GenerateList(0));
        QCOMPARE(list.rows.size(), 1);
        QCOMPARE(list.rows.first().addid, kept);
        // Recording expired units leaves the stock alone.
        QCOMPARE(t.value(QStringLiteral("select stock from item")).toInt(), 0);

        // A failed update leaves the row as it was.
        t.db().beforeStatement = [](const QString& sql) {
            // The hook throws only for the stockadd update, so Edit meets the failure at its
            // write.
            if (sql.startsWith(QLatin1String("update stockadd")))
                throw DbError(QStringLiteral("Execute"), QStringLiteral("forced failure"));
        };
        QVERIFY(!list.Edit(0, QStringLiteral("4"), QStringLiteral("Yes")));
        t.db().beforeStatement = nullptr;
        // Edit returns false and leaves the in-memory row as GenerateList made it.
        QCOMPARE(list.rows.first().expireQty, QStringLiteral("0"));
        QCOMPARE(list.rows.first().remove, QStringLiteral("No"));
    }

    void expiryReport()
    {
        const qint64 item = product(QStringLiteral("5000"));
        batch(item, 2);
        ExpiringItems list(t.till());
        // Print returns nothing and reports an error while no list exists.
        QVERIFY(!list.Print());
        QCOMPARE(t.messages().errors(), QStringList{"Please generate the list"});
        QVERIFY(list.GenerateList(0));
        QVERIFY(list.Edit(0, QStringLiteral("4"), QStringLiteral("No")));
        const auto doc = list.Print();
        QVERIFY(doc);
        QCOMPARE(doc->title, QStringLiteral("Expiring Items"));
        const ReportSection& s = doc->sections.value(0);
        QStringList headers;
        for (const ReportColumn& c : s.columns)
            headers << c.header;
        QCOMPARE(headers, (QStringList{"Item Code", "Description", "Expire Date", "Expire Qty"}));
        QCOMPARE(s.rows.size(), 1);
        // The item code comes as text and the expiry date as day-month-year without leading zeros,
        // two days after the fixture's day. The quantity typed in Edit comes as an integer.
        QCOMPARE(s.rows[0], (QVariantList{QString::number(item), QStringLiteral("Item 5000"),
                                          QStringLiteral("11-5-2012"), QVariant::fromValue<qint64>(4)}));

        RecordingPrinter printer(40);
        PrintLayout out(printer, t.messages(), t.log());
        QVERIFY(StockPrintouts::PrintExpireItems(list.rows, out));
        const QStringList lines = printer.documents.value(0).texts();
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("Expire Items"));
        QVERIFY(lines.value(2).startsWith(QLatin1String("Item 5000")));
        QVERIFY(lines.value(2).endsWith(QLatin1String("11-5-2012")));
        QCOMPARE(lines.value(4).trimmed(), QStringLiteral("--End--"));
    }

    void reorderRule()
    {
        orderable(QStringLiteral("A"), 5, 5, 2);  // not below least stock
        orderable(QStringLiteral("B"), 4, 5, 2);  // listed with 2 packs
        orderable(QStringLiteral("C"), -9, 5, 0); // never ordered
        // D has stock 0 against a least stock of 1, orders 1 and has supplier 0.
        orderable(QStringLiteral("D"), 0, 1, 1.0, 1.0, 0);
        ReorderList list(t.till());
        QVERIFY(list.GenerateList());
        // D, with supplier 0, comes ahead of B, with supplier 1; A and C are left out.
        QCOMPARE(barcodes(list.rows), (QStringList{"D", "B"}));
        const OrderLine& b = list.rows[1];
        QCOMPARE(b.orderQty, QStringLiteral("2"));
        QCOMPARE(b.stock, 4);
        QCOMPARE(b.packunits, 12);
        QCOMPARE(b.confirm, QStringLiteral("Yes"));
        // Supplier ids are listed as text after an "All" entry.
        QCOMPARE(list.suppliers, (QStringList{"All", "0", "1"}));
        // A later list keeps the suppliers already listed.
        t.exec(QStringLiteral("update item set supplier=7 where barcode='D'"));
        QVERIFY(list.GenerateList());
        // "0" stays although no listed row has supplier 0 any more, and the new id 7 is appended.
        QCOMPARE(list.suppliers, (QStringList{"All", "0", "1", "7"}));
    }

    void scanningAndEditing()
    {
        orderable(QStringLiteral("1111"), 1, 5, 2);
        orderable(QStringLiteral("2222"), 9, 5, 3);
        orderable(QStringLiteral("3333"), 9, 5, 0);
        ReorderList list(t.till());
        // Edit on a list that was never generated is refused with "No rows found".
        QVERIFY(!list.Edit(QStringLiteral("3"), QStringLiteral("Yes")));
        QCOMPARE(t.messages().errors(), QStringList{"No rows found"});
        t.messages().clear();

        QVERIFY(list.GenerateList());
        // 1111 is already listed because its stock of 1 is under its least of 5, so scanning it
        // again is refused.
        scan(list, QStringLiteral("1111"));
        QCOMPARE(t.messages().errors(), QStringList{"You allready scanned this item"});
        scan(list, QStringLiteral("9999"));
        QCOMPARE(t.messages().errors().last(), QStringLiteral("Barcode not found in database"));
        // A barcode typed on the keypad adds a product just as a scan does, even one not due for
        // ordering.
        KeypadResult typed;
        typed.Text = QStringLiteral("2222");
        list.KeypadField = ReorderList::BarcodeField;
        QString qty;
        QVERIFY(list.SKeyPadReturn(typed, &qty));
        // 3333 is added by the scan although its order amount is 0.
        scan(list, QStringLiteral("3333"));
        QCOMPARE(barcodes(list.rows), (QStringList{"1111", "2222", "3333"}));
        // Only the duplicate and the unknown code raised errors, and each line feed empties the
        // scan buffer.
        QCOMPARE(t.messages().errors().size(), 2);
        QVERIFY(list.ScanBuffer.isEmpty());
        typed.Text = QStringLiteral("123");
        // Typed barcodes must have exactly 4 digits.
        QVERIFY(!list.SKeyPadReturn(typed, &qty));
        QCOMPARE(t.messages().errors().last(), QStringLiteral("Barcode should 4 digits"));

        // SelectRow returns the order quantity of the chosen row, here 3333's 0.
        QCOMPARE(list.SelectRow(2), std::optional<QString>(QStringLiteral("0")));
        t.messages().clear();
        // A quantity of 0 is refused for a line confirmed Yes but accepted when the line is set to
        // No.
        QVERIFY(!list.Edit(QStringLiteral("0"), QStringLiteral("Yes")));
        QCOMPARE(t.messages().errors(), QStringList{"Please enter valid quantity"});
        QVERIFY(list.Edit(QStringLiteral("0"), QStringLiteral("No")));
        QCOMPARE(list.rows[2].confirm, QStringLiteral("No"));
        // An index past the end returns nothing and keeps the current selection.
        QVERIFY(!list.SelectRow(3));
        QCOMPARE(list.SelectedRow, 2);
        list.KeypadField = ReorderList::OrderQtyField;
        typed.Value = 0.05;
        // The keypad value is the typed digits divided by 100, so 0.05 comes back as the whole
        // quantity 5.
        QVERIFY(list.SKeyPadReturn(typed, &qty));
        QCOMPARE(qty, QStringLiteral("5"));

        // A new, shorter list starts at its first row.
        QVERIFY(list.GenerateList());
        // Only 1111 is below its least stock, so the scanned rows are gone and the selection
        // resets.
        QCOMPARE(list.rows.size(), 1);
        QCOMPARE(list.SelectedRow, 0);
        QVERIFY(list.Edit(QStringLiteral("4"), QStringLiteral("Yes")));
        QCOMPARE(list.rows[0].orderQty, QStringLiteral("4"));
    }

    void orderNote()
    {
        t.exec(QStringLiteral("insert into supplier(supplierid,name) values(1,'Fresh Foods'),(2,'Dairy Direct')"));
        // 0123 orders 3 at 4.50 and 123 orders 1 at 10.00. 777 orders 2 at 8.00 from supplier 2,
        // and 888 orders 6 at 1.00.
        orderable(QStringLiteral("0123"), 1, 5, 3, 4.50, 1);
        orderable(QStringLiteral("123"), 1, 5, 1, 10.00, 1);
        orderable(QStringLiteral("777"), 1, 5, 2, 8.00, 2);
        orderable(QStringLiteral("888"), 1, 5, 6, 1.00, 1);
        ReorderList list(t.till());
        QVERIFY(!list.Print(QStringLiteral("All")));
        QCOMPARE(t.messages().errors(), QStringList{"Please generate the list"});
        t.messages().clear();
        QVERIFY(list.GenerateList());
        // Supplier 1's rows come before supplier 2's.
        QCOMPARE(barcodes(list.rows), (QStringList{"0123", "123", "888", "777"}));
        QVERIFY(list.SelectRow(2));
        // Row 2 is 888, and setting it to No keeps it out of the note and the total.
        QVERIFY(list.Edit(QStringLiteral("6"), QStringLiteral("No")));

        const auto note = list.Print(QStringLiteral("1"));
        QVERIFY(note);
        QVERIFY(t.messages().all().isEmpty());
        // The total adds order quantity times cost over supplier 1's confirmed rows: 3 × 4.50 + 1
        // × 10.00 = 23.50, or 2350 pence.
        QCOMPARE(list.estimatedTotalPence(), 2350);
        QCOMPARE(note->title, QStringLiteral("ORDER NOTE"));
        QCOMPARE(note->parameters.size(), 3);
        // The three parameters are the date, the total in pounds with two decimals, and the
        // supplier's name.
        QCOMPARE(QString(note->parameters[0].label + QStringLiteral(": ") + note->parameters[0].value), QStringLiteral("Date : 9-5-2012"));
        QCOMPARE(QString(note->parameters[1].label + QStringLiteral(": ") + note->parameters[1].value), QStringLiteral("Estimated Total : 23.50"));
        QCOMPARE(QString(note->parameters[2].label + QStringLiteral(": ") + note->parameters[2].value), QStringLiteral("Supplier : Fresh Foods"));
        const ReportSection& s = note->sections.value(0);
        QStringList headers;
        for (const ReportColumn& c : s.columns)
            headers << c.header;
        QCOMPARE(headers, (QStringList{"Barcode", "Description", "CurrentQty", "PackQty", "PackUnits"}));
        QCOMPARE(s.rows.size(), 2);
        // Numbers come as integers: current stock 1, a pack quantity of 3 (the order), and 12
        // units to a pack.
        QCOMPARE(s.rows[0], (QVariantList{QStringLiteral("0123"), QStringLiteral("Item 0123"),
                                          QVariant::fromValue<qint64>(1), QVariant::fromValue<qint64>(3),
                                          QVariant::fromValue<qint64>(12)}));

        QVERIFY(list.Print(QStringLiteral("All")));
        // "All" adds 777's 2 × 8.00 = 16.00.
        QCOMPARE(list.estimatedTotalPence(), 2350 + 1600);
        // A supplier with no rows prints nothing, yet SupplierText still answers "Unknown" for its
        // id.
        QVERIFY(!list.Print(QStringLiteral("5")));
        QCOMPARE(t.messages().errors(), QStringList{"No items found"});
        QCOMPARE(list.SupplierText(QStringLiteral("5")), std::optional<QString>(QStringLiteral("Unknown")));

        RecordingPrinter printer(40);
        PrintLayout out(printer, t.messages(), t.log());
        // The printout takes supplier 2's text and only that supplier's confirmed rows.
        QVERIFY(StockPrintouts::PrintOrderList(*list.SupplierText(QStringLiteral("2")),
                                               list.chosenRows(QStringLiteral("2")), out));
        const QStringList lines = printer.documents.value(0).texts();
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("Order List"));
        QCOMPARE(lines.value(2), QStringLiteral("Supplier : Dairy Direct"));
        // Each product line shows the description with the pack units in brackets and the order
        // quantity at the right.
        QVERIFY(lines.value(4).startsWith(QLatin1String("Item 777 (12)")));
        QVERIFY(lines.value(4).endsWith(QLatin1String(" 2")));
        QCOMPARE(lines.size(), 9);
    }

    void analysisProduct()
    {
        orderable(QStringLiteral("1111"), 1, 5, 2);
        orderable(QStringLiteral("2222"), 1, 5, 2);
        ReorderList list(t.till());
        // AnalysisProduct returns nothing, with an error, while no list exists.
        QVERIFY(!list.AnalysisProduct());
        QCOMPARE(t.messages().errors(), QStringList{"Please generate the list."});
        QVERIFY(list.GenerateList());
        QVERIFY(list.SelectRow(1));
        // It returns the selected row's barcode and description as a pair.
        QCOMPARE(list.AnalysisProduct(),
                 (std::optional<QPair<QString, QString>>(qMakePair(QStringLiteral("2222"), QStringLiteral("Item 2222")))));
    }

    void fromTheCommandLine()
    {
        const qint64 item = product(QStringLiteral("5000"));
        batch(item, 20);
        t.exec(QStringLiteral("insert into supplier(supplierid,name) values(2,'Dairy Direct')"));
        orderable(QStringLiteral("777"), 1, 5, 2, 8.00, 2);
        orderable(QStringLiteral("888"), 1, 5, 1, 3.00, 1);
        QString text;
        QTextStream out(&text);
        // An empty string means the option was left out; run returns 0 on success.
        const auto run = [&](const char* kind, const char* days, const char* supplier, const QString& csv = {},
                             const QString& pdf = {}) {
            return StockReportCommand::run(t.till(), QString::fromLatin1(kind), QString::fromLatin1(days),
                                           QString::fromLatin1(supplier), csv, pdf, out);
        };
        // By each product's days of alert the batch 20 days out is not due;
        // within 30 days it is.
        QCOMPARE(run("expiry", "", ""), 0);
        // With nothing due, only the title and the tab-separated header are written.
        QCOMPARE(text, QStringLiteral("Expiring Items\nItem Code\tDescription\tExpire Date\tExpire Qty\n"));
        text.clear();
        QCOMPARE(run("expiry", "30", ""), 0);
        // The batch is 20 days out, inside 30, so it prints tab-separated with its expiry date and
        // a quantity of 0.
        QVERIFY2(text.endsWith(QStringLiteral("%1\tItem 5000\t29-5-2012\t0\n").arg(item)), qPrintable(text));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("order.csv"));
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        // Supplier 2's order goes to both files. The CSV must name the supplier and show the 2 ×
        // 8.00 = 16.00 total with only that supplier's product.
        QCOMPARE(run("reorder", "", "2", csv, pdf), 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        QVERIFY2(written.contains(QLatin1String("Dairy Direct")) && written.contains(QLatin1String("16.00")) &&
                     written.contains(QLatin1String("777")) && !written.contains(QLatin1String("888")),
                 qPrintable(written));
        QVERIFY(QFile(pdf).size() > 0);

        // Each of these is refused with exit code 2 and one error, four in all: non-numeric days,
        // a supplier for the expiry list, days for the reorder list, and a non-numeric supplier.
        for (const auto& [kind, days, supplier] : {std::tuple{"expiry", "x", ""}, {"expiry", "", "2"},
                                                  {"reorder", "7", ""}, {"reorder", "", "two"}})
            QCOMPARE(run(kind, days, supplier), 2);
        QCOMPARE(t.messages().errors().size(), 4);
    }
};

QTEST_MAIN(TestExpiryReorder)
#include "test_expiryreorder.moc"
