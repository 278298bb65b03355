/*
 * Checks TenderRules' static money rules against fixed numbers: PaymentDue on an InvoiceTotals,
 * the discount amount and base, the two percent limits and the layaway check. PaymentDue and
 * DiscountBase return numbers. The other checks return an empty string when the input is allowed
 * and a fixed message otherwise.
 */
#include "sales/tenderrules.h"

#include <QTest>

/// The money rules of tendering: the amount due and the discount, percentage
/// and layaway checks.
class TestTenderRules : public QObject {
    Q_OBJECT

private slots:
    void paymentDue_data()
    {
        QTest::addColumn<double>("netTotal");
        QTest::addColumn<double>("totalTax");
        QTest::addColumn<double>("offerTotal");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("card");
        QTest::addColumn<double>("coupon");
        QTest::addColumn<double>("layaway");
        QTest::addColumn<double>("cashback");
        QTest::addColumn<double>("due");
        // Due is NetTotal + TotalTax − OfferTotal, minus cash, card, coupon and layaway, rounded
        // to the penny with halves going up, so 0.125 gives 0.13.
        QTest::newRow("a half penny goes up") << 0.0 << 0.125 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.13;
        QTest::newRow("three eighths") << 0.0 << 0.375 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.38;
        // A negative due is change owed: 12.34 − 20 = −7.66.
        QTest::newRow("twenty note on 12.34") << 12.34 << 0.0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0 << 0.0 << -7.66;
        // 10 + 1.5 − 0.5 − 3 − 5 − 1 − 2 = 0.
        QTest::newRow("paid exactly by mixed tenders") << 10.0 << 1.5 << 0.5 << 3.0 << 5.0 << 1.0 << 2.0 << 0.0 << 0.0;
        QTest::newRow("partial cash") << 10.0 << 0.0 << 0.0 << 4.0 << 0.0 << 0.0 << 0.0 << 0.0 << 6.0;
        QTest::newRow("offer and tax") << 4.0 << 0.7 << 0.5 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 4.2;
        // Cashback is not subtracted: 10 − 10 leaves 0 despite 20 of cash back.
        QTest::newRow("cash back left out") << 10.0 << 0.0 << 0.0 << 0.0 << 10.0 << 0.0 << 0.0 << 20.0 << 0.0;
        // 0.3 − 0.1 − 0.2 leaves a tiny nonzero double, which the rounding brings to exactly 0.
        QTest::newRow("sums that miss in binary") << 0.3 << 0.0 << 0.0 << 0.1 << 0.0 << 0.2 << 0.0 << 0.0 << 0.0;
    }
    void paymentDue()
    {
        QFETCH(double, netTotal);
        QFETCH(double, totalTax);
        QFETCH(double, offerTotal);
        QFETCH(double, cash);
        QFETCH(double, card);
        QFETCH(double, coupon);
        QFETCH(double, layaway);
        QFETCH(double, cashback);
        QFETCH(double, due);
        InvoiceTotals t;
        t.NetTotal = netTotal;
        t.TotalTax = totalTax;
        t.OfferTotal = offerTotal;
        t.CashPaid = cash;
        t.Card = card;
        t.CouponPaid = coupon;
        t.LayawayAmount = layaway;
        t.Cashback = cashback;
        QCOMPARE(TenderRules::PaymentDue(t), due);
    }

    void discountAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("base");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("below the base") << 19.99 << 20.0 << true;
        // Only an amount strictly below the base is allowed, so an equal amount is refused and a
        // zero base refuses every positive amount.
        QTest::newRow("equal to the base") << 20.0 << 20.0 << false;
        QTest::newRow("above the base") << 25.0 << 20.0 << false;
        QTest::newRow("no base at all") << 1.0 << 0.0 << false;
    }
    void discountAmount()
    {
        QFETCH(double, amount);
        QFETCH(double, base);
        QFETCH(bool, allowed);
        const QString msg = TenderRules::CheckDiscountAmount(amount, base);
        QCOMPARE(msg.isEmpty(), allowed);
        if (!allowed)
            QCOMPARE(msg, QStringLiteral("The discount amount greater than net total"));
    }

    void discountBase()
    {
        InvoiceTotals t;
        t.SubTotal = 20;
        t.TotalTax = 1.5;
        t.OfferTotal = 0.5;
        t.DiscountAmount = 3; // an earlier discount does not shrink the base
        t.NetTotal = 17;
        // The base is SubTotal + TotalTax − OfferTotal = 20 + 1.5 − 0.5 = 21; DiscountAmount and
        // NetTotal do not enter it.
        QCOMPARE(TenderRules::DiscountBase(t), 21.0);
    }

    void percentLimits_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("keyAllows");
        QTest::addColumn<bool>("keypadAllows");
        QTest::newRow("10") << 10.0 << true << true;
        QTest::newRow("99.99") << 99.99 << true << true;
        // The percent key refuses 100 and above, while the keypad accepts 100 and refuses only
        // values above it.
        QTest::newRow("100") << 100.0 << false << true;
        QTest::newRow("100.5") << 100.5 << false << false;
    }
    void percentLimits()
    {
        QFETCH(double, percent);
        QFETCH(bool, keyAllows);
        QFETCH(bool, keypadAllows);
        QCOMPARE(TenderRules::CheckPercentKey(percent).isEmpty(), keyAllows);
        QCOMPARE(TenderRules::CheckKeypadPercent(percent).isEmpty(), keypadAllows);
        if (!keyAllows)
            QCOMPARE(TenderRules::CheckPercentKey(percent), QStringLiteral("The discount should not more than 100%"));
    }

    void layaway_data()
    {
        QTest::addColumn<qint64>("customer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("message");
        // Customer 0 is refused whatever the amount, credit and limit.
        QTest::newRow("no customer") << qint64(0) << 5.0 << 0.0 << 100.0 << "Please set the customer for this sale";
        // credit + amount is checked against the limit: 40 + 15 = 55 is over 50 and refused, while
        // 40 + 10 = 50 is allowed, so reaching the limit exactly is fine.
        QTest::newRow("over the limit") << qint64(7) << 15.0 << 40.0 << 50.0 << "The layaway more than credit limit";
        QTest::newRow("up to the limit") << qint64(7) << 10.0 << 40.0 << 50.0 << "";
        QTest::newRow("within the limit") << qint64(7) << 15.0 << 10.0 << 50.0 << "";
    }
    void layaway()
    {
        QFETCH(qint64, customer);
        QFETCH(double, amount);
        QFETCH(double, credit);
        QFETCH(double, limit);
        QFETCH(QString, message);
        QCOMPARE(TenderRules::CheckLayaway(customer, amount, credit, limit), message);
    }
};

QTEST_GUILESS_MAIN(TestTenderRules)
#include "test_tenderrules.moc"
