// The takings and profit reports on five years of a busy shop (1,000
// invoices a day, three lines each: about 5.5 million sale lines), with
// taxes, offers, voids, cancels, back-dated refunds, wastage, paid in and
// out, paper rounds and a Z every evening. Prints each report's time warm
// (median of many runs) and cold (first run after the server restarts), the
// one-off cost of working out every past day, and the plan of every
// statement a report sends. Not a test: it prints figures.
//
// Targets (warm): day <= 50 ms, month <= 200 ms, year <= 1 s, X/Z over a
// day <= 50 ms; no ALL or index access to sale or invoice.

#include "core/formatting.h"
#include "reports/daytotals.h"
#include "reports/reportslogic.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// A single stdout stream shared by every function in this file.
QTextStream out(stdout);

// These are not const because main can override them from the environment. The defaults are 1,825
// days of 1,000 invoices.
int Days = 5 * 365;
int PerDay = 1000;
constexpr int Runs = 20;

void exec(Database& db, const QString& sql, const QVariantList& params = {})
{
    db.ExecuteSql(sql, params);
}

// Flushes after every line, so progress shows during the long generation.
void say(const QString& s)
{
    out << s << "\n";
    out.flush();
}

/// Five years up to `today` (today trading too).
void generate(Database& db, const QDate& start)
{
    QElapsedTimer timer;
    timer.start();
    // Raises the server's limit on recursion so that the recursive CTEs below can run to their
    // bounds. The item list, for example, counts to 19,999.
    exec(db, QStringLiteral("set max_recursive_iterations = 100000"));
    // This creates 20,000 items with barcodes 5000000 to 5019999 and 25 departments. Prices run
    // from 0.49 to 10.24 and costs from 0.2 to 4.1, in 40 steps.
    exec(db, QStringLiteral("insert into item (description, category, barcode, unitprice, costprice) "
                            "with recursive n(n) as (select 0 union all select n + 1 from n where n < 19999) "
                            "select concat('Product ', n), concat('Dept ', n % 25 + 1), 5000000 + n, "
                            "0.49 + (n % 40) * 0.25, 0.2 + (n % 40) * 0.1 from n"));
    // t gives invoice n of a day a total from 1.99 to 20.12 in 50 steps. It adds a 0.5 discount on
    // every 20th invoice and a 0.5 card charge on every 30th.
    const QString numbers = QStringLiteral(
        "with recursive d(n) as (select 0 union all select n + 1 from d where n < ?), "
        "i(n) as (select 0 union all select n + 1 from i where n < %1), "
        "t as (select n, 1.99 + (n % 50) * 0.37 as total, if(n % 20 = 0, 0.5, 0) as discount, "
        "if(n % 30 = 0, 0.5, 0) as cardcharge from i) ")
                                .arg(PerDay - 1);
    // Days are inserted 73 at a time, with the day bound passed as a parameter so the last chunk
    // can be shorter.
    constexpr int Chunk = 73;
    for (int from = 0; from < Days; from += Chunk) {
        const int count = std::min(Chunk, Days - from);
        // Every 100th invoice cancelled, every 250th refunded in full, a
        // card payment every third, cash back every 25th, a discount every
        // 20th, a card charge every 30th.
        exec(db,
             QStringLiteral("insert into invoice (date, starttime, endtime, staff, customerid, total, discount, cardcharge, "
                            "nettotal, cash, card, coupon, layaway, cashback, changedue, cancel, refund) ") +
                 numbers +
                 QStringLiteral("select date_add(?, interval d.n day), sec_to_time(28800 + i.n * 43), "
                                "sec_to_time(28800 + i.n * 43 + 40), elt(1 + i.n % 4, 'Ann', 'Bob', 'Cy', 'Dee'), 0, "
                                "i.total, i.discount, i.cardcharge, i.total - i.discount + i.cardcharge, "
                                "if(i.n % 3 = 0, 0, 20), if(i.n % 3 = 0, i.total - i.discount + i.cardcharge, 0), 0, 0, "
                                "if(i.n % 25 = 0, 10, 0), if(i.n % 3 = 0, 0, 20 - i.total + i.discount - i.cardcharge), "
                                "if(i.n % 100 = 7, 1, if(i.n % 250 = 11, 2, 0)), 0 "
                                "from d cross join t i order by d.n, i.n"),
             {count - 1, start.addDays(from)});
    }
    say(QStringLiteral("  invoices: %1 (%2 s)")
            .arg(db.scalar(QStringLiteral("select count(*) from invoice")).toLongLong())
            .arg(timer.restart() / 1000));
    // Lines are added per range of dates, using the same chunks, and BETWEEN includes the chunk's
    // first and last day. Each invoice gets three lines, k = 0 to 2. Each line's item number is
    // (id × 7 + k × 13) mod 20000, and that expression is put in for every %1. Units run from 1 to
    // 3. Lines of a cancelled invoice get voidcancel 2, and otherwise every 40th line gets 1.
    for (int from = 0; from < Days; from += Chunk) {
        // Three lines an invoice; every 40th line voided, the lines of a
        // cancelled invoice cancelled.
        exec(db,
             QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, totalamount, "
                            "date, voidcancel, costprice) select v.invoiceid, 5000000 + %1, concat('Dept ', %1 % 25 + 1), "
                            "'Product', 0.49 + (%1 % 40) * 0.25, 1 + (v.invoiceid + l.k) % 3, "
                            "(0.49 + (%1 % 40) * 0.25) * (1 + (v.invoiceid + l.k) % 3), v.date, "
                            "if(v.cancel = 1, 2, if((v.invoiceid * 3 + l.k) % 40 = 0, 1, 0)), 0.2 + (%1 % 40) * 0.1 "
                            "from invoice v cross join (select 0 as k union all select 1 union all select 2) l "
                            "where v.date between ? and ?")
                 .arg(QStringLiteral("((v.invoiceid * 7 + l.k * 13) % 20000)")),
             {start.addDays(from), start.addDays(std::min(from + Chunk, Days) - 1)});
    }
    // The count should be three lines per invoice before any refund lines are added.
    say(QStringLiteral("  sale lines: %1 (%2 s)")
            .arg(db.scalar(QStringLiteral("select count(*) from sale")).toLongLong())
            .arg(timer.restart() / 1000));
    // Every even invoice id gets one tax row, with a total of 0.175, 0.35, 0.525 or 0.7 depending
    // on the id mod 4.
    exec(db, QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units) "
                            "select invoiceid, '5000001', 1, 'VAT 17.5%', 0.175 * (1 + invoiceid % 4), 3 from invoice "
                            "where invoiceid % 2 = 0"));
    exec(db, QStringLiteral("insert into invoiceoffer (invoiceid, offerid, description, actualamount, reduction) "
                            "select invoiceid, 1, 'Meal Deal', 3, 0.5 from invoice where invoiceid % 10 = 0"));
    // Refunds made later of one unit of every 50th invoice: negative lines
    // on the sale's day and the amount on the invoice.
    exec(db, QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, totalamount, "
                            "date, voidcancel, costprice) select invoiceid, barcode, category, description, unitprice, -1, "
                            "-unitprice, date, 0, costprice from sale where invoiceid % 50 = 0 and saleid % 3 = 0 "
                            "and voidcancel = 0"));
    // Every line generated above has a positive amount, so the negative lines are exactly the
    // refunds. Each invoice's refund is set to minus their sum, which is a positive figure.
    exec(db, QStringLiteral("update invoice v join (select invoiceid, -sum(totalamount) as r from sale where totalamount < 0 "
                            "group by invoiceid) s on s.invoiceid = v.invoiceid set v.refund = s.r"));
    // The CTE counts the days from 0 to Days - 1, with the bound written into the text. This way a
    // single insert covers every day.
    const QString days = QStringLiteral("with recursive d(n) as (select 0 union all select n + 1 from d where n < %1) ")
                             .arg(Days - 1);
    // Five wastage rows a day, with the type alternating between 1 and 2 and quantities from 1 to
    // 5. They are stamped at 30000 + 6000k seconds: 8:20, 10:00, 11:40, 13:20 and 15:00.
    exec(db, QStringLiteral("insert into wastereturn (type, barcode, quantity, costprice, date) ") + days +
                 QStringLiteral("select 1 + k.k % 2, '5000002', 1 + k.k, 0.35, timestamp(date_add(?, interval d.n day), "
                                "sec_to_time(30000 + k.k * 6000)) from d cross join (select 0 as k union all select 1 "
                                "union all select 2 union all select 3 union all select 4) k"),
         {start});
    // Two rows a day: 12.5 at 10:00 with status 0, and 32.5 at 11:00 with status 1.
    exec(db, QStringLiteral("insert into paidinout (staff, date, amount, description, inoutstatus) ") + days +
                 QStringLiteral("select 'Ann', timestamp(date_add(?, interval d.n day), sec_to_time(36000 + k.k * 3600)), "
                                "12.5 + k.k * 20, 'float', k.k from d cross join (select 0 as k union all select 1) k"),
         {start});
    // One paper-round row per date, tied to that date's highest invoice id.
    exec(db, QStringLiteral("insert into paperallocation (invoiceid, date, total) select max(invoiceid), date, 48.75 "
                            "from invoice group by date"));
    // A Z every evening but today's.
    exec(db, QStringLiteral("insert into zreport (invoiceid, date) select max(invoiceid), timestamp(date, '23:00:00') "
                            "from invoice where date < ? group by date"),
         {start.addDays(Days - 1)});
    // Statistics are refreshed so that the plans reflect the loaded data.
    exec(db, QStringLiteral("analyze table invoice, sale, invoiceoffer, invoicetaxes, wastereturn, paidinout, "
                            "paperallocation, zreport"));
    say(QStringLiteral("  taxes, offers, refunds, wastage, paid in/out, paper rounds, Z markers (%1 s)").arg(timer.elapsed() / 1000));
}

struct Timing {
    double median = 0;
    double p95 = 0;
};

// Unlike the history bench, there is no untimed first call here: main runs each case once before
// timing it. With 20 runs, the median is at index 10 and the 95th percentile at index 19.
Timing time(const std::function<void()>& work, int runs = Runs)
{
    QList<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        ms << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms.at(ms.size() / 2), ms.at(ms.size() * 95 / 100)};
}

// A single timed call in milliseconds, used where one run is the figure: first use, straight from
// the rows, and cold.
double once(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The report to run, the day it is run for, and the median time it must not exceed.
struct Case {
    const char* name;
    ReportsLogic::Kind kind;
    QDate day;
    double targetMs;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The driver says so for every statement the restarted server forgot.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(nullptr);
    // Passing nullptr first restores the default handler and returns the previous one. That
    // handler is kept in a static so the captureless lambda can still forward to it. Only messages
    // starting with QMYSQLResult::cleanup are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("QMYSQLResult::cleanup")))
            qtHandler(type, context, text);
    });
    // qEnvironmentVariableIntValue gives 0 when the value is not a number.
    if (qEnvironmentVariableIsSet("TILLORA_BENCH_DAYS"))
        Days = qEnvironmentVariableIntValue("TILLORA_BENCH_DAYS");
    if (qEnvironmentVariableIsSet("TILLORA_BENCH_PER_DAY"))
        PerDay = qEnvironmentVariableIntValue("TILLORA_BENCH_PER_DAY");
    TestDatabase t(QStringLiteral("bench_reports"));
    if (!t.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(t.failure()));
        return 1;
    }
    Database& db = t.db();
    const QDate today(2026, 12, 12);
    // start is Days - 1 days before today, so the generated range ends on today.
    const QDate start = today.addDays(-(Days - 1));
    // Shifting right by 20 turns bytes into megabytes.
    say(QStringLiteral("Generating %1 days x %2 invoices (%3 to %4); buffer pool %5 MB")
            .arg(Days)
            .arg(PerDay)
            .arg(Fmt::SqlDate(start), Fmt::SqlDate(today))
            .arg(db.scalar(QStringLiteral("select @@innodb_buffer_pool_size")).toLongLong() >> 20));
    try {
        generate(db, start);
        say(QStringLiteral("  data and indexes: %1 MB")
                .arg(db.scalar(QStringLiteral("select sum(data_length + index_length) >> 20 from information_schema.tables "
                                              "where table_schema = database()"))
                         .toLongLong()));
        // The till's clock is set to 22:00 on the fixed today. This is the same instant as zTime
        // below.
        t.clock().set(QDateTime(today, QTime(22, 0)));
        ReportsLogic reports(t.till());

        // Every past day was marked by the rows written; the first dated
        // report over them works them out.
        say(QStringLiteral("\nFirst use (every past day marked stale):"));
        // This is the same start as the "year (to today)" case, so this first annual report works
        // out the 365 days it covers.
        reports.setReportDay(today.addYears(-1).addDays(1));
        say(QStringLiteral("  annual report, working out 365 days: %1 ms").arg(once([&] { reports.GenerateAnnualReport(); }), 0, 'f', 0));
        DayTotals totals(db);
        int worked = 0;
        // refresh returns how many days it worked out, and that number is printed as the remaining
        // days. all is in milliseconds and is printed in seconds.
        const double all = once([&] { worked = totals.refresh(start, today.addDays(-1)); });
        say(QStringLiteral("  working out the other %1 days: %2 s").arg(worked).arg(all / 1000, 0, 'f', 1));

        const QList<Case> cases = {
            {"day (past)", ReportsLogic::Daily, today.addDays(-40), 50},
            {"day (today, live)", ReportsLogic::Daily, today, 50},
            {"week", ReportsLogic::Weekly, today.addDays(-6), 200},
            {"month (to today)", ReportsLogic::Monthly, today.addMonths(-1).addDays(1), 200},
            {"month (past)", ReportsLogic::Monthly, today.addMonths(-6), 200},
            {"year (to today)", ReportsLogic::Annual, today.addYears(-1).addDays(1), 1000},
            {"year (past)", ReportsLogic::Annual, today.addYears(-3), 1000},
            {"profit day", ReportsLogic::DailyProfit, today.addDays(-40), 50},
            {"profit month", ReportsLogic::MonthlyProfit, today.addMonths(-1).addDays(1), 200},
            {"profit year", ReportsLogic::AnnualProfit, today.addYears(-1).addDays(1), 1000},
            {"X (today)", ReportsLogic::XReport, today, 50},
            {"Z (today)", ReportsLogic::ZReport, today, 50},
            {"X profit", ReportsLogic::XProfit, today, 50},
        };
        // Each Z run writes a zreport row stamped with this instant. Deleting that row lets the
        // next run take the Z over the same day again.
        const QDateTime zTime(today, QTime(22, 0));
        // Every kind not named in the switch leaves ok false, so it ends in the DbError below.
        // That error carries every message the till has collected.
        const auto run = [&](const Case& c) {
            reports.setReportDay(c.day);
            bool ok = false;
            switch (c.kind) {
            case ReportsLogic::Daily: ok = reports.GenerateDailyReport(); break;
            case ReportsLogic::Weekly: ok = reports.GenerateWeeklyReport(); break;
            case ReportsLogic::Monthly: ok = reports.GenerateMonthlyReport(); break;
            case ReportsLogic::Annual: ok = reports.GenerateAnnualReport(); break;
            case ReportsLogic::DailyProfit: ok = reports.DailyReportProfit(); break;
            case ReportsLogic::MonthlyProfit: ok = reports.MonthlyReportProfit(); break;
            case ReportsLogic::AnnualProfit: ok = reports.AnnualReportProfit(); break;
            case ReportsLogic::XReport: ok = reports.GenerateXReport(); break;
            case ReportsLogic::XProfit: ok = reports.XReportProfit(); break;
            case ReportsLogic::ZReport:
                ok = reports.GenerateZReport();
                // Taken again each run over the same day.
                exec(db, QStringLiteral("delete from zreport where date = ?"), {zTime});
                break;
            default: break;
            }
            if (!ok)
                throw DbError(QStringLiteral("Report"), t.messages().all().join(QLatin1Char('\n')));
        };

        say(QStringLiteral("\nWarm (median and 95th percentile of %1 runs; server time and the program's):").arg(Runs));
        for (const Case& c : cases) {
            // An untimed run first, so the 20 timed runs all see a warm cache and prepared
            // statements.
            run(c);
            const Timing tm = time([&] { run(c); });
            // The name is left-aligned in 20 characters and the times are 8 wide with 2 decimals.
            // "(met)" means the median is at most the target.
            say(QStringLiteral("  %1 %2 ms, 95%: %3 ms  target %4 ms %5")
                    .arg(QLatin1String(c.name), -20)
                    .arg(tm.median, 8, 'f', 2)
                    .arg(tm.p95, 8, 'f', 2)
                    .arg(c.targetMs)
                    .arg(tm.median <= c.targetMs ? QStringLiteral("(met)") : QStringLiteral("(MISSED)")));
        }

        // Each report's statements and their plans.
        say(QStringLiteral("\nPlans: each table a report's statements read, with its access, key and rows:"));
        int bad = 0;
        for (const Case& c : cases) {
            QList<std::pair<QString, QVariantList>> sent;
            // Only statements starting with "select" are recorded, with their parameters. The hook
            // is cleared right after the run, because the lambda refers to sent, which ends with
            // this loop pass.
            db.onStatement = [&](const QString& sql, const QVariantList& params) {
                if (sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                    sent.append({sql, params});
            };
            run(c);
            db.onStatement = nullptr;
            QStringList parts;
            for (const auto& [sql, params] : sent) {
                // Each recorded statement is explained with its own parameters, so the plan
                // matches what the report sent.
                for (const Row& r : db.query(QStringLiteral("explain ") + sql, params)) {
                    const QString table = r.text(QStringLiteral("table"));
                    if (table.isEmpty() || table.startsWith(QLatin1Char('<')))
                        continue; // derived tables, impossible ranges, no table
                    const QString type = r.text(QStringLiteral("type"));
                    // Each part reads "table type key rows", with "-" when no key is used.
                    // Duplicates from repeated statements are dropped.
                    const QString part = QStringLiteral("%1 %2 %3 %4")
                                             .arg(table, type,
                                                  r.isNull(QStringLiteral("key")) ? QStringLiteral("-") : r.text(QStringLiteral("key")),
                                                  r.text(QStringLiteral("rows")));
                    if (!parts.contains(part))
                        parts << part;
                    // explain names a table by its alias, so a table shown as "i" is checked with
                    // invoice and sale.
                    const bool base = table == QLatin1String("invoice") || table == QLatin1String("sale") ||
                                      table == QLatin1String("i");
                    // In a plan, type ALL is a full table scan and index is a full index scan.
                    // Either one is counted as reading all of the table.
                    if (base && (type == QLatin1String("ALL") || type == QLatin1String("index"))) {
                        ++bad;
                        say(QStringLiteral("    READS ALL: %1").arg(sql));
                    }
                }
            }
            say(QStringLiteral("  %1 %2 statements: %3").arg(QLatin1String(c.name), -20).arg(sent.size()).arg(parts.join(QStringLiteral("; "))));
        }
        say(bad == 0 ? QStringLiteral("No ALL or index access to sale or invoice.")
                     : QStringLiteral("%1 plan rows read all of sale or invoice.").arg(bad));

        // The same reports straight from the rows, once, as a check and for
        // comparison.
        say(QStringLiteral("\nStraight from the rows (no kept figures), one run each:"));
        for (const Case& c : cases) {
            // Only the dated reports are compared against the rows: X, Z and X profit are skipped.
            if (c.kind == ReportsLogic::XReport || c.kind == ReportsLogic::ZReport || c.kind == ReportsLogic::XProfit)
                continue;
            // The first run uses the kept day totals and keeps its rows. The second, timed run
            // reads the raw rows. The flag is set back afterwards, so the cold runs use kept
            // figures again.
            run(c);
            const QList<ReportLine> kept = reports.rows();
            reports.useDayTotals = false;
            const double ms = once([&] { run(c); });
            const bool same = reports.rows() == kept;
            reports.useDayTotals = true;
            say(QStringLiteral("  %1 %2 ms  %3").arg(QLatin1String(c.name), -20).arg(ms, 9, 'f', 1).arg(same ? QStringLiteral("same rows") : QStringLiteral("ROWS DIFFER")));
        }

        const QString restart = qEnvironmentVariable("TILLORA_BENCH_RESTART");
        if (!restart.isEmpty()) {
            say(QStringLiteral("\nCold (first run after the server restarted, empty buffer pool):"));
            for (const Case& c : cases) {
                // The command from TILLORA_BENCH_RESTART runs through bash before every case. A
                // non-zero exit stops the bench with a DbError.
                if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), restart}) != 0)
                    throw DbError(QStringLiteral("Restart"), QStringLiteral("the server did not restart"));
                // This first query after the restart reconnects and is not timed, so the figure
                // covers only the report.
                db.scalar(QStringLiteral("select 1")); // reconnects: not part of the figure
                const double ms = once([&] { run(c); });
                say(QStringLiteral("  %1 %2 ms").arg(QLatin1String(c.name), -20).arg(ms, 9, 'f', 1));
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
