/*
 * Builds 300 reproducible random shops and runs each through three NET TOTALs. Each NET TOTAL runs
 * the paged walk on invoice 1001 and the offer and tax engines on invoice 1002. Scenario seeds
 * both invoices with the same basket through EngineSeed and applies each later void or scan to
 * both. After every round the stored rows of the two invoices must match exactly. The grids and
 * totals the engines return must equal the walk's raw figures rounded to pence by this test's own
 * half-up rule. Counters then check that the generator reached applications, negative remains,
 * half-penny taxes and reductions between pennies.
 */
#include "core/formatting.h"
#include "engineseed.h"
#include "enginesnapshot.h"
#include "pagedwalk.h"
#include "sales/offerengine.h"
#include "sales/taxengine.h"
#include "testdatabase.h"

#include <QMap>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <QTest>

namespace {
// Products, taxes and offers are seeded without an invoice, so both invoices price against the
// same shop; only basket and written rows are kept apart by invoice id.
constexpr qint64 kWalkInvoice = 1001; // the classic paged walk
constexpr qint64 kFastInvoice = 1002; // the engines


/// One generated shop: products, taxes, offers, and a basket kept the same
/// on two invoices.
class Scenario {
public:
    // The generator is seeded with the case number, so a failing "case n" gives the same shop
    // again when run alone.
    Scenario(EngineSeed& seed, quint32 n) : m_seed(seed), m_rng(n) {}

    void build()
    {
        static const double prices[] = {0.5, 0.8, 0.99, 1, 1.25, 1.99, 2.5, 3};
        // Three to eight draws, but a repeated barcode is skipped rather than drawn again. Five
        // draws that hit 500012 twice leave four products, and three draws of the same barcode
        // leave one.
        const int productCount = 3 + pick(6);
        for (int i = 0; i < productCount; ++i) {
            // Now and then the barcode "0", which the walks never visit.
            const QString barcode = chance(3) ? QStringLiteral("0") : QStringLiteral("5000%1").arg(10 + pick(14));
            if (m_products.contains(barcode))
                continue;
            m_products << barcode;
            // One product in eight gets no item row, so its barcode can still sit in offers and
            // the basket with no price.
            if (!chance(8))
                m_seed.item(barcode, prices[pick(8)]);
        }
        static const double rates[] = {0.2, 0.05, 0.175};
        // One to three taxes with ids 1 up to the count, each taking the rate at its own index, so
        // tax 1 always has rate 0.2.
        const int taxes = 1 + pick(3);
        for (int i = 1; i <= taxes; ++i)
            m_seed.tax(i, QStringLiteral("Tax %1").arg(i), rates[i - 1]);
        for (const QString& p : std::as_const(m_products)) {
            const int links = pick(3);
            for (int l = 0; l < links; ++l)
                m_seed.itemTax(p, chance(10) ? 99 : 1 + pick(taxes));
        }
        const int offers = 1 + pick(6);
        QList<int> used;
        for (int o = 0; o < offers; ++o) {
            // Ids come from 1 to 20 and a repeated id drops that draw, so there are at most as
            // many offers as draws.
            int id = 1 + pick(20);
            if (used.contains(id))
                continue;
            used << id;
            // One offer in twenty gets no offer row, yet its groups and items are still seeded.
            if (!chance(20))
                m_seed.offer(id, QStringLiteral("Offer %1").arg(id));
            // The flag is set once per offer; each item below still falls to "No" one time in
            // fifteen.
            const QString activate = chance(10) ? QStringLiteral("No") : QStringLiteral("Yes");
            const int groups = chance(20) ? 0 : 1 + pick(3);
            for (int g = 1; g <= groups; ++g) {
                // Type 5 three times in ten, otherwise 0 to 3. Type 5 takes its amount from row 0,
                // since the table has only four rows.
                const int type = chance(30) ? 5 : pick(4);
                static const double amounts[4][4] = {{1, 1.5, 2, 5}, {50, 75, 90, 110}, {0.2, 0.5, 1, 3}, {10, 25, 50, 100}};
                // The amount comes from the row for the group's type; type 1, for example, draws
                // from 50, 75, 90 or 110.
                m_seed.group(id, g, 1 + pick(4), type, amounts[type == 5 ? 0 : type][pick(4)]);
                const int items = 1 + pick(3);
                for (int i = 0; i < items; ++i)
                    m_seed.offerItem(id, g, m_products[pick(int(m_products.size()))], chance(15) ? QStringLiteral("No") : activate);
            }
            if (groups == 0)
                m_seed.offerItem(id, 1, m_products[pick(int(m_products.size()))], activate);
        }
        // pick(size - 1) gives 0 to size - 2, so there are 2 up to size lines. The loop bound
        // below caps a one-product shop at one line, even though lines is then 2.
        const int lines = 2 + pick(int(m_products.size()) - 1);
        for (int i = 0; i < lines && i < m_products.size(); ++i) {
            const int units = 1 + pick(8);
            // Both invoices get the same units, so the two runs start from equal baskets.
            for (qint64 inv : {kWalkInvoice, kFastInvoice})
                m_seed.basket(inv, m_products[i], units);
            m_basket << m_products[i];
        }
    }

    /// A void or a further scan, the same on both invoices.
    void change(TestDatabase& t)
    {
        // Only barcodes put in the basket by build() are changed, so a change never adds a new
        // line.
        const QString barcode = m_basket[pick(int(m_basket.size()))];
        const int units = 1 + pick(3);
        if (chance(2)) {
            for (qint64 inv : {kWalkInvoice, kFastInvoice})
                m_seed.voidUnits(inv, barcode, units);
        } else {
            // The update has no invoice filter, so one statement raises the line on both invoices
            // alike.
            t.exec(QStringLiteral("update tempitems set total = total + ?, remain = remain + ? where barcode = ?"),
                   {units, units, barcode});
        }
    }

private:
    // A zero or negative range gives 0 without calling bounded(), so pick(1) and pick(0) both
    // return 0.
    int pick(int n) { return n <= 0 ? 0 : int(m_rng.bounded(quint32(n))); }
    // True one time in oneIn; chance(1) is always true.
    bool chance(int oneIn) { return pick(oneIn) == 0; }

    EngineSeed& m_seed;
    QRandomGenerator m_rng;
    QStringList m_products;
    QStringList m_basket;
};
} // namespace

/// The engines against the classic paged walk on generated shops: after
/// every NET TOTAL (offers, then taxes), including after voids and further
/// scans, both leave the same rows and show the same rows, totals and
/// messages.
class TestEngineWalk : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_enginewalk")};
    // The seed writes through t's connection, and it is declared after t so that t is built first.
    EngineSeed seed{t.db()};

    // What one NET TOTAL shows: both grids as row text, the two totals as Fmt::Number gives them,
    // and the messages shown.
    struct Run {
        QStringList offerGrid;
        QStringList taxGrid;
        QString offerTotal;
        QString totalTax;
        QStringList messages;
    };

    /// Whole pence by the money rule (a half up), worked out here on the
    /// decimal text of the amount rather than the way the program does it.
    static qint64 pence(double pounds)
    {
        // Printing to 12 significant digits and reading back strips binary noise. 1.005 pounds
        // gives 100.49999999999999, which becomes 100.5 and then 101 pence.
        const double scaled = QString::number(std::abs(pounds) * 100, 'g', 12).toDouble();
        // Halves go up on the absolute value, and the sign is put back after. -0.125 becomes 12.5,
        // then 13, then -13 pence, so a half moves away from zero.
        const qint64 p = qint64(std::floor(scaled + 0.5));
        return pounds < 0 ? -p : p;
    }
    // Pence to two fixed decimals: 150 becomes "1.50".
    static QString money(qint64 p) { return QString::number(double(p) / 100, 'f', 2); }

    /// What the grid must show for the walk's raw figures: each offer's
    /// applications rounded one by one and summed, each tax's whole amount
    /// rounded once; the totals are the sums of the rows.
    static Run rounded(const Run& walk, const EngineSnapshot& applications)
    {
        Run out;
        out.messages = walk.messages;
        QMap<QString, qint64> offerPence;
        for (const QString& a : applications.offers) {
            const QStringList f = a.split(QLatin1Char('|')); // offerid|description|actualamount|reduction|refunded
            // Each application's reduction (field 3) is rounded on its own before summing. Two
            // reductions of 0.333 give 33 + 33 = 66 pence, not the 67 that rounding 0.666 would
            // give.
            offerPence[f.at(0)] += pence(f.at(3).toDouble());
        }
        qint64 offerTotal = 0;
        for (const QString& row : walk.offerGrid) {
            QStringList f = row.split(QLatin1Char('|'));
            // Dropping the first two characters of the grid's first field gives the offer id the
            // snapshot uses. An offer with no application sums to 0.
            const qint64 p = offerPence.value(f.at(0).mid(2));
            offerTotal += p;
            // The grid shows the reduction as a negative amount.
            f[2] = QLatin1Char('-') + money(p);
            out.offerGrid << f.join(QLatin1Char('|'));
        }
        qint64 totalTax = 0;
        for (const QString& row : walk.taxGrid) {
            QStringList f = row.split(QLatin1Char('|'));
            const qint64 p = pence(f.at(2).toDouble());
            totalTax += p;
            f[2] = money(p);
            out.taxGrid << f.join(QLatin1Char('|'));
        }
        // The totals are sums of already rounded rows, not rounded sums of raw figures.
        out.offerTotal = Fmt::Number(double(offerTotal) / 100);
        out.totalTax = Fmt::Number(double(totalTax) / 100);
        return out;
    }

    // Runs offers and then taxes on one invoice. Messages are cleared first so that each Run holds
    // only its own; walk selects the paged walk or the engines.
    Run netTotal(qint64 invoiceId, bool walk)
    {
        t.messages().clear();
        Run run;
        if (walk) {
            PagedWalk w(t.till());
            const OfferEngine::Result o = w.CalculateOffer(invoiceId);
            const TaxEngine::Result x = w.CalculateTaxes(invoiceId);
            run = {EngineSnapshot::gridText(o.rows), EngineSnapshot::gridText(x.rows), Fmt::Number(o.OfferTotal), Fmt::Number(x.TotalTax), {}};
        } else {
            const OfferEngine::Result o = OfferEngine(t.till()).CalculateOffer(invoiceId);
            const TaxEngine::Result x = TaxEngine(t.till()).CalculateTaxes(invoiceId);
            run = {EngineSnapshot::gridText(o.rows), EngineSnapshot::gridText(x.rows), Fmt::Number(o.OfferTotal), Fmt::Number(x.TotalTax), {}};
        }
        // Messages are read after both calculations, so they hold what offers and taxes showed
        // together.
        run.messages = t.messages().all();
        return run;
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }

    void sameRowsAsThePagedWalk()
    {
        // Every table the scenario or either run writes is emptied before each case, so no rows
        // carry from one case into the next.
        const QStringList tables{"offer",     "offergroup",        "offeritem",    "item", "tax", "itemtax", "tempitems",
                                 "invoiceoffer", "invoiceofferitems", "invoicetaxes"};
        int applications = 0;
        int spoiled = 0;
        int halfPennies = 0; // tax sums of exactly a half penny
        int roundedAway = 0; // applications whose reduction is not whole pence
        for (quint32 n = 1; n <= 300; ++n) {
            for (const QString& table : tables)
                t.exec(QStringLiteral("delete from ") + table);
            Scenario scenario(seed, n);
            scenario.build();
            // Round 1 runs on the fresh basket and rounds 2 and 3 each follow a change. Rows
            // written in earlier rounds stay in place between rounds.
            for (int round = 0; round < 3; ++round) {
                if (round > 0)
                    scenario.change(t);
                // Counted before the runs, so a round is spoiled when some basket line already has
                // remain below zero.
                const int negative = t.value(QStringLiteral("select count(*) from tempitems where remain < 0")).toInt();
                const Run walk = netTotal(kWalkInvoice, true);
                const Run fast = netTotal(kFastInvoice, false);
                const QString where = QStringLiteral("case %1, NET TOTAL %2").arg(n).arg(round + 1);
                auto differ = [&](const char* what, const QStringList& x, const QStringList& y) {
                    return QStringLiteral("%1 %2: %3 vs %4")
                        .arg(where, QLatin1String(what), x.join(QStringLiteral("; ")), y.join(QStringLiteral("; ")));
                };
                // Snapshots are taken after both runs have written their rows.
                const EngineSnapshot a(t.db(), kWalkInvoice, 17);
                const EngineSnapshot b(t.db(), kFastInvoice, 17);
                QVERIFY2(a.offers == b.offers, qPrintable(differ("offers", a.offers, b.offers)));
                QVERIFY2(a.offerItems == b.offerItems, qPrintable(differ("consumed", a.offerItems, b.offerItems)));
                QVERIFY2(a.basket == b.basket, qPrintable(differ("basket", a.basket, b.basket)));
                QVERIFY2(a.taxes == b.taxes, qPrintable(differ("taxes", a.taxes, b.taxes)));
                // The rows above are the walk's to the last digit; what the
                // grid shows is the same figures rounded by the money rule.
                const Run expected = rounded(walk, a);
                QVERIFY2(expected.offerGrid == fast.offerGrid, qPrintable(differ("offer rows", expected.offerGrid, fast.offerGrid)));
                QVERIFY2(expected.taxGrid == fast.taxGrid, qPrintable(differ("tax rows", expected.taxGrid, fast.taxGrid)));
                QVERIFY2(expected.offerTotal == fast.offerTotal,
                         qPrintable(differ("OfferTotal", {expected.offerTotal}, {fast.offerTotal})));
                QVERIFY2(expected.totalTax == fast.totalTax, qPrintable(differ("TotalTax", {expected.totalTax}, {fast.totalTax})));
                // Messages carry no figures to round, so they are compared as the walk left them.
                QVERIFY2(walk.messages == fast.messages, qPrintable(differ("messages", walk.messages, fast.messages)));
                // Counts raw tax amounts within 1e-6 of a half penny, such as 0.125, where the
                // half-up rule decides the last penny.
                halfPennies += int(std::count_if(walk.taxGrid.cbegin(), walk.taxGrid.cend(), [](const QString& row) {
                    const double p = std::abs(row.section(QLatin1Char('|'), 2, 2).toDouble()) * 100;
                    return std::abs(p - std::floor(p) - 0.5) < 1e-6;
                }));
                // Counts reductions with a fraction of a penny, such as 0.333, where rounding each
                // application apart matters.
                for (const QString& app : a.offers) {
                    const double p = std::abs(app.section(QLatin1Char('|'), 3, 3).toDouble()) * 100;
                    roundedAway += std::abs(p - std::round(p)) > 1e-6 ? 1 : 0;
                }
                applications += int(a.offers.size());
                spoiled += negative > 0 ? 1 : 0;
            }
        }
        // The generator must reach the interesting paths, or the comparison says little.
        QVERIFY2(applications > 300, qPrintable(QStringLiteral("only %1 applications").arg(applications)));
        // Thresholds over the 900 rounds that show the generator reached the paths the comparison
        // is meant to cover.
        QVERIFY2(spoiled > 20, qPrintable(QStringLiteral("only %1 spoiled baskets").arg(spoiled)));
        QVERIFY2(halfPennies > 0, "no tax fell on a half penny");
        QVERIFY2(roundedAway > 20, qPrintable(QStringLiteral("only %1 reductions between pennies").arg(roundedAway)));
    }
};

QTEST_GUILESS_MAIN(TestEngineWalk)
#include "test_enginewalk.moc"
