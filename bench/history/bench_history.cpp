// The history screen's lookups on five years of a busy shop's invoices
// (800 a day), on the real schema: Find, First, Last, Next and one invoice's
// lines, each timed over many runs, with the index the server uses for each
// statement. Not a test: it prints figures. Target: under 10 ms each.

#include "core/formatting.h"
#include "history/invoicelookup.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
QTextStream out(stdout);

// With 5 × 365 = 1,825 days of 800 invoices each, the database holds 1,460,000 invoices before any
// lookup is timed.
constexpr int Days = 5 * 365;
constexpr int PerDay = 800;
constexpr int Runs = 300;

// Runs a statement only for its effect; any result is dropped.
void exec(Database& db, const QString& sql, const QVariantList& params = {})
{
    db.ExecuteSql(sql, params);
}

/// The invoices of `first` .. `first + days - 1`, 800 a day from 8:00, one
/// every 45 seconds; two sale lines each, an offer on every tenth, a tax line
/// on every second and a refund on every fiftieth.
void generate(Database& db, const QDate& start)
{
    QElapsedTimer timer;
    timer.start();
    // The CTE d counts the chunk's days from 0 up to a bound passed as a parameter, because the
    // last chunk may be shorter. The CTE i counts the invoices of a day from 0 to 799, and that
    // bound is written into the text.
    const QString numbers = QStringLiteral(
        "with recursive d(n) as (select 0 union all select n + 1 from d where n < ?), "
        "i(n) as (select 0 union all select n + 1 from i where n < %1) ")
                                .arg(PerDay - 1);
    // 1,825 = 25 × 73, so the loop sends 25 inserts of 73 × 800 = 58,400 invoices each.
    constexpr int Chunk = 73;
    for (int from = 0; from < Days; from += Chunk) {
        // Every chunk is full at the current sizes, but the min keeps the last chunk inside Days
        // if Days changes.
        const int count = std::min(Chunk, Days - from);
        // Invoice n of a day starts at 28800 + 45n seconds: 8:00:00 for n = 0 and 17:59:15 for n =
        // 799. It ends 40 s later. The order by d.n, i.n makes invoice ids rise with date and then
        // time, and main's arithmetic on ids relies on that.
        exec(db,
             QStringLiteral("insert into invoice (date, starttime, endtime, staff, customerid, total, discount, cardcharge, "
                            "nettotal, cash, card, coupon, layaway, cashback, changedue, cancel, refund) ") +
                 numbers +
                 QStringLiteral("select date_add(?, interval d.n day), sec_to_time(28800 + i.n * 45), "
                                "sec_to_time(28800 + i.n * 45 + 40), 'Ann', 0, 5.47, 0, 0, 5.47, 10, 0, 0, 0, 0, 4.53, "
                                "0, 0 from d cross join i order by d.n, i.n"),
             {count - 1, start.addDays(from)});
    }
    // restart() returns the milliseconds so far and starts the timer again, so the second figure
    // covers only the lines, offers, taxes and refunds.
    out << "  invoice rows: " << db.scalar(QStringLiteral("select count(*) from invoice")).toLongLong() << " ("
        << timer.restart() / 1000 << " s)\n";
    out.flush();
    // The cross join with the two-row derived table gives every invoice the same two sale lines:
    // 2,920,000 lines in all.
    exec(db, QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, totalamount, "
                            "date, voidcancel, costprice) select invoice.invoiceid, l.barcode, 'Grocery', l.description, "
                            "l.price, l.units, l.price * l.units, invoice.date, 0, 0.4 from invoice cross join "
                            "(select '5000112' as barcode, 'Cola 330ml' as description, 0.99 as price, 3 as units "
                            "union all select '5000113', 'Crisps', 0.5, 5) l"));
    exec(db, QStringLiteral("insert into invoiceoffer (invoiceid, offerid, description, actualamount, reduction) "
                            "select invoiceid, 1, 'Meal Deal', 3, 0.5 from invoice where invoiceid % 10 = 0"));
    exec(db, QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units) "
                            "select invoiceid, '5000112', 1, 'VAT 20%', 0.5, 3 from invoice where invoiceid % 2 = 0"));
    // The insert has no column list, so the selected values must follow the refund table's column
    // order.
    exec(db, QStringLiteral("insert into refund select invoiceid, 0, 'Grocery', 'Cola 330ml', 1, 'Ann', "
                            "timestamp(date, '18:00:00'), 1, 0.99 from invoice where invoiceid % 50 = 0"));
    // Refreshes the tables' statistics, so the plans printed later reflect the loaded rows.
    exec(db, QStringLiteral("analyze table invoice, sale, invoiceoffer, invoicetaxes, refund"));
    out << "  lines, offers, taxes, refunds (" << timer.elapsed() / 1000 << " s)\n";
    out.flush();
}

struct Timing {
    double median = 0;
    double p95 = 0;
};

Timing time(const std::function<void()>& work)
{
    // The first call is not timed, so preparing the statement does not count towards the figures.
    work(); // prepares the statement
    QList<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        timer.start();
        work();
        ms << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    // With 300 runs, the sorted list gives the median at index 150 and the 95th percentile at
    // index 285.
    return {ms.at(ms.size() / 2), ms.at(ms.size() * 95 / 100)};
}

/// The key (and rows examined) of each table in the statement's plan.
QString plan(Database& db, InvoiceLookup::Statement statement, const QVariantList& params)
{
    QStringList parts;
    // The plan is taken from the lookup's own SQL text and parameters, so it shows the statement
    // that was timed. Each row of the plan becomes one "table: key, type, rows (Extra)" part.
    for (const Row& r : db.query(QStringLiteral("explain ") + InvoiceLookup::sql(statement), params))
        parts << QStringLiteral("%1: key %2, type %3, rows %4%5")
                     .arg(r.text(QStringLiteral("table")), r.isNull(QStringLiteral("key")) ? QStringLiteral("none") : r.text(QStringLiteral("key")),
                          r.text(QStringLiteral("type")), r.text(QStringLiteral("rows")),
                          r.text(QStringLiteral("Extra")).isEmpty() ? QString() : QStringLiteral(" (") + r.text(QStringLiteral("Extra")) + QLatin1Char(')'));
    return parts.join(QStringLiteral("; "));
}

void report(const char* what, const Timing& t, const QStringList& plans)
{
    // arg(..., -22) left-aligns the name in 22 characters. The verdict looks only at the median,
    // not at the 95th percentile.
    out << QStringLiteral("%1 median %2 ms, 95%: %3 ms  %4\n")
               .arg(QLatin1String(what), -22)
               .arg(t.median, 0, 'f', 3)
               .arg(t.p95, 0, 'f', 3)
               .arg(t.median < 10 ? QStringLiteral("(under 10 ms)") : QStringLiteral("(OVER 10 ms)"));
    for (const QString& p : plans)
        out << "    " << p << "\n";
    out.flush();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase t(QStringLiteral("bench_history"));
    if (!t.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(t.failure()));
        return 1;
    }
    Database& db = t.db();
    // A fixed start date gives the same days, and so the same ids, on every run.
    const QDate start(2021, 12, 14);
    out << "Generating " << Days << " days x " << PerDay << " invoices\n";
    out.flush();
    try {
        generate(db, start);

        // A day in the middle of the five years, an invoice in its middle.
        const QDate day = start.addDays(Days / 2);
        InvoiceLookup lookup(db);
        // The day's lowest invoice id. Because ids run in day order, the day's invoices are first
        // to first + 799.
        const qint64 first = lookup.first(day)->integer(QStringLiteral("invoiceid"));
        const qint64 middle = first + PerDay / 2;
        // The day's first invoice with a refund, an offer and a tax line.
        const qint64 refunded = first + 49 - (first + 49) % 50;
        out << "Day " << Fmt::SqlDate(day) << ", invoices " << first << " to " << first + PerDay - 1 << "\n\n";

        // 10:00 is 36000 s and 10:30 is 37800 s, which are the start times of invoices 160 and 200
        // of the day. That makes about 40 invoices, depending on how find treats the two ends.
        const QTime from(10, 0), to(10, 30);
        int found = 0;
        report("Find 10:00-10:30", time([&] { found = int(lookup.find(day, from, to).size()); }),
               {plan(db, InvoiceLookup::Find, {day, from, to})});
        out << "    (" << found << " invoices listed)\n";
        report("First", time([&] { lookup.first(day); }), {plan(db, InvoiceLookup::First, {day})});
        report("Last", time([&] { lookup.last(day); }), {plan(db, InvoiceLookup::Last, {day})});
        report("Next (and Prev)", time([&] { lookup.invoiceOfDay(day, middle + 1); }),
               {plan(db, InvoiceLookup::InvoiceOfDay, {day, middle + 1})});
        // first + PerDay is one past the day's last invoice, so this times a lookup asked for an
        // id outside the day.
        report("Next past the day", time([&] { lookup.invoiceOfDay(day, first + PerDay); }),
               {plan(db, InvoiceLookup::InvoiceOfDay, {day, first + PerDay})});
        int lines = 0;
        // Times the whole lines() call, then prints the plans of the four statement kinds for the
        // same invoice.
        report("One invoice's lines", time([&] { lines = int(lookup.lines(refunded, 0.99).size()); }),
               {plan(db, InvoiceLookup::SaleLines, {refunded}), plan(db, InvoiceLookup::Offers, {refunded}),
                plan(db, InvoiceLookup::Taxes, {refunded}), plan(db, InvoiceLookup::Refunds, {refunded})});
        out << "    (" << lines << " rows for invoice " << refunded << ")\n";
    } catch (const DbError& e) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
