/*
 * Tests completion of an invoice through InvoiceCompletion against a test database. A successful
 * Complete, given InvoiceTotals and an offer-deduction callback, writes the invoice totals and end
 * time and adjusts customer credit. It also keeps the callback's sale line and empties only this
 * invoice's basket. A failure at any point must leave the invoice, credit, sales and basket
 * unchanged, show failureMessage, log the attempt, count one failed query and leave no transaction
 * open. init resets the database before every test and creates a fresh invoice, customer and
 * basket, so each row starts from the same state.
 */
#include "core/database.h"
#include "core/invoicestart.h"
#include "sales/invoicecompletion.h"
#include "testdatabase.h"

#include <QTest>

// Lets InvoiceTotals be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(InvoiceTotals)

/// Completion of an invoice as one unit of work against the test server:
/// what a finished sale writes, and that a failure anywhere writes nothing.
class TestInvoiceCompletion : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_invoicecompletion")};
    // Set in init from the session after CreateInvoice, then read by count() and the deduction
    // callbacks.
    qint64 invoiceId = 0;

    static constexpr qint64 customer = 7;

    // A deduction line such as the offer engine writes at completion.
    InvoiceCompletion::OfferDeductions writeDeduction()
    {
        // The lambda reads invoiceId when it is called, not when it is made, so it writes to the
        // current test's invoice. The single line has total -0.5.
        return [this] {
            t.db().ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                             "totalamount,date,voidcancel) values(?,?,?,?,0,0,?,?,0)"),
                              {invoiceId, QStringLiteral("5000111"), QStringLiteral("Grocery"), QStringLiteral("Crisps"), -0.5,
                               QDate(2012, 5, 9)});
        };
    }

    // invoiceId is bound as the only parameter, so the SQL must hold exactly one placeholder.
    int count(const char* sql) { return t.value(QString::fromLatin1(sql), {invoiceId}).toInt(); }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // A trigger left by a failed "basket" row would block emptying the basket in the next
        // test.
        t.exec(QStringLiteral("drop trigger if exists basket_locked"));
        t.session().CurrentStaff = QStringLiteral("Ann");
        QVERIFY(CreateInvoice(t.till()));
        invoiceId = t.session().CurrentInvoiceId;
        t.exec(QStringLiteral("insert into customer(customerid,firstname,credit,creditlimit) values(?,?,?,?)"),
               {customer, QStringLiteral("Bea"), 10.0, 100.0});
        // Two basket rows on this invoice, 5000111 and 5000222, which failureWritesNothing expects
        // still present.
        t.exec(QStringLiteral("insert into tempitems values(?,?,2,0),(?,?,1,1)"),
               {invoiceId, QStringLiteral("5000111"), invoiceId, QStringLiteral("5000222")});
        // A row on another invoice; after a completion it must be the only basket row left.
        t.exec(QStringLiteral("insert into tempitems values(?,?,1,1)"), {invoiceId + 100, QStringLiteral("5000111")});
        // The clock is fixed, so a completed invoice's endtime must read 09:05:07.
        t.clock().set(QDateTime(QDate(2012, 5, 9), QTime(9, 5, 7)));
    }
    void cleanup()
    {
        if (t.ok())
            t.exec(QStringLiteral("drop trigger if exists basket_locked"));
    }

    void completedSaleIsRecorded_data()
    {
        QTest::addColumn<InvoiceTotals>("totals");
        QTest::addColumn<double>("nettotal");
        QTest::addColumn<double>("changedue");
        QTest::addColumn<double>("credit");
        InvoiceTotals exact;
        // Cash equals the net total, so change is 0 and credit stays at 10.
        exact.SubTotal = exact.NetTotal = 10;
        exact.CashPaid = 10;
        QTest::newRow("due exactly 0") << exact << 10.0 << 0.0 << 10.0;
        InvoiceTotals note;
        note.SubTotal = note.NetTotal = 12.34;
        note.CashPaid = 20;
        // A due of -7.66 is stored as change of +7.66.
        note.PaymentDue = -7.66;
        QTest::newRow("20 note on 12.34") << note << 12.34 << 7.66 << 10.0;
        InvoiceTotals layaway;
        layaway.SubTotal = layaway.NetTotal = 20;
        layaway.LayawayAmount = 15;
        layaway.CashPaid = 5;
        // The layaway of 15 raises credit from 10 to 25.
        QTest::newRow("layaway 15") << layaway << 20.0 << 0.0 << 25.0;
        InvoiceTotals mixed;
        mixed.SubTotal = 4;
        mixed.DiscountAmount = 1;
        mixed.CardCharge = 0.5;
        mixed.NetTotal = 3.5;
        mixed.OfferTotal = 0.5;
        mixed.TotalTax = 0.7;
        mixed.Card = 3;
        mixed.CouponPaid = 0.7;
        mixed.Cashback = 20;
        // The expected nettotal of 3.7 equals NetTotal 3.5 plus tax 0.7, less offers 0.5.
        QTest::newRow("offer, tax, discount, surcharge") << mixed << 3.7 << 0.0 << 10.0;
    }
    void completedSaleIsRecorded()
    {
        QFETCH(InvoiceTotals, totals);
        QFETCH(double, nettotal);
        QFETCH(double, changedue);
        QFETCH(double, credit);
        QVERIFY(InvoiceCompletion(t.till()).Complete(invoiceId, customer, totals, writeDeduction()));
        // A successful completion shows no message at all.
        QVERIFY(t.messages().shown.isEmpty());

        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        QCOMPARE(inv.value(QStringLiteral("endtime")).toTime(), QTime(9, 5, 7));
        QCOMPARE(inv.text(QStringLiteral("staff")), QStringLiteral("Ann"));
        QCOMPARE(inv.number(QStringLiteral("total")), totals.SubTotal);
        QCOMPARE(inv.number(QStringLiteral("discount")), totals.DiscountAmount);
        QCOMPARE(inv.number(QStringLiteral("cardcharge")), totals.CardCharge);
        QCOMPARE(inv.number(QStringLiteral("nettotal")), nettotal);
        QCOMPARE(inv.number(QStringLiteral("cash")), totals.CashPaid);
        QCOMPARE(inv.number(QStringLiteral("card")), totals.Card);
        QCOMPARE(inv.number(QStringLiteral("coupon")), totals.CouponPaid);
        QCOMPARE(inv.number(QStringLiteral("layaway")), totals.LayawayAmount);
        QCOMPARE(inv.number(QStringLiteral("cashback")), totals.Cashback);
        QCOMPARE(inv.number(QStringLiteral("changedue")), changedue);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), credit);

        // Exactly one deduction line, the one the callback writes.
        QCOMPARE(count("select count(*) from sale where invoiceid=? and units=0 and totalamount=-0.5"), 1);
        QCOMPARE(count("select count(*) from tempitems where invoiceid=?"), 0);
        // Another till's basket is not touched.
        QCOMPARE(t.value(QStringLiteral("select count(*) from tempitems")).toInt(), 1);
    }

    void failureWritesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("offer deductions throw") << "deductions";
        QTest::newRow("offer deductions report a failed query") << "query";
        QTest::newRow("basket cannot be emptied") << "basket";
        QTest::newRow("layaway customer gone") << "customer";
    }
    void failureWritesNothing()
    {
        QFETCH(QString, fault);
        InvoiceTotals totals;
        // Success here would change the totals, changedue and customer credit, so every fault row
        // checks that all of those are undone.
        totals.SubTotal = totals.NetTotal = 20;
        totals.LayawayAmount = 15;
        totals.CashPaid = 10;
        totals.PaymentDue = -5;
        InvoiceCompletion::OfferDeductions deductions = writeDeduction();
        qint64 customerId = customer;
        if (fault == QLatin1String("deductions"))
            deductions = [&] {
                writeDeduction()();
                t.db().ExecuteSql(QStringLiteral("insert into nosuchtable values(1)"));
            };
        else if (fault == QLatin1String("query"))
            deductions = [&] {
                writeDeduction()();
                // A failed query is reported rather than thrown, and the completion must still
                // fail.
                t.db().RunQuery(QStringLiteral("select nosuchcolumn from item"));
            };
        else if (fault == QLatin1String("basket"))
            t.exec(QStringLiteral("create trigger basket_locked before delete on tempitems for each row "
                                  "signal sqlstate '45000' set message_text = 'basket locked'"));
        else
            customerId = 99;

        QVERIFY(!InvoiceCompletion(t.till()).Complete(invoiceId, customerId, totals, deductions));

        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        // A null endtime and zero totals mean the invoice row is as CreateInvoice left it.
        QVERIFY(inv.isNull(QStringLiteral("endtime")));
        for (const char* c : {"total", "nettotal", "cash", "layaway", "changedue"})
            QCOMPARE(inv.number(QString::fromLatin1(c)), 0.0);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 10.0);
        QCOMPARE(count("select count(*) from sale where invoiceid=?"), 0);
        QCOMPARE(count("select count(*) from tempitems where invoiceid=?"), 2);
        QCOMPARE(t.messages().errors().last(), InvoiceCompletion::failureMessage());
        QVERIFY(t.logText().contains(QStringLiteral("Completing invoice %1").arg(invoiceId)));
        // The failure is counted exactly once in the session.
        QCOMPARE(t.session().QueryFailed, 1);
        QVERIFY(!t.db().inTransaction());
    }

    // Cancel writes the totals on their own, outside a completion.
    void totalsOnTheirOwn()
    {
        InvoiceTotals totals;
        totals.SubTotal = totals.NetTotal = 8;
        totals.CashPaid = 5;
        totals.LayawayAmount = 2;
        totals.PaymentDue = -7;
        // Called outside Complete. The due of -7 becomes a changedue of 7, and the layaway of 2
        // raises credit from 10 to 12.
        InvoiceCompletion(t.till()).SaveInvoiceTotals(invoiceId, customer, totals);
        QCOMPARE(t.value(QStringLiteral("select changedue from invoice where invoiceid=?"), {invoiceId}).toDouble(), 7.0);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 12.0);
        QVERIFY(!t.db().inTransaction());

        // An unknown customer throws DbError. Credit stays at 12 from the first call and no
        // transaction is left open.
        QVERIFY_THROWS_EXCEPTION(DbError, InvoiceCompletion(t.till()).SaveInvoiceTotals(invoiceId, 99, totals));
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 12.0);
        QVERIFY(!t.db().inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestInvoiceCompletion)
#include "test_invoicecompletion.moc"
