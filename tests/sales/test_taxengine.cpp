/*
 * Checks TaxEngine against a per-test database. Each test resets it, seeds a VAT and a Duty tax,
 * fills item, link, offer and basket rows through EngineSeed, then reads the stored tax lines back
 * with EngineSnapshot. The lines test runs OfferEngine before TaxEngine and calculates twice,
 * showing that a rerun rewrites the lines rather than adding to them. It compares the stored
 * lines, the "-T" grid rows, TotalTax and the messages shown. Other tests cover the tax-row code
 * check, a failed write that must leave the first run's lines, and CalculatePaperTax on an invoice
 * built from sale rows.
 */
#include "core/formatting.h"
#include "engineseed.h"
#include "enginesnapshot.h"
#include "sales/offerengine.h"
#include "sales/taxengine.h"
#include "testdatabase.h"

#include <QTest>

namespace {
// Invoice id of the basket in lines() and failureKeepsEarlierLines(); the paper-round test uses
// its own id, 77.
constexpr qint64 kInvoice = 52;

} // namespace

/// Tax lines of seeded baskets, with and without offers, the "-T" rows and
/// TotalTax, and the paper-round invoice.
class TestTaxEngine : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_taxengine")};
    // Writes through t's connection; it must be declared after t, since members are initialised in
    // declaration order.
    EngineSeed seed{t.db()};

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // Every test starts from a reset database holding tax 1, VAT at 0.2, and tax 2, Duty at
        // 0.05; a taxid not seeded here, such as 9, stands for a deleted tax.
        seed.tax(1, QStringLiteral("VAT"), 0.2);
        seed.tax(2, QStringLiteral("Duty"), 0.05);
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("items");  // barcode=price
        QTest::addColumn<QStringList>("links");  // barcode=taxid
        QTest::addColumn<QString>("offer");      // EngineSeed::offerSpec, may be empty
        QTest::addColumn<QStringList>("basket"); // barcode=units
        QTest::addColumn<QStringList>("lines");  // EngineSnapshot::taxes
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("messages");

        const QString missing = TaxEngine::taxNotFoundText();
        QTest::newRow("no taxed products") << QStringList{"5001=1"} << QStringList() << QString() << QStringList{"5001=2"}
                                           << QStringList() << QStringList() << "0" << QStringList();
        // Each item is taxed on price times units: 1 × 0.2 = 0.2 and 2 × 0.2 = 0.4, and the single
        // "-T1" row sums them to 0.60.
        QTest::newRow("two items on one tax")
            << QStringList{"5001=1", "5002=2"} << QStringList{"5001=1", "5002=1"} << QString() << QStringList{"5001=1", "5002=1"}
            << QStringList{"5001|1|VAT|0.2|1|0|0", "5002|1|VAT|0.4|1|0|0"} << QStringList{"-T1|VAT|0.60"} << "0.6" << QStringList();
        // The line keeps the tax as worked out; the row shows it in pence.
        QTest::newRow("three at 1.99, rounded once") << QStringList{"5001=1.99"} << QStringList{"5001=1"} << QString()
                                                     << QStringList{"5001=3"} << QStringList{"5001|1|VAT|1.194|3|0|0"}
                                                     << QStringList{"-T1|VAT|1.19"} << "1.19" << QStringList();
        // All three units at 0.8 go into the offer, so the one line carries 1 in its last field
        // and tax 0.4 rather than the full-price 3 × 0.8 × 0.2 = 0.48.
        QTest::newRow("wholly consumed by an offer")
            << QStringList{"5001=0.8"} << QStringList{"5001=1"} << "1|3 for 2|Yes|3,0,2,5001" << QStringList{"5001=3"}
            << QStringList{"5001|1|VAT|0.4|3|0|1"} << QStringList{"-T1|VAT|0.40"} << "0.4" << QStringList();
        // With four units, the fourth is at full price and gives 0.8 × 0.2 = 0.16 on its own line,
        // the offered three keep 0.4, and the row adds them to 0.56.
        QTest::newRow("partly consumed by an offer")
            << QStringList{"5001=0.8"} << QStringList{"5001=1"} << "1|3 for 2|Yes|3,0,2,5001" << QStringList{"5001=4"}
            << QStringList{"5001|1|VAT|0.16|1|0|0", "5001|1|VAT|0.4|3|0|1"} << QStringList{"-T1|VAT|0.56"} << "0.56"
            << QStringList();
        // The Duty link is seeded first, yet lines and rows come out VAT then Duty; on price 2
        // they are 2 × 0.2 = 0.4 and 2 × 0.05 = 0.1.
        QTest::newRow("two taxes in ascending taxid")
            << QStringList{"5001=2"} << QStringList{"5001=2", "5001=1"} << QString() << QStringList{"5001=1"}
            << QStringList{"5001|1|VAT|0.4|1|0|0", "5001|2|Duty|0.1|1|0|0"} << QStringList{"-T1|VAT|0.40", "-T2|Duty|0.10"} << "0.5"
            << QStringList();
        // Taxid 9 does not exist: each of its two links adds one not-found message, while 5002's
        // valid VAT link still yields its line.
        QTest::newRow("deleted tax reported once per link")
            << QStringList{"5001=1", "5002=1"} << QStringList{"5001=9", "5002=9", "5002=1"} << QString()
            << QStringList{"5001=1", "5002=1"} << QStringList{"5002|1|VAT|0.2|1|0|0"} << QStringList{"-T1|VAT|0.20"} << "0.2"
            << QStringList{missing, missing};
        // A link whose barcode has no item row gives no line, no row and a total of 0.
        QTest::newRow("product without an item row is skipped")
            << QStringList() << QStringList{"5001=1"} << QString() << QStringList{"5001=2"} << QStringList() << QStringList() << "0"
            << QStringList();
        // Barcode 0 is seeded with an item, a link and basket units, yet gives no line, row or
        // message.
        QTest::newRow("barcode 0 is never visited") << QStringList{"0=1"} << QStringList{"0=1"} << QString() << QStringList{"0=2"}
                                                    << QStringList() << QStringList() << "0" << QStringList();
    }
    void lines()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, links);
        QFETCH(QString, offer);
        QFETCH(QStringList, basket);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, grid);
        QFETCH(QString, total);
        QFETCH(QStringList, messages);
        // Each data entry is "key=value"; section splits it at the first '=' into the barcode and
        // its number.
        for (const QString& i : items)
            seed.item(i.section(QLatin1Char('='), 0, 0), i.section(QLatin1Char('='), 1).toDouble());
        for (const QString& l : links)
            seed.itemTax(l.section(QLatin1Char('='), 0, 0), l.section(QLatin1Char('='), 1).toLongLong());
        if (!offer.isEmpty())
            seed.offerSpec(offer);
        for (const QString& b : basket)
            seed.basket(kInvoice, b.section(QLatin1Char('='), 0, 0), b.section(QLatin1Char('='), 1).toInt());
        // A line left over from an earlier run is replaced, not added to.
        t.exec(QStringLiteral("insert into invoicetaxes values(?,'5001',1,'VAT',9.99,1,0,0)"), {kInvoice});

        // OfferEngine runs before TaxEngine, because the two offer rows expect tax on the offered
        // units to differ from full price, which needs the offer already applied.
        OfferEngine(t.till()).CalculateOffer(kInvoice);
        TaxEngine engine(t.till());
        // NET TOTAL twice: the second run rewrites the same lines.
        for (int run = 0; run < 2; ++run) {
            // Messages are cleared on each run, so the second run must raise the same messages
            // again rather than pass on the first run's.
            t.messages().clear();
            const TaxEngine::Result r = engine.CalculateTaxes(kInvoice);
            QVERIFY(r.ok);
            QCOMPARE(EngineSnapshot(t.db(), kInvoice).taxes, lines);
            QCOMPARE(EngineSnapshot::gridText(r.rows), grid);
            QCOMPARE(Fmt::Number(r.TotalTax), total);
            QCOMPARE(t.messages().all(), messages);
        }
        // TaxRows builds the grid for the invoice without another CalculateTaxes call and must
        // match the rows the calculation returned.
        QCOMPARE(EngineSnapshot::gridText(engine.TaxRows(kInvoice).rows), grid);
    }

    void taxRowCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("tax");
        // Any "-T" followed by a digit, anywhere in the code, counts as a tax row; a bare "-T" or
        // another prefix does not.
        QTest::newRow("tax") << "-T3" << true;
        QTest::newRow("contains a tax code") << "x-T12y" << true;
        QTest::newRow("no digit") << "-T" << false;
        QTest::newRow("offer") << "-D1" << false;
        QTest::newRow("line") << "12" << false;
    }
    void taxRowCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, tax);
        QCOMPARE(TaxEngine::isTaxRow(code), tax);
    }

    void failureKeepsEarlierLines()
    {
        seed.item(QStringLiteral("5001"), 1.0);
        seed.itemTax(QStringLiteral("5001"), 1);
        seed.basket(kInvoice, QStringLiteral("5001"), 2);
        TaxEngine engine(t.till());
        QVERIFY(engine.CalculateTaxes(kInvoice).ok);
        t.exec(QStringLiteral("update tempitems set remain = 5 where invoiceid=?"), {kInvoice});
        // With the extra not-null column in place, the second run is expected to fail with code 9.
        t.exec(QStringLiteral("alter table invoicetaxes add column broken int not null"));
        const TaxEngine::Result r = engine.CalculateTaxes(kInvoice);
        // The column is dropped before any check, since a failing QVERIFY returns at once and
        // would leave the table altered.
        t.exec(QStringLiteral("alter table invoicetaxes drop column broken"));
        QVERIFY(!r.ok);
        QCOMPARE(t.messages().last(), QStringLiteral("Unexpected error occured while manipulate database. It may cause serious errors. Code 9"));
        // The stored line and the returned grid are still those of the first run: 2 units × 1.0 ×
        // 0.2 = 0.4.
        QCOMPARE(EngineSnapshot(t.db(), kInvoice).taxes, QStringList{"5001|1|VAT|0.4|2|0|0"});
        QCOMPARE(EngineSnapshot::gridText(r.rows), QStringList{"-T1|VAT|0.40"});
    }

    void paperRoundInvoice()
    {
        const qint64 pid = 77;
        // CalculatePaperTax works from sale rows, not the basket, and writes its totals to the
        // invoice and paperallocation rows created here.
        t.exec(QStringLiteral("insert into invoice(invoiceid, date) values(?, '2012-05-09')"), {pid});
        t.exec(QStringLiteral("insert into paperallocation values(?, '2012-05-09', 0)"), {pid});
        seed.itemTax(QStringLiteral("9001"), 1);
        seed.itemTax(QStringLiteral("9002"), 9); // a vanished tax
        seed.itemTax(QStringLiteral("9003"), 2);
        const QString sale = QStringLiteral("insert into sale(invoiceid, barcode, unitprice, units, totalamount) values(?,?,?,?,?)");
        t.exec(sale, {pid, QStringLiteral("9001"), 1.5, 2, 3.0});
        // 9001 sells 2 + 1 = 3 units for 4.5, giving VAT 0.9 on one line, while 9002 has only the
        // missing tax 9 and raises the one not-found message.
        t.exec(sale, {pid, QStringLiteral("9001"), 1.5, 1, 1.5});
        t.exec(sale, {pid, QStringLiteral("9002"), 1.0, 1, 1.0});
        t.exec(sale, {pid, QStringLiteral("9003"), 2.0, 1, 2.0});
        t.exec(sale, {pid, QStringLiteral("9003"), 2.0, -1, -2.0}); // refunded: no units left
        // This stale line of 5 must be replaced, not added to.
        t.exec(QStringLiteral("insert into invoicetaxes values(?,'9001',1,'VAT',5,1,0,0)"), {pid});

        QVERIFY(TaxEngine(t.till()).CalculatePaperTax(pid));
        QCOMPARE(EngineSnapshot(t.db(), pid).taxes, QStringList{"9001|1|VAT|0.9|3|0|0"});
        QCOMPARE(t.messages().all(), QStringList{TaxEngine::taxNotFoundText()});
        const Rows inv = t.db().query(QStringLiteral("select total, nettotal, layaway from invoice where invoiceid=?"), {pid});
        // total is the sale sum 3 + 1.5 + 1 + 2 − 2 = 5.5; nettotal, layaway and the allocation
        // total each add the 0.9 tax to give 6.4.
        QCOMPARE(Fmt::Number(inv[0].number(QStringLiteral("total"))), QStringLiteral("5.5"));
        QCOMPARE(Fmt::Number(inv[0].number(QStringLiteral("nettotal"))), QStringLiteral("6.4"));
        QCOMPARE(Fmt::Number(inv[0].number(QStringLiteral("layaway"))), QStringLiteral("6.4"));
        QCOMPARE(Fmt::Number(t.value(QStringLiteral("select total from paperallocation where invoiceid=?"), {pid}).toDouble()),
                 QStringLiteral("6.4"));
    }
};

QTEST_GUILESS_MAIN(TestTaxEngine)
#include "test_taxengine.moc"
