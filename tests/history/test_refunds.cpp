/*
 * Tests the refund path end to end: small invoices are written straight into the database with the
 * SQL helpers, a refund is run through Refunds or RefundDialog, and the result is judged by the
 * messages shown and by the rows that changed. dump() takes a text snapshot of every table a
 * refund can touch, and minus() turns two snapshots into the added or changed rows. init()
 * rebuilds the database, the shop, the clock, the history screen and the Refunds object before
 * each test, so every case starts from the same shop. Further tests cover dialog key handling, the
 * open-sale guards, rollback when a statement fails part way, a screen drawn before another till's
 * refund, and two tills refunding the same units at once.
 */
#include "core/formatting.h"
#include "core/session.h"
#include "core/tillevents.h"
#include "history/invoicehistory.h"
#include "history/refunddialog.h"
#include "history/refunds.h"
#include "core/keypad.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <latch>
#include <thread>

namespace {
// The day the seeded invoices were made; show() picks it so the history screen can find the
// invoice.
const QDate SaleDay{2012, 5, 9};
// The fixed time the test clock reads during a refund; every refund row stores it, which is why
// golden_data's at string must match it in ISO form.
const QDateTime RefundAt{QDate(2012, 5, 11), QTime(10, 0, 0)};

// Seed statements for the golden table, one sale line, tax line or offer row each.
QString sale(const QString& barcode, int units, double price, double total, const QString& date = QStringLiteral("2012-5-9"),
             int voidcancel = 0, const QString& category = QString())
{
    // With no category given, category and description are looked up from the item row with this
    // barcode, so a seeded sale line carries the shop's own names, e.g. Dairy and Milk for 5000.
    const QString cat = category.isEmpty() ? QStringLiteral("(select category from item where barcode='%1')").arg(barcode)
                                           : QLatin1Char('\'') + category + QLatin1Char('\'');
    // A department line has no item behind it, so the given name serves as both category and
    // description, as in "sale 0|Grocery|Grocery|...".
    const QString desc = category.isEmpty()
                             ? QStringLiteral("(select description from item where barcode='%1')").arg(barcode)
                             : QLatin1Char('\'') + category + QLatin1Char('\'');
    // Every line goes on invoice 1; the cost price is always looked up from item by barcode, which
    // department() replaces.
    return QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,date,"
                          "voidcancel,costprice) values(1,'%1',%2,%3,%4,%5,%6,'%7',%8,"
                          "(select costprice from item where barcode='%1'))")
        .arg(barcode, cat, desc, Fmt::Number(price), QString::number(units), Fmt::Number(total), date,
             QString::number(voidcancel));
}
// Writes a department (open price) line under barcode 0 with the department name as category and
// description.
QString department(const QString& name, int units, double price, double total, int voidcancel = 0)
{
    // Puts cost price 0 in place of a lookup on barcode 0, which seedShop never creates; the
    // expected department rows end in 0 for that reason.
    return sale(QStringLiteral("0"), units, price, total, QStringLiteral("2012-5-9"), voidcancel, name)
        .replace(QStringLiteral("(select costprice from item where barcode='0')"), QStringLiteral("0"));
}
QString tax(const QString& barcode, double total, int units, int offer = 0)
{
    return QStringLiteral("insert into invoicetaxes values(1,'%1',1,'VAT',%2,%3,0,%4)")
        .arg(barcode, Fmt::Number(total), QString::number(units), QString::number(offer));
}
// Writes an offer row whose id and invoice can be chosen, so a test can place the offer on another
// invoice or mark it already refunded.
QString offer(int id, int invoice, double actual, int refunded = 0)
{
    return QStringLiteral("insert into invoiceoffer(invoiceofferid,invoiceid,offerid,description,actualamount,reduction,"
                          "refunded) values(%1,%2,1,'3 for 2',%3,1,%4)")
        .arg(QString::number(id), QString::number(invoice), Fmt::Number(actual), QString::number(refunded));
}
// Writes one product of an offer: the offer row it belongs to, its group, the barcode, its share
// of the offer price and how many units the offer took.
QString offerItem(int id, const QString& barcode, double actual, int quantity, int group = 1)
{
    return QStringLiteral("insert into invoiceofferitems values(%1,%2,'%3',%4,1,%5,0)")
        .arg(QString::number(id), QString::number(group), barcode, Fmt::Number(actual), QString::number(quantity));
}
} // namespace

/// Refunds on invoices seeded straight into the database. Each golden row is
/// a small invoice, one refund, and every row of every table that the refund
/// added or changed, with the message it showed.
class TestRefunds : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("refunds")};
    // Rebuilt in init(); the Refunds object below is given this screen and reads the shown invoice
    // from it.
    std::unique_ptr<InvoiceHistory> history;
    // Rebuilt in init() after history, released before it in cleanup().
    std::unique_ptr<Refunds> refunds;
    // What the lambda passed to Refunds returns as the suspended sale id; guards() sets it after
    // construction and the lambda reads it at call time.
    qint64 suspended = 0;

    // Three items with stock 10 each, and two finished invoices: invoice 1 with total 10 and
    // invoice 2 with total 4. The golden rows' stock values and whole-invoice amounts are counted
    // from these numbers, e.g. refunding 2 Milk leaves stock 12.
    void seedShop()
    {
        // Item codes 1, 2 and 3 reappear as the item code column of the expected refund rows.
        t.exec(QStringLiteral("insert into item(itemcode,description,category,barcode,unitprice,costprice,stock) values "
                              "(1,'Milk','Dairy','5000',1.5,0.9,10),(2,'Bread','Bakery','5001',1,0.6,10),"
                              "(3,'Crisps','Snacks','5002',1,0.5,10)"));
        t.exec(QStringLiteral("insert into invoice(invoiceid,date,starttime,endtime,staff,total,nettotal,cash) "
                              "values(1,'2012-5-9','10:00:00','10:05:00','Ann',10,10,10),"
                              "(2,'2012-5-9','11:00:00','11:05:00','Ann',4,4,4)"));
    }
    // Puts an invoice on a history screen the way the till does, day first and then the invoice,
    // and stops the test if the screen did not take it.
    void show(InvoiceHistory& h, qint64 id)
    {
        h.chooseDay(SaleDay);
        h.showInvoice(id);
        QCOMPARE(h.ShownInvoiceId(), id);
    }
    /// Every row the refunds can touch, one text each.
    QStringList dump()
    {
        // Each entry is a table tag, a space and the selected columns joined by '|', e.g. "stock
        // 5000|12"; the tags let golden_data state changes per table.
        QStringList out;
        auto rows = [&](const QString& tag, const QString& sql) {
            for (const Row& r : t.db().query(sql)) {
                QStringList cells;
                for (int i = 0; i < r.size(); ++i) {
                    const QVariant v = r.at(i);
                    // Datetimes print in ISO form and doubles through Fmt::Number, so a snapshot
                    // matches the expected strings and the numbers the seeds wrote.
                    if (v.typeId() == QMetaType::QDateTime)
                        cells << v.toDateTime().toString(Qt::ISODate);
                    else if (v.typeId() == QMetaType::Double)
                        cells << Fmt::Number(v.toDouble());
                    else
                        cells << v.toString();
                }
                out << tag + QLatin1Char(' ') + cells.join(QLatin1Char('|'));
            }
        };
        // Columns in this order give expected lines such as "sale
        // 5000|Dairy|Milk|1.5|-2|-3|2012-05-09|0|0.9"; a refund appears as a new line with
        // negative units and total.
        rows(QStringLiteral("sale"), QStringLiteral("select barcode,category,description,unitprice,units,totalamount,date,"
                                                    "voidcancel,costprice from sale order by saleid"));
        // Every column of refund is listed, so the expected refund rows spell out each field,
        // including the staff name and the clock time.
        rows(QStringLiteral("refund"), QStringLiteral("select * from refund"));
        // Only cancel and refund are taken from invoice, e.g. "invoice 1|0|3.4" after one refund
        // of 3.40 and "invoice 1|2|10" after refunding all of a 10.00 invoice.
        rows(QStringLiteral("invoice"), QStringLiteral("select invoiceid,cancel,refund from invoice order by invoiceid"));
        rows(QStringLiteral("tax"), QStringLiteral("select barcode,invoiceofferid,refund from invoicetaxes"));
        rows(QStringLiteral("offer"), QStringLiteral("select invoiceofferid,refunded from invoiceoffer"));
        rows(QStringLiteral("offeritem"), QStringLiteral("select invoiceofferid,barcode,refunded from invoiceofferitems"));
        // Every item is listed, so a changed stock shows up as a single new entry for that
        // barcode.
        rows(QStringLiteral("stock"), QStringLiteral("select barcode,stock from item order by barcode"));
        return out;
    }
    // Removes one copy of each entry in b from a copy of a, so duplicates count: {x, x, y} minus
    // {x} is {x, y}. With before and after snapshots this yields the rows added or changed.
    static QStringList minus(const QStringList& a, const QStringList& b)
    {
        QStringList out = a;
        for (const QString& s : b)
            out.removeOne(s);
        return out;
    }
    // Maps a golden action name to a Refunds call. The whole-invoice refund runs with no button
    // guard, the item and department returns share the item guard, and when a guard returns false
    // nothing is called, so only the guard's own messages are recorded. An unknown name does
    // nothing.
    void act(const QString& action, const RefundRequest& r)
    {
        if (action == QLatin1String("all"))
            refunds->RefundAll();
        else if (action == QLatin1String("item") && refunds->guard(Refunds::Button::Item))
            refunds->ProcessBarcodeReturn(r);
        else if (action == QLatin1String("dept") && refunds->guard(Refunds::Button::Item))
            refunds->ProcessDepartmentReturn(r);
        else if (action == QLatin1String("offer") && refunds->guard(Refunds::Button::Offer))
            refunds->ProcessOfferReturn(r);
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        // Gives each test an empty database, so rows seeded by earlier tests never show up in
        // dump().
        t.reset();
        // The staff name here is what the expected refund rows record as the refunding staff.
        t.session().CurrentStaff = QStringLiteral("Ann");
        suspended = 0;
        seedShop();
        // Fixed before the refund objects exist, so every refund row carries the same timestamp.
        t.clock().set(RefundAt);
        history = std::make_unique<InvoiceHistory>(t.till(), nullptr);
        // The lambda reads the member at call time, so tests can change suspended after Refunds
        // has been built.
        refunds = std::make_unique<Refunds>(t.till(), *history, [this] { return suspended; });
    }
    void cleanup()
    {
        // Clears any statement hook a test installed, so a hook throwing DbError cannot fire in a
        // later test.
        t.db().beforeStatement = nullptr;
        // Refunds was built from *history, so it is released before history.
        refunds.reset();
        history.reset();
    }

    void golden_data()
    {
        // One row per case: the extra seed statements, the invoice shown (0 for none), the action
        // for act(), the code used as barcode, department and offer id, the department unit price,
        // the quantity, the expected messages in order, and the expected added or changed dump
        // lines.
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("changed");

        // The refund time as dump() prints it; the refund rows below embed it.
        const QString at = QStringLiteral("2012-05-11T10:00:00");
        // The whole-invoice rows need no code, so they pass an empty one.
        const QString none;
        // The message for a paid refund: pleaseRefundText() followed by the amount as written,
        // e.g. pay("3.40").
        const auto pay = [](const char* amount) { return QStringList{Refunds::pleaseRefundText() + QLatin1String(amount)}; };

        // Products.
        QTest::newRow("2 of 3 at 1.50 with 0.60 tax")
            << QStringList{sale("5000", 3, 1.5, 4.5), tax("5000", 0.6, 3)} << qint64(1) << "item" << "5000" << 0.0 << 2
            << pay("3.40")
            << QStringList{"sale 5000|Dairy|Milk|1.5|-2|-3|2012-05-09|0|0.9", "refund 1|0|Dairy|Milk|1|Ann|" + at + "|2|3.4",
                           "invoice 1|0|3.4", "tax 5000|0|2", "stock 5000|12"};
        // A half penny of tax a unit: rounded up, as the sale rounds it.
        QTest::newRow("1 of 2 at 1.50 with 0.25 tax")
            << QStringList{sale("5000", 2, 1.5, 3), tax("5000", 0.25, 2)} << qint64(1) << "item" << "5000" << 0.0 << 1
            << pay("1.63")
            << QStringList{"sale 5000|Dairy|Milk|1.5|-1|-1.5|2012-05-09|0|0.9", "refund 1|0|Dairy|Milk|1|Ann|" + at + "|1|1.63",
                           "invoice 1|0|1.63", "tax 5000|0|1", "stock 5000|11"};
        // Of 3 bought, 1 is already refunded and 2 sit in an offer, so no unit can be refunded
        // alone and asking for 1 is refused with nothing changed.
        QTest::newRow("3 bought, 1 refunded, 2 in an offer")
            << QStringList{sale("5000", 3, 1.5, 4.5), sale("5000", -1, 1.5, -1.5), offer(1, 1, 2), offerItem(1, "5000", 2, 2)}
            << qint64(1) << "item" << "5000" << 0.0 << 1 << QStringList{Refunds::itemExceededText()} << QStringList{};
        // The deduction row (units 0, price 0) comes first: the price must
        // still be the bought units' own.
        const QStringList fourInOffer{sale("5001", 0, 0, -0.5), sale("5001", 4, 1, 4), offer(1, 1, 2.5),
                                      offerItem(1, "5001", 2.5, 3)};
        // 4 bought, 3 in the offer, so 1 unit can go back alone: 1.00, with stock 10 + 1 = 11 and
        // the sale line at the unit price 1 of the bought units.
        QTest::newRow("4 at 1.00, 3 in an offer: the one left")
            << fourInOffer << qint64(1) << "item" << "5001" << 0.0 << 1 << pay("1.00")
            << QStringList{"sale 5001|Bakery|Bread|1|-1|-1|2012-05-09|0|0.6", "refund 1|0|Bakery|Bread|2|Ann|" + at + "|1|1",
                           "invoice 1|0|1", "stock 5001|11"};
        // Only 1 unit stands outside the offer, so asking for 2 is refused.
        QTest::newRow("4 at 1.00, 3 in an offer: 2 refused")
            << fourInOffer << qint64(1) << "item" << "5001" << 0.0 << 2 << QStringList{Refunds::itemExceededText()}
            << QStringList{};
        // Refunding every unit is allowed: 7 x 1.50 = 10.50, and stock rises from 10 to 17.
        QTest::newRow("7 of 7") << QStringList{sale("5000", 7, 1.5, 10.5)} << qint64(1) << "item" << "5000" << 0.0 << 7
                                << pay("10.50")
                                << QStringList{"sale 5000|Dairy|Milk|1.5|-7|-10.5|2012-05-09|0|0.9",
                                               "refund 1|0|Dairy|Milk|1|Ann|" + at + "|7|10.5", "invoice 1|0|10.5",
                                               "stock 5000|17"};
        // One unit more than was sold is refused and leaves every row as it was.
        QTest::newRow("8 of 7") << QStringList{sale("5000", 7, 1.5, 10.5)} << qint64(1) << "item" << "5000" << 0.0 << 8
                                << QStringList{Refunds::itemExceededText()} << QStringList{};
        // The two lines on different dates count together: 2 + 3 = 5 bought, 4 x 1.50 = 6.00 paid,
        // and one refund line of -4 units is added.
        QTest::newRow("a product on two dates")
            << QStringList{sale("5000", 2, 1.5, 3), sale("5000", 3, 1.5, 4.5, "2012-5-10")} << qint64(1) << "item"
            << "5000" << 0.0 << 4 << pay("6.00")
            << QStringList{"sale 5000|Dairy|Milk|1.5|-4|-6|2012-05-09|0|0.9", "refund 1|0|Dairy|Milk|1|Ann|" + at + "|4|6",
                           "invoice 1|0|6", "stock 5000|14"};
        // A line with voidcancel 1 is not counted as bought, so there is nothing to refund.
        QTest::newRow("a voided product") << QStringList{sale("5000", 2, 1.5, 3, "2012-5-9", 1)} << qint64(1) << "item"
                                          << "5000" << 0.0 << 1 << QStringList{Refunds::itemExceededText()}
                                          << QStringList{};
        // 5002 is a known item but not on this invoice, which is reported as exceeding what was
        // bought.
        QTest::newRow("an item not on the invoice") << QStringList{sale("5000", 2, 1.5, 3)} << qint64(1) << "item"
                                                    << "5002" << 0.0 << 1 << QStringList{Refunds::itemExceededText()}
                                                    << QStringList{};
        // A code containing quotes is looked up as it stands: it matches no item and is reported
        // as not found rather than matching 5000.
        QTest::newRow("a code not in item") << QStringList{sale("5000", 2, 1.5, 3)} << qint64(1) << "item"
                                            << "5000' or '1'='1" << 0.0 << 1
                                            << QStringList{Refunds::barcodeNotFoundText()} << QStringList{};
        // For a product, quantity 0 is reported as exceeding; the department case further down
        // gets its own zero message instead.
        QTest::newRow("quantity 0") << QStringList{sale("5000", 2, 1.5, 3)} << qint64(1) << "item" << "5000" << 0.0 << 0
                                    << QStringList{Refunds::itemExceededText()} << QStringList{};

        // Department lines.
        QTest::newRow("department 1 of 2 shown 3.00")
            << QStringList{department("Grocery", 2, 1.5, 3)} << qint64(1) << "dept" << "Grocery" << 1.5 << 1
            << pay("1.50")
            << QStringList{"sale 0|Grocery|Grocery|1.5|-1|-1.5|2012-05-09|0|0",
                           "refund 1|0|Grocery|Grocery|0|Ann|" + at + "|1|1.5", "invoice 1|0|1.5"};
        // 2 sold and 1 already returned leaves 1, so asking for 2 is refused.
        QTest::newRow("department 1 left after 1")
            << QStringList{department("Grocery", 2, 1.5, 3), department("Grocery", -1, 1.5, -1.5)} << qint64(1) << "dept"
            << "Grocery" << 1.5 << 2 << QStringList{Refunds::departmentExceededText()} << QStringList{};
        // 1 of 3 at 0.10 pays 0.10, with no stock row changed because a department line has no
        // item.
        QTest::newRow("department 1 of 3 at 0.10")
            << QStringList{department("News", 3, 0.1, 0.3)} << qint64(1) << "dept" << "News" << 0.1 << 1 << pay("0.10")
            << QStringList{"sale 0|News|News|0.1|-1|-0.1|2012-05-09|0|0", "refund 1|0|News|News|0|Ann|" + at + "|1|0.1",
                           "invoice 1|0|0.1"};
        // As with products, a voided department line is not counted as sold.
        QTest::newRow("a voided department line")
            << QStringList{department("Grocery", 2, 1.5, 3, 1)} << qint64(1) << "dept" << "Grocery" << 1.5 << 1
            << QStringList{Refunds::departmentExceededText()} << QStringList{};
        // For departments, quantity 0 is refused with its own message before any counting.
        QTest::newRow("department quantity 0") << QStringList{department("Grocery", 2, 1.5, 3)} << qint64(1) << "dept"
                                               << "Grocery" << 1.5 << 0 << QStringList{Refunds::quantityZeroText()}
                                               << QStringList{};

        // The whole invoice.
        const QStringList partlyRefunded{"update invoice set refund=3.4 where invoiceid=1", sale("5000", 2, 1.5, 3),
                                         sale("5000", -2, 1.5, -3), sale("5001", 2, 2.5, 5),
                                         department("Grocery", 2, 1, 2), tax("5000", 0.4, 2), tax("5001", 0.4, 2),
                                         offer(1, 1, 2), offerItem(1, "5001", 2, 2)};
        // The invoice total 10.00 less the 3.40 already refunded leaves 6.6 to pay. The 5000 units
        // are already refunded and the department line gets no refund line, so only Bread gets a
        // -2 line (unit price 0, total -5) and its stock goes from 10 to 12. The invoice's cancel
        // becomes 2 and refund 10, both tax rows mark 2 units, and the offer and its item are
        // marked refunded.
        QTest::newRow("all after 3.40 of 10.00")
            << partlyRefunded << qint64(1) << "all" << none << 0.0 << 0
            << QStringList{Refunds::confirmAllText(), Refunds::pleaseRefundText() + "6.6"}
            << QStringList{"sale 5001|Bakery|Bread|0|-2|-5|2012-05-09|0|0.6", "refund 1|2|Invoice|Invoice|0|Ann|" + at + "|1|6.6",
                           "invoice 1|2|10", "tax 5000|0|2", "tax 5001|0|2", "offer 1|1", "offeritem 1|5001|1",
                           "stock 5001|12"};
        // An invoice already marked cancel 2 with refund 10 is answered with allDoneText once
        // confirmed, and nothing changes.
        QTest::newRow("all again") << QStringList{"update invoice set cancel=2, refund=10 where invoiceid=1",
                                                  sale("5000", 2, 1.5, 3)}
                                   << qint64(1) << "all" << none << 0.0 << 0
                                   << QStringList{Refunds::confirmAllText(), Refunds::allDoneText()} << QStringList{};
        // A cancelled invoice (cancel 1) gets the same answer as a fully refunded one.
        QTest::newRow("all on a cancelled invoice")
            << QStringList{"update invoice set cancel=1 where invoiceid=1", sale("5000", 2, 1.5, 3, "2012-5-9", 2)}
            << qint64(1) << "all" << none << 0.0 << 0 << QStringList{Refunds::confirmAllText(), Refunds::allDoneText()}
            << QStringList{};
        // On a cancelled invoice a single product return is refused with doneText.
        QTest::newRow("item on a cancelled invoice")
            << QStringList{"update invoice set cancel=1 where invoiceid=1", sale("5000", 2, 1.5, 3, "2012-5-9", 2)}
            << qint64(1) << "item" << "5000" << 0.0 << 1 << QStringList{Refunds::doneText()} << QStringList{};

        // Offers.
        const QStringList crispsOffer{sale("5002", 3, 1, 3), sale("5002", 0, 0, -1), offer(1, 1, 2),
                                      offerItem(1, "5002", 2, 3), tax("5002", 0.4, 3, 1)};
        // The offer pays its price 2 plus the 0.4 tax tied to offer row 1: 2.40. The refund line
        // takes back all 3 units for the offer price at unit price 0, stock goes 10 to 13, and the
        // tax row records 3 units.
        QTest::newRow("an offer") << crispsOffer << qint64(1) << "offer" << "1" << 0.0 << 0 << pay("2.40")
                                  << QStringList{"sale 5002|Snacks|Crisps|0|-3|-2|2012-05-09|0|0.5",
                                                 "refund 1|1|Offer|3 for 2|1|Ann|" + at + "|1|2.4", "invoice 1|0|2.4",
                                                 "tax 5002|1|3", "offer 1|1", "offeritem 1|5002|1", "stock 5002|13"};
        // An offer row already marked refunded gets offerDoneText and no change.
        QTest::newRow("an offer refunded before")
            << QStringList{sale("5002", 3, 1, 3), offer(1, 1, 2, 1), offerItem(1, "5002", 2, 3)} << qint64(1) << "offer"
            << "1" << 0.0 << 0 << QStringList{Refunds::offerDoneText()} << QStringList{};
        // Offer 1 belongs to invoice 2 here, so it is not found for invoice 1.
        QTest::newRow("another invoice's offer")
            << QStringList{sale("5002", 3, 1, 3), offer(1, 2, 2), offerItem(1, "5002", 2, 3)} << qint64(1) << "offer"
            << "1" << 0.0 << 0 << QStringList{Refunds::offerNotFoundText()} << QStringList{};
        // One of the offer's products has no sale line on the invoice, so the offer as a whole is
        // reported as not found.
        QTest::newRow("an offer whose second product has no line")
            << QStringList{sale("5001", 1, 1, 1), offer(1, 1, 2), offerItem(1, "5001", 1, 1), offerItem(1, "5002", 1, 1)}
            << qint64(1) << "offer" << "1" << 0.0 << 0 << QStringList{Refunds::offerNotFoundText()} << QStringList{};

        // Unfinished sales.
        QTest::newRow("an open or suspended invoice")
            << QStringList{"update invoice set endtime=null where invoiceid=1", sale("5000", 2, 1.5, 3)} << qint64(1)
            << "item" << "5000" << 0.0 << 1 << QStringList{Refunds::finishSalesText()} << QStringList{};
        // The whole-invoice refund asks for confirmation first; the unfinished sale then stops it.
        QTest::newRow("an open invoice, all") << QStringList{"update invoice set endtime=null where invoiceid=1"}
                                              << qint64(1) << "all" << none << 0.0 << 0
                                              << QStringList{Refunds::confirmAllText(), Refunds::finishSalesText()}
                                              << QStringList{};
        // With no invoice on screen the refund is refused before any lookup.
        QTest::newRow("no invoice shown") << QStringList{sale("5000", 2, 1.5, 3)} << qint64(0) << "item" << "5000" << 0.0
                                          << 1 << QStringList{Refunds::selectInvoiceText()} << QStringList{};
    }
    // Seeds the case, shows the invoice, snapshots, runs the action and snapshots again. A refused
    // refund must add no rows, and a paid one must add or change exactly the rows listed in
    // changed.
    void golden()
    {
        QFETCH(QStringList, seed);
        QFETCH(qint64, shown);
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(double, price);
        QFETCH(int, qty);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, changed);

        for (const QString& sql : seed)
            t.exec(sql);
        // Row "no invoice shown" uses 0 to leave the screen empty.
        if (shown)
            show(*history, shown);
        const QStringList before = dump();
        RefundRequest r;
        // The same code is placed in barcode, department and offer id; each action reads only its
        // own field.
        r.invoiceno = shown;
        r.barcode = code;
        r.department = code;
        r.invoiceofferid = code;
        r.unitprice = price;
        r.returnqty = qty;
        act(action, r);
        const QStringList after = dump();

        // The recorded messages include confirmation prompts as well as results, in the order they
        // were shown.
        QCOMPARE(t.messages().all(), messages);
        QCOMPARE(minus(after, before), changed);
        // Rows only ever change or are added: nothing a refund touches goes
        // away, and a refusal leaves every row as it was.
        QCOMPARE(minus(before, after).size(), changed.filter(QRegularExpression(QStringLiteral("^(invoice|tax|offer|offeritem|stock) "))).size());
        // A refund that completes or is refused must write nothing to the log; only a failure
        // does, as forcedFailure shows.
        QCOMPARE(t.logText(), QString());
    }


    /// The dialog: keys, the keypad's Enter and the lists, down to the refund.
    void dialogKeysAndKeypad_data()
    {
        // status 0 is item mode and 1 is offer mode; scanned is typed key by key with '\n' as the
        // scanner's line feed; row is what Enter picks, with -1 for none; typed is the keypad
        // entry; the last column is the units of 5000 left on the invoice.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("barcodeUnitsLeft");
        // Scanning 5000 then entering 7 refunds all 7 at 1.50: 10.50, leaving 0 units.
        QTest::newRow("scan, line feed, 7") << 0 << "5000\n" << -1 << "7" << QStringList{"Please refund 10.50"} << 0;
        // Only the last scanned code counts: 9999 is replaced by 5000, and 2 units pay 3.00,
        // leaving 7 - 2 = 5.
        QTest::newRow("two scans, the second counts") << 0 << "9999\n5000\n" << -1 << "2"
                                                      << QStringList{"Please refund 3.00"} << 5;
        QTest::newRow("scan, keypad 0 does nothing") << 0 << "5000\n" << -1 << "0" << QStringList{} << 7;
        QTest::newRow("scan, 8 of 7") << 0 << "5000\n" << -1 << "8" << QStringList{Refunds::itemExceededText()} << 7;
        // Row 1 of the department list is News at 0.10 a unit, so 1 unit pays 0.10.
        QTest::newRow("department row 1, 1 unit") << 0 << "" << 1 << "1" << QStringList{"Please refund 0.10"} << 7;
        QTest::newRow("no row chosen") << 0 << "" << -1 << "" << QStringList{RefundDialog::selectDepartmentText()} << 7;
        QTest::newRow("offer mode, no row chosen") << 1 << "5002\n" << -1 << ""
                                                   << QStringList{RefundDialog::selectOfferText()} << 7;
        // In offer mode, row 0 is the only listed offer, paying its price 2.00.
        QTest::newRow("offer mode, the offer") << 1 << "5002\n" << 0 << "" << QStringList{"Please refund 2.00"} << 7;
    }
    void dialogKeysAndKeypad()
    {
        QFETCH(int, status);
        QFETCH(QString, scanned);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(int, barcodeUnitsLeft);
        // Invoice 1 gets 7 Milk, two department lines, 3 Crisps and two offers on them, the second
        // already refunded.
        for (const QString& sql : {sale("5000", 7, 1.5, 10.5), department("Grocery", 2, 1.5, 3),
                                   department("News", 3, 0.1, 0.3), sale("5002", 3, 1, 3), offer(1, 1, 2),
                                   offerItem(1, "5002", 2, 3), offer(2, 1, 2, 1), offerItem(2, "5002", 2, 3)})
            t.exec(sql);
        show(*history, 1);
        Keypad keypad;
        RefundDialog dialog(t.till(), keypad, *refunds);
        // Checks that the dialog's list keeps to the model rules while its rows change, failing
        // the test through QtTest if not.
        QAbstractItemModelTester tester(&dialog.list(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        int keypadOpened = 0;
        // Counts keypadRequested signals, so the test can tell the dialog asked for a quantity
        // before it simulates one.
        connect(&dialog, &RefundDialog::keypadRequested, this, [&] { ++keypadOpened; });
        dialog.values.invoiceno = 1;
        if (status == 1) {
            dialog.SetOfferRefund();
            QCOMPARE(dialog.message(), RefundDialog::offerPrompt());
        } else {
            // In item mode the department lines are loaded so a row can be picked; with two
            // departments seeded the list has 2 rows.
            dialog.SetItemRefund();
            dialog.LoadCategory();
            QCOMPARE(dialog.message(), RefundDialog::itemPrompt());
            QCOMPARE(dialog.list().rowCount(), 2);
            QCOMPARE(dialog.list().lines().at(1).cells, (QStringList{"3", "News", "0.30"}));
        }
        // A line feed is sent as key code 10 with empty text; every other character is sent with
        // its code and itself as text.
        for (const QChar c : scanned)
            dialog.HandleRefundKey(c == QLatin1Char('\n') ? 10 : c.unicode(), c == QLatin1Char('\n') ? QString() : QString(c));
        if (status == 1) // the refunded offer is not listed
            QCOMPARE(dialog.list().rowCount(), 1);
        // With nothing scanned, or in offer mode, the choice is made with Enter on a row; -1 picks
        // none and gives the select message.
        if (scanned.isEmpty() || status == 1)
            dialog.cmdEnter(row);
        // Acts as the keypad returning: the text as typed and the value as the typed number
        // divided by 100, e.g. "7" gives 0.07.
        if (!typed.isEmpty()) {
            QVERIFY(keypadOpened >= 1);
            // The keypad must have been opened for the refund process, or its answer would go
            // elsewhere.
            QCOMPARE(keypad.KeypadTarget, int(Keypad::RefundProcess));
            keypad.Result.Text = typed;
            keypad.Result.Value = typed.toDouble() / 100;
            dialog.SKeyPadReturn(keypad.Result);
        }
        QCOMPARE(t.messages().all(), messages);
        // The sum counts the original 7 units plus any negative refund line, e.g. 7 - 2 = 5.
        QCOMPARE(t.value(QStringLiteral("select sum(units) from sale where barcode='5000'")).toInt(), barcodeUnitsLeft);
    }

    // Only a code of exactly four digits is taken; 0 is taken as no code without a message.
    void keyedCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("3 digits") << "500" << QStringList{RefundDialog::fourDigitsText()} << "";
        QTest::newRow("5 digits") << "50000" << QStringList{RefundDialog::fourDigitsText()} << "";
        QTest::newRow("4 digits") << "5002" << QStringList{} << "5002";
        QTest::newRow("0") << "0" << QStringList{} << "";
    }
    void keyedCode()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, barcode);
        t.exec(sale("5002", 3, 1, 3));
        t.exec(offer(1, 1, 2));
        t.exec(offerItem(1, "5002", 2, 3));
        show(*history, 1);
        Keypad keypad;
        RefundDialog dialog(t.till(), keypad, *refunds);
        dialog.values.invoiceno = 1;
        dialog.SetOfferRefund();
        // Switches the dialog to keyed entry, so the next keypad answer is read as a product code.
        dialog.cmdBarcode();
        QCOMPARE(dialog.EntryMode, int(RefundDialog::KeyedCode));
        keypad.Result.Text = typed;
        keypad.Result.Value = typed.toDouble() / 100;
        dialog.SKeyPadReturn(keypad.Result);
        QCOMPARE(t.messages().all(), messages);
        QCOMPARE(dialog.values.barcode, barcode);
        // A taken code filters the offers to those holding that product: one for 5002, none when
        // no code was taken.
        QCOMPARE(dialog.list().rowCount(), barcode.isEmpty() ? 0 : 1);
    }

    // After each refund the history screen must show the new state: 1 unit pays 1.50 and shows
    // that refund total, then the whole invoice pays the rest, 10 - 1.5 = 8.5, and the screen
    // shows state 2.
    void refundedInvoiceIsRedrawn()
    {
        t.exec(sale("5000", 3, 1.5, 4.5));
        show(*history, 1);
        refunds->ProcessBarcodeReturn({1, 0, QStringLiteral("5000"), {}, 0, 1, {}});
        QCOMPARE(history->ShownRefundTotal(), 1.5);
        refunds->RefundAll();
        QCOMPARE(history->ShownInvoiceState(), 2);
        QCOMPARE(t.messages().infos(), (QStringList{QStringLiteral("Please refund 1.50"), QStringLiteral("Please refund 8.5")}));
    }

    // The invoice has 1.50 already refunded, so a whole refund that gets past the guards pays 10 -
    // 1.5 = 8.5. Only an open sale together with a suspended one stops it, and before any
    // confirmation; No stops after the prompt.
    void guards_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<qint64>("suspendedId");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        const QString paid = QStringLiteral("Please refund 8.5");
        QTest::newRow("open and suspended") << true << qint64(7) << int(Messages::Yes)
                                            << QStringList{Refunds::finishSalesText()};
        QTest::newRow("open, none suspended") << true << qint64(0) << int(Messages::Yes)
                                              << QStringList{Refunds::confirmAllText(), paid};
        QTest::newRow("suspended, none open") << false << qint64(7) << int(Messages::Yes)
                                              << QStringList{Refunds::confirmAllText(), paid};
        QTest::newRow("answered No") << false << qint64(0) << int(Messages::No) << QStringList{Refunds::confirmAllText()};
    }
    void guards()
    {
        QFETCH(bool, open);
        QFETCH(qint64, suspendedId);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        t.exec(sale("5000", 1, 1.5, 1.5));
        t.exec(QStringLiteral("update invoice set refund=1.5 where invoiceid=1"));
        show(*history, 1);
        t.session().InvoiceOpen = open;
        suspended = suspendedId;
        // The queued answer is the reply to the confirmation prompt; rows stopped before the
        // prompt never read it.
        t.messages().answers.enqueue(answer);
        refunds->RefundAll();
        QCOMPARE(t.messages().all(), messages);
    }

    /// A statement failing half way through leaves every table as it was.
    void forcedFailure_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("failAt");
        QTest::newRow("product, at the invoice") << "item" << "5000" << "update invoice set refund";
        QTest::newRow("product, at the stock") << "item" << "5000" << "update item set stock";
        QTest::newRow("department, at the invoice") << "dept" << "Grocery" << "update invoice set refund";
        QTest::newRow("offer, at the offer items") << "offer" << "1" << "update invoiceofferitems set refunded";
        QTest::newRow("all, at the refund row") << "all" << "" << "insert into refund";
    }
    // The hook throws on the first statement starting with failAt. The refund must then leave
    // every table exactly as dump() saw it, show failedText, log the thrown text and leave no
    // transaction open.
    void forcedFailure()
    {
        QFETCH(QString, action);
        QFETCH(QString, code);
        QFETCH(QString, failAt);
        for (const QString& sql : {sale("5000", 3, 1.5, 4.5), tax("5000", 0.6, 3), department("Grocery", 2, 1.5, 3),
                                   sale("5002", 3, 1, 3), offer(1, 1, 2), offerItem(1, "5002", 2, 3)})
            t.exec(sql);
        show(*history, 1);
        const QStringList before = dump();
        bool failed = false;
        t.db().beforeStatement = [&](const QString& sql) {
            // failed makes the throw happen once, so statements after it, or retries, run
            // normally.
            if (!failed && sql.startsWith(failAt)) {
                failed = true;
                throw DbError(QStringLiteral("Refund"), QStringLiteral("forced failure"));
            }
        };
        // One unit at 1.50 of the chosen code; the same code fills barcode, department and offer
        // id as in golden().
        RefundRequest r{1, 0, code, code, 1.5, 1, code};
        act(action, r);
        // Cleared before dump() so the snapshot queries are not caught by the hook.
        t.db().beforeStatement = nullptr;
        QVERIFY(failed);
        QCOMPARE(dump(), before);
        QCOMPARE(t.messages().errors(), QStringList{Refunds::failedText()});
        QVERIFY2(t.logText().contains(QStringLiteral("forced failure")), qPrintable(t.logText()));
        QVERIFY(!t.db().inTransaction());
    }

    /// Another till refunds after this screen drew the invoice: the refund
    /// decides on what the locked row says now, not on the screen.
    void staleDisplay_data()
    {
        // other is what the second till does first, mine what this till does next. Starting from 3
        // at 1.50 with 0.60 tax (invoice refund 3.4 after 2 units), refunded and unitsLeft are the
        // invoice refund and units of 5000 expected at the end.
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<double>("refunded");
        QTest::addColumn<int>("unitsLeft");
        QTest::newRow("all there, item here") << "all" << "item" << QStringList{Refunds::doneText()} << 10.0 << 0;
        QTest::newRow("all there, all here") << "all" << "all"
                                             << QStringList{Refunds::confirmAllText(), Refunds::allDoneText()} << 10.0
                                             << 0;
        // The second till took 2 of 3, leaving 1, so asking for 2 here is refused and the totals
        // stay at 3.4 and 1.
        QTest::newRow("2 of 3 there, 2 here") << "item" << "item" << QStringList{Refunds::itemExceededText()} << 3.4 << 1;
        // The whole-invoice refund pays what the second till left: 10 - 3.4 = 6.6.
        QTest::newRow("2 of 3 there, all here")
            << "item" << "all" << QStringList{Refunds::confirmAllText(), Refunds::pleaseRefundText() + "6.6"} << 10.0
            << 0;
    }
    void staleDisplay()
    {
        QFETCH(QString, other);
        QFETCH(QString, mine);
        QFETCH(QStringList, messages);
        QFETCH(double, refunded);
        QFETCH(int, unitsLeft);
        t.exec(sale("5000", 3, 1.5, 4.5));
        t.exec(tax("5000", 0.6, 3));
        show(*history, 1);

        // A second till: its own session, messages and connection to the same database, sharing
        // the clock, log and events, with staff Bob.
        Session session2;
        session2.CurrentStaff = QStringLiteral("Bob");
        RecordingMessages messages2;
        std::unique_ptr<Database> db2 = t.openSecondConnection(session2);
        db2->setMessages(&messages2);
        TillContext till2{*db2, messages2, session2, t.clock(), t.log(), t.events()};
        InvoiceHistory history2(till2, nullptr);
        show(history2, 1);
        // Built without a suspended-sale reader.
        Refunds refunds2(till2, history2);
        RefundRequest two{1, 0, QStringLiteral("5000"), {}, 0, 2, {}};
        if (other == QLatin1String("all"))
            refunds2.RefundAll();
        else
            refunds2.ProcessBarcodeReturn(two);
        QCOMPARE(messages2.errors(), QStringList{});

        // The first screen was drawn before the second till's refund and has not been redrawn, so
        // only the database can tell the refund what is left.
        QCOMPARE(history->ShownInvoiceState(), 0); // the screen has not seen it
        act(mine, two);
        QCOMPARE(t.messages().all(), messages);
        QCOMPARE(t.value(QStringLiteral("select refund from invoice where invoiceid=1")).toDouble(), refunded);
        QCOMPARE(t.value(QStringLiteral("select sum(units) from sale where barcode='5000'")).toInt(), unitsLeft);
    }

    /// Two tills refund the same units at the same moment, again and again:
    /// never more than was sold goes back.
    void twoTillsAtOnce()
    {
        // Repeated five times so the two threads meet in different orders; each round starts from
        // a fresh database holding 3 Milk.
        for (int round = 0; round < 5; ++round) {
            t.reset();
            seedShop();
            t.exec(sale("5000", 3, 1.5, 4.5));
            // Both threads draw the invoice before either refunds, so both start from the same
            // screen.
            std::latch ready(2);
            QStringList shown[2];
            // Each till has its own session, messages, clock and connection; it refunds 2 units
            // and keeps the messages it showed in its own slot of shown.
            auto till = [&](int n) {
                Session s;
                s.CurrentStaff = QStringLiteral("Till %1").arg(n);
                RecordingMessages m;
                FixedClock clock(RefundAt);
                Database db(s, &m, &t.log());
                // A thread that cannot connect still counts down, so the other thread's wait can
                // finish.
                if (!db.ConnectDatabase(TestDatabase::serverSettings(), t.databaseName())) {
                    ready.count_down();
                    return;
                }
                TillEvents events;
                TillContext c{db, m, s, clock, t.log(), events};
                InvoiceHistory h(c, nullptr);
                h.chooseDay(SaleDay);
                h.showInvoice(1);
                Refunds r(c, h);
                ready.arrive_and_wait();
                r.ProcessBarcodeReturn({1, 0, QStringLiteral("5000"), {}, 0, 2, {}});
                shown[n] = m.all();
            };
            std::thread a(till, 0), b(till, 1);
            a.join();
            b.join();
            // 2 + 2 is more than the 3 sold, so exactly one till pays 3.00 and the other is
            // refused; the invoice is left with 1 unit, refund 3.0 and stock 10 + 2 = 12.
            const QStringList both = shown[0] + shown[1];
            QCOMPARE(both.filter(QStringLiteral("Please refund 3.00")).size(), 1);
            QCOMPARE(both.filter(Refunds::itemExceededText()).size(), 1);
            QCOMPARE(t.value(QStringLiteral("select sum(units) from sale where barcode='5000'")).toInt(), 1);
            QCOMPARE(t.value(QStringLiteral("select refund from invoice where invoiceid=1")).toDouble(), 3.0);
            QCOMPARE(t.value(QStringLiteral("select stock from item where barcode='5000'")).toInt(), 12);
        }
    }
};

// Generates main() with a QCoreApplication and runs every private slot above as a test.
QTEST_GUILESS_MAIN(TestRefunds)
#include "test_refunds.moc"
