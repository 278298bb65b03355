// NET TOTAL (offers, then taxes) on a busy basket: the engines against the
// classic paged walk, on the private test server. Not a test: it prints the
// time per NET TOTAL and the statements it sent.
#include "engineseed.h"
#include "enginesnapshot.h"
#include "pagedwalk.h"
#include "sales/offerengine.h"
#include "sales/taxengine.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {
// The single invoice whose basket every NET TOTAL works on.
constexpr qint64 kInvoice = 500;

void seedShop(TestDatabase& t)
{
    EngineSeed seed(t.db());
    // A fixed seed gives the same prices, offers and basket on every run, so the figures stay
    // comparable.
    QRandomGenerator rng(20120509);
    // Returns a value from 0 to n - 1.
    auto pick = [&](int n) { return int(rng.bounded(quint32(n))); };
    static const double prices[] = {0.5, 0.8, 0.99, 1.25, 1.99, 2.5, 3.2, 4.99};
    QStringList products;
    for (int i = 0; i < 40; ++i) {
        // The 40 barcodes are "60000" followed by 10 to 49, which gives 6000010 to 6000049. Each
        // barcode gets one of the eight prices.
        products << QStringLiteral("60000%1").arg(10 + i);
        seed.item(products.last(), prices[pick(8)]);
    }
    // Every product carries both taxes, which makes 80 item-tax rows.
    seed.tax(1, QStringLiteral("VAT"), 0.2);
    seed.tax(2, QStringLiteral("Duty"), 0.05);
    for (const QString& p : std::as_const(products)) {
        seed.itemTax(p, 1);
        seed.itemTax(p, 2);
    }
    // The row is chosen by the group's type (0 to 3), and then one of its three values is picked.
    static const double amounts[4][3] = {{1.5, 2.5, 4}, {75, 85, 90}, {0.2, 0.5, 1}, {10, 20, 25}};
    // 200 offers with 1 to 3 groups each. Each group gets a value of 1 to 3, a type, an amount,
    // and 1 to 3 products, which may repeat across groups.
    for (int o = 1; o <= 200; ++o) {
        seed.offer(o, QStringLiteral("Offer %1").arg(o));
        const int groups = 1 + pick(3);
        for (int g = 1; g <= groups; ++g) {
            const int type = pick(4);
            seed.group(o, g, 1 + pick(3), type, amounts[type][pick(3)]);
            const int items = 1 + pick(3);
            for (int i = 0; i < items; ++i)
                seed.offerItem(o, g, products[pick(40)]);
        }
    }
    // 100 scanned lines over the 40 products.
    QList<int> units(40, 1);
    // Every product already has one unit, and the other 60 units are spread at random, so the 40
    // basket lines hold 100 units.
    for (int i = 40; i < 100; ++i)
        ++units[pick(40)];
    for (int i = 0; i < 40; ++i)
        seed.basket(kInvoice, products[i], units[i]);
}

// These deletes empty whole tables, not only kInvoice's rows, and every basket line's remain is
// set back to its total. This way each measured run starts from the same untouched basket.
void freshBasket(TestDatabase& t)
{
    t.exec(QStringLiteral("delete from invoiceofferitems"));
    t.exec(QStringLiteral("delete from invoiceoffer"));
    t.exec(QStringLiteral("delete from invoicetaxes"));
    t.exec(QStringLiteral("update tempitems set remain = total"));
}

// statements is the average per run. applications is counted after the last run.
struct Figures {
    double medianMs = 0;
    double statements = 0;
    int applications = 0;
};

// Only netTotal is timed: the reset before it is outside the timer and outside the statement
// count.
template <typename NetTotal>
Figures measure(TestDatabase& t, int runs, NetTotal netTotal)
{
    QList<double> times;
    qint64 statements = 0;
    for (int i = 0; i < runs; ++i) {
        freshBasket(t);
        const qint64 before = t.db().statementCount();
        QElapsedTimer timer;
        timer.start();
        netTotal();
        times << timer.nsecsElapsed() / 1e6;
        statements += t.db().statementCount() - before;
    }
    std::sort(times.begin(), times.end());
    Figures f;
    // This is the element at runs / 2 of the sorted times: index 2 of 5 and index 25 of 50.
    f.medianMs = times[times.size() / 2];
    f.statements = double(statements) / runs;
    f.applications = t.value(QStringLiteral("select count(*) from invoiceoffer where invoiceid=?"), {kInvoice}).toInt();
    return f;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase t(QStringLiteral("bench_nettotal"));
    if (!t.ok()) {
        std::fprintf(stderr, "no test database: %s\n", qPrintable(t.failure()));
        return 1;
    }
    t.reset();
    seedShop(t);

    const Figures walk = measure(t, 5, [&] {
        PagedWalk w(t.till());
        w.CalculateOffer(kInvoice);
        w.CalculateTaxes(kInvoice);
    });
    // The snapshot is taken right after the walk's last run, because the next measure clears those
    // tables before every run.
    const EngineSnapshot walkRows(t.db(), kInvoice, 17);
    const Figures fast = measure(t, 50, [&] {
        OfferEngine(t.till()).CalculateOffer(kInvoice);
        TaxEngine(t.till()).CalculateTaxes(kInvoice);
    });
    const EngineSnapshot fastRows(t.db(), kInvoice, 17);
    // All four row sets must match for the engines to count as producing the walk's result.
    const bool same = walkRows.offers == fastRows.offers && walkRows.offerItems == fastRows.offerItems
                      && walkRows.basket == fastRows.basket && walkRows.taxes == fastRows.taxes;

    // A second NET TOTAL with nothing new to apply.
    QList<double> again;
    // There is no freshBasket in this loop, so after the first pass each call finds the offers and
    // taxes already applied.
    qint64 againStatements = t.db().statementCount();
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        OfferEngine(t.till()).CalculateOffer(kInvoice);
        TaxEngine(t.till()).CalculateTaxes(kInvoice);
        again << timer.nsecsElapsed() / 1e6;
    }
    // This is the integer average of statements per call over the 50 calls.
    againStatements = (t.db().statementCount() - againStatements) / 50;
    std::sort(again.begin(), again.end());

    // Each NET TOTAL commits its rows: the figures depend on whether the
    // server flushes its log at every commit, so say which kind it was.
    const Rows server = t.db().query(QStringLiteral("select @@innodb_flush_log_at_trx_commit as flush, "
                                                    "@@innodb_doublewrite as doublewrite"));
    // The server counts as durable only if it flushes its log at every commit and has doublewrite
    // on.
    const bool durable = server.first().integer(QStringLiteral("flush")) == 1 &&
                         server.first().integer(QStringLiteral("doublewrite")) != 0;
    std::printf("NET TOTAL, 100 lines over 40 products, 200 offers, 2 taxes per product\n");
    std::printf("  server: %s (innodb_flush_log_at_trx_commit=%lld, doublewrite=%lld)\n",
                durable ? "durable, as the shop's" : "fast test server, not durable",
                server.first().integer(QStringLiteral("flush")), server.first().integer(QStringLiteral("doublewrite")));
    std::printf("  %d applications, %d tax lines; same rows as the paged walk: %s\n", fast.applications,
                int(fastRows.taxes.size()), same ? "yes" : "NO");
    std::printf("  %-22s %10s %12s\n", "", "ms (median)", "statements");
    std::printf("  %-22s %10.2f %12.0f\n", "paged walk", walk.medianMs, walk.statements);
    std::printf("  %-22s %10.2f %12.0f\n", "engines", fast.medianMs, fast.statements);
    // The median of the 50 repeat calls is at index 25.
    std::printf("  %-22s %10.2f %12lld\n", "engines, again", again[again.size() / 2], againStatements);
    // These are ratios of the walk's figures to the engines'.
    std::printf("  %.0fx fewer statements, %.0fx faster\n", walk.statements / fast.statements, walk.medianMs / fast.medianMs);
    // Exits with 2 when the rows differ, so a caller can tell that apart from success (0) and from
    // a missing database (1).
    return same ? 0 : 2;
}
