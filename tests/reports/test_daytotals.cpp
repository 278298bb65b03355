/*
 * Fills a test database with generated trading and checks that every dated report gives the same
 * rows and chart bars whether ReportsLogic reads its kept per-day figures or the raw rows. It also
 * checks that a later change to those rows marks its day in daytotalstale, and that a schema
 * upgrade rebuilds the kept tables, triggers and indexes. Before each test function, init resets
 * the database, pins the clock to 18:00 today and builds a fresh ReportsLogic. generate then
 * inserts the rows, and compareAll runs each request through shown twice, once per source. Because
 * generate counts on the reset and nextInvoice set by init, it must run after it.
 */
#include "core/schemaupgrade.h"
#include "reports/daytotals.h"
#include "reports/reportslogic.h"
#include "testdatabase.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>

using Change = std::function<void(TestDatabase&)>;
// Registers the lambda type so QTest can carry a Change in a data column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(Change)

/// The figures kept per past day against the rows themselves: every dated
/// report over generated weeks of trading, taken from the kept figures and
/// straight from the rows, must give the same grid and chart, also after
/// back-dated refunds, late completions and rows changed or deleted later.
class TestDayTotals : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("reports_daytotals")};
    // Rebuilt in init for each test function, so useDayTotals and the report day never carry over
    // between functions.
    std::unique_ptr<ReportsLogic> reports;

    // Three weeks of trading (Monday 7 May to Sunday 27 May 2012), two
    // quiet days, and today (30 May) trading too.
    const QDate first{2012, 5, 7}, last{2012, 5, 27}, today{2012, 5, 30};
    // Hands out ids to invoices and paper rounds. With at most 20 trading days of 5 invoices and
    // one round each, it never passes 120, so it stays clear of openInvoice and of the fixed ids
    // 900 and 9999.
    qint64 nextInvoice = 1;

    // Seconds and minutes default to zero, so at(d, 12) is noon on d.
    static QDateTime at(const QDate& d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

    /// A few invoices a day with every kind of row the reports read: lines
    /// with half pennies, voids and cancels, refunds (negative lines),
    /// invoices cancelled or refunded in full, an open one, taxes of 0.175,
    /// offers, paper rounds, wastage and paid in and out at the day's edges.
    void generate(quint32 seed)
    {
        // A fixed seed gives the same rows on every run, so a failing data row can be replayed.
        QRandomGenerator random(seed);
        const QStringList staff = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")};
        const QStringList categories = {QStringLiteral("Grocery"), QStringLiteral("News"), QStringLiteral("Pay Zone"),
                                        QStringLiteral("Tobacco")};
        // Gives a value from 0 to n - 1.
        const auto pick = [&](int n) { return int(random.bounded(n)); };
        // Whole pence below maxPence as pounds, plus a half penny one time in four. For example, a
        // pick of 437 followed by a 0 gives 4.375.
        const auto money = [&](int maxPence) { return pick(maxPence) / 100.0 + (pick(4) == 0 ? 0.005 : 0.0); };
        // The 21 days from first to last, then today. The 28th and 29th have no rows at all.
        QList<QDate> days;
        for (QDate d = first; d <= last; d = d.addDays(1))
            days << d;
        days << today;
        for (const QDate& d : days) {
            // Two days with no rows, so reports must also give matching output for empty days. The
            // upgrade test counts them out.
            if (d == QDate(2012, 5, 16) || d == QDate(2012, 5, 20))
                continue; // no trading at all
            // Two to five invoices a day.
            const int invoices = 2 + pick(4);
            for (int n = 0; n < invoices; ++n) {
                const qint64 id = nextInvoice++;
                double net = 0;
                const int lines = 1 + pick(3);
                for (int l = 0; l < lines; ++l) {
                    const int units = 1 + pick(3);
                    // A unit price from money times one to three units, so a half penny can become
                    // 1.5p on a line.
                    const double amount = money(900) * units;
                    // Zero seven times in eight; otherwise 1 or 2. Only lines with zero add to the
                    // invoice's net.
                    const int voidcancel = pick(8) == 0 ? 1 + pick(2) : 0;
                    t.exec(QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, "
                                          "totalamount, date, voidcancel, costprice) values (?,'501',?,'x',?,?,?,?,?,?)"),
                           {id, categories.at(pick(categories.size())), amount / units, units, amount, d, voidcancel,
                            money(300)});
                    if (voidcancel == 0)
                        net += amount;
                    // The refund line is a second row on the same invoice and day, with -1 units
                    // and minus the unit price. It is not taken off net.
                    if (voidcancel == 0 && pick(6) == 0) // a unit refunded later
                        t.exec(QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, "
                                              "units, totalamount, date, voidcancel, costprice) "
                                              "values (?,'501','Grocery','x',?,-1,?,?,0,0.4)"),
                               {id, amount / units, -amount / units, d});
                }
                // Zero nine times in ten, otherwise 1 or 2.
                const int cancel = pick(10) == 0 ? 1 + pick(2) : 0;
                const bool open = pick(12) == 0;
                const double refund = pick(5) == 0 ? money(200) : 0.0;
                const double discount = pick(4) == 0 ? money(100) : 0.0;
                const double cardcharge = pick(6) == 0 ? 0.5 : 0.0;
                const double cashback = pick(7) == 0 ? 10.0 : 0.0;
                const bool byCard = pick(3) == 0;
                // For example, a net of 10.00 with 0.50 discount and 0.5 card charge gives 10.00.
                // An open invoice gets 0.
                const double nettotal = open ? 0.0 : net - discount + cardcharge;
                // An open invoice gets a null endtime. Cash invoices pay nettotal + 1 and get 1 in
                // change; card invoices pay nettotal exactly.
                t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, endtime, staff, total, discount, "
                                      "cardcharge, nettotal, cash, card, coupon, layaway, cashback, changedue, cancel, refund) "
                                      "values (?,?,'9:00:00',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {id, d, open ? QVariant(QMetaType(QMetaType::QTime)) : QVariant(QTime(9, 5)),
                        staff.at(pick(staff.size())), net, discount, cardcharge, nettotal, byCard ? 0.0 : nettotal + 1,
                        byCard ? nettotal : 0.0, pick(9) == 0 ? 1.0 : 0.0, pick(9) == 0 ? 2.5 : 0.0, cashback,
                        byCard ? 0.0 : 1.0, cancel, refund});
                // Half the invoices get one tax row. Its total is 0.175 times 1 to 5 over 3 units,
                // and it is flagged refunded one time in four.
                if (pick(2) == 0)
                    t.exec(QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units, refund) "
                                          "values (?,'501',1,?,?,?,?)"),
                           {id, pick(2) ? QStringLiteral("VAT 17.5%") : QStringLiteral("VAT 5%"), 0.175 * (1 + pick(5)), 3,
                            pick(4) == 0 ? 1 : 0});
                // A third of the invoices get an offer, flagged refunded one time in five.
                if (pick(3) == 0)
                    t.exec(QStringLiteral("insert into invoiceoffer (invoiceid, offerid, reduction, refunded) values (?,1,?,?)"),
                           {id, money(150), pick(5) == 0 ? 1 : 0});
            }
            // The round's allocation and its bare invoice row share one id, taken before
            // nextInvoice moves on.
            if (pick(3) == 0) { // the day's paper round, a pseudo-invoice of its own
                t.exec(QStringLiteral("insert into paperallocation (invoiceid, date, total) values (?,?,?)"),
                       {nextInvoice, d, money(3000)});
                t.exec(QStringLiteral("insert into invoice (invoiceid, date, staff) values (?,?,'Ann')"), {nextInvoice, d});
                ++nextInvoice;
            }
            // Wastage lands either at the very first or the very last second of the day, so the
            // day's bounds must include both ends.
            if (pick(2) == 0)
                t.exec(QStringLiteral("insert into wastereturn (type, barcode, quantity, costprice, date) values (?,'501',?,?,?)"),
                       {1 + pick(2), 1 + pick(4), money(200), pick(2) ? at(d, 23, 59, 59) : at(d, 0, 0, 0)});
            // Paid in or out between 07:00 and 20:59, with the status 0 or 1.
            if (pick(2) == 0)
                t.exec(QStringLiteral("insert into paidinout (staff, date, amount, inoutstatus) values ('Ann',?,?,?)"),
                       {at(d, 7 + pick(14), pick(60)), money(5000), pick(2)});
        }
        // A sale left open on the 10th with a line rung up.
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, staff) values (?,?,'17:00:00','Bob')"),
               {openInvoice, QDate(2012, 5, 10)});
        // Its line carries a half-penny fraction, and the invoice has no endtime or totals until a
        // data row completes it.
        t.exec(QStringLiteral("insert into sale (invoiceid, category, units, totalamount, date) values (?,'Grocery',2,3.335,?)"),
               {openInvoice, QDate(2012, 5, 10)});
    }
    // Fixed well above any generated id, so the change lambdas can address this invoice directly.
    static constexpr qint64 openInvoice = 5000;

    // A report kind and the day set on ReportsLogic before running it.
    struct Request {
        ReportsLogic::Kind kind;
        QDate day;
    };
    // Gives 74 requests: daily and daily profit for the 26 days from the 6th to the 31st (so days
    // before, between and after the rows are covered), four weekly days, four monthly days and
    // three annual days.
    QList<Request> requests() const
    {
        using K = ReportsLogic::Kind;
        QList<Request> out;
        for (QDate d = first.addDays(-1); d <= today.addDays(1); d = d.addDays(1))
            out << Request{K::Daily, d} << Request{K::DailyProfit, d};
        // A Monday, the Thursday of that week, a Monday two weeks later, and the Friday of the
        // last week.
        for (const QDate& d : {first, first.addDays(3), first.addDays(14), last.addDays(-2)})
            out << Request{K::Weekly, d} << Request{K::WeeklyProfit, d};
        // The month's first and last days, a mid-month day, and the last day of the month before.
        for (const QDate& d : {QDate(2012, 5, 1), QDate(2012, 4, 30), QDate(2012, 5, 10), QDate(2012, 5, 31)})
            out << Request{K::Monthly, d} << Request{K::MonthlyProfit, d};
        for (const QDate& d : {QDate(2012, 1, 1), QDate(2011, 5, 31), QDate(2012, 5, 20)})
            out << Request{K::Annual, d} << Request{K::AnnualProfit, d};
        return out;
    }
    // Unknown kinds return false, so shown turns them into a failed line rather than empty output.
    bool run(ReportsLogic::Kind kind)
    {
        using K = ReportsLogic::Kind;
        switch (kind) {
        case K::Daily: return reports->GenerateDailyReport();
        case K::Weekly: return reports->GenerateWeeklyReport();
        case K::Monthly: return reports->GenerateMonthlyReport();
        case K::Annual: return reports->GenerateAnnualReport();
        case K::DailyProfit: return reports->DailyReportProfit();
        case K::WeeklyProfit: return reports->WeeklyReportProfit();
        case K::MonthlyProfit: return reports->MonthlyReportProfit();
        case K::AnnualProfit: return reports->AnnualReportProfit();
        default: return false;
        }
    }
    // Flattens one report into strings, so a mismatch in QCOMPARE shows the differing line. A
    // failed run becomes a single line carrying the logged messages.
    QStringList shown(const Request& r, bool kept)
    {
        // The source is set on every call, so the two passes of one request cannot inherit each
        // other's setting.
        reports->useDayTotals = kept;
        reports->setReportDay(r.day);
        if (!run(r.kind))
            return {QStringLiteral("failed: ") + t.messages().all().join(QLatin1Char('\n'))};
        QStringList out;
        for (const ReportLine& l : reports->rows())
            out << l.description + QLatin1Char('|') + l.units + QLatin1Char('|') + l.amount;
        for (const ChartBar& b : reports->chart())
            out << QStringLiteral("bar %1 %2").arg(b.label).arg(b.pence);
        return out;
    }
    /// Every report from the kept figures equals the same report from the rows.
    void compareAll()
    {
        // The warning names the report kind and day before QCOMPARE ends the function, because the
        // list comparison alone does not say which request differed.
        for (const Request& r : requests()) {
            const QStringList kept = shown(r, true);
            const QStringList direct = shown(r, false);
            if (kept != direct)
                qWarning("%s", qPrintable(QStringLiteral("kind %1 from %2").arg(int(r.kind)).arg(r.day.toString(Qt::ISODate))));
            QCOMPARE(kept, direct);
        }
    }
    // Reads the first value of a single-value query as an integer.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return t.value(sql, params).toLongLong(); }
    // Counts only days before today, since today's rows are never kept and its mark can stay.
    qint64 staleDays() { return count(QStringLiteral("select count(*) from daytotalstale where date < ?"), {today}); }

private slots:
    void init()
    {
        // Skips the test when no database is available for t.
        REQUIRE_DB(t);
        t.reset();
        t.exec(QStringLiteral("delete from daytotalstale")); // emptying the tables marked their days
        // Pins the till's clock to 18:00 on the 30th, so every generated day but today is a past
        // day.
        t.clock().set(at(today, 18));
        reports = std::make_unique<ReportsLogic>(t.till());
        // Reset with the database, so each test function's ids start again at 1.
        nextInvoice = 1;
    }

    // Each row gives a seed, the day the change must mark (an invalid date skips that check), and
    // a change made after the first full comparison.
    void keptFiguresEqualTheRows_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QDate>("changed");
        QTest::addColumn<Change>("change");
        const QDate d10(2012, 5, 10), d22(2012, 5, 22);
        QTest::newRow("nothing changed") << 1u << QDate() << Change([](TestDatabase&) {});
        // Takes the lowest-id, uncancelled, paid invoice of the 10th and refunds a 1.25 line dated
        // the 10th. It also flags that invoice's tax and offer rows, so every table a refund
        // touches changes.
        QTest::newRow("refund today of a unit sold on the 10th") << 2u << d10 << Change([d10](TestDatabase& db) {
            const QVariant id = db.value(QStringLiteral("select min(invoiceid) from invoice where date = ? and cancel = 0 "
                                                       "and nettotal > 0"), {d10});
            db.exec(QStringLiteral("insert into sale (invoiceid, category, units, totalamount, date) values (?,'News',-1,-1.25,?)"),
                   {id, d10});
            db.exec(QStringLiteral("update invoice set refund = refund + 1.25 where invoiceid = ?"), {id});
            db.exec(QStringLiteral("update invoicetaxes set refund = 1 where invoiceid = ?"), {id});
            db.exec(QStringLiteral("update invoiceoffer set refunded = 1 where invoiceid = ?"), {id});
        });
        QTest::newRow("an invoice of the 22nd refunded in full") << 3u << d22 << Change([d22](TestDatabase& db) {
            // Only one invoice of the 22nd gets cancel = 2.
            db.exec(QStringLiteral("update invoice set cancel = 2 where date = ? and cancel = 0 and nettotal > 0 limit 1"), {d22});
        });
        QTest::newRow("a sale left open on the 10th completed today") << 4u << d10 << Change([d10](TestDatabase& db) {
            // Completes openInvoice: the line of 3.335 less the 0.5 offer gives the 2.835 total,
            // and 5 in cash leaves 2.165 change.
            db.exec(QStringLiteral("insert into invoicetaxes (invoiceid, taxname, total, units) values (?,'VAT 17.5%',0.175,2)"),
                   {openInvoice});
            db.exec(QStringLiteral("insert into sale (invoiceid, category, units, totalamount, date) values (?,'Offer',0,-0.5,?)"),
                   {openInvoice, d10});
            // Completion writes the totals on the invoice, which keeps its day.
            db.exec(QStringLiteral("update invoice set endtime = '9:00:00', nettotal = 2.835, total = 2.835, cash = 5, "
                                  "changedue = 2.165 where invoiceid = ?"),
                   {openInvoice});
        });
        // Voids one line of the 22nd that was counted until now.
        QTest::newRow("a line voided after the fact") << 5u << d22 << Change([d22](TestDatabase& db) {
            db.exec(QStringLiteral("update sale set voidcancel = 1 where date = ? and voidcancel = 0 limit 1"), {d22});
        });
        QTest::newRow("a line deleted") << 6u << d10 << Change([d10](TestDatabase& db) {
            // A deletion must also mark the removed row's day.
            db.exec(QStringLiteral("delete from sale where date = ? limit 1"), {d10});
        });
        // Both the 10th and the 22nd change. Only the mark on the 10th is checked; the second
        // comparison covers the 22nd.
        QTest::newRow("an invoice and its lines moved from the 10th to the 22nd") << 7u << d10 << Change([d10, d22](TestDatabase& db) {
            const QVariant id = db.value(QStringLiteral("select min(invoiceid) from invoice where date = ?"), {d10});
            db.exec(QStringLiteral("update invoice set date = ? where invoiceid = ?"), {d22, id});
            db.exec(QStringLiteral("update sale set date = ? where invoiceid = ?"), {d22, id});
        });
        QTest::newRow("wastage at 23:59:59 added, a paid out deleted") << 8u << d22 << Change([d22](TestDatabase& db) {
            // The last second of the 22nd must still count as the 22nd.
            db.exec(QStringLiteral("insert into wastereturn (type, quantity, costprice, date) values (1, 4, 0.5, ?)"),
                   {at(d22, 23, 59, 59)});
            db.exec(QStringLiteral("insert into paidinout (staff, date, amount, inoutstatus) values ('Ann', ?, 20, 1)"),
                   {at(d22, 12)});
            // Deletes one paid in or out from before the 22nd, so a further earlier day may be
            // marked too.
            db.exec(QStringLiteral("delete from paidinout where date < ? limit 1"), {at(d22, 0)});
        });
        QTest::newRow("a paper round changed, a tax line and an offer removed") << 9u << d10 << Change([d10](TestDatabase& db) {
            // One row per day: the day's row grows when the day already has one.
            db.exec(QStringLiteral("insert into paperallocation (invoiceid, date, total) values (9999, ?, 12.34) "
                                   "on duplicate key update total = total + 12.34"),
                    {d10});
            // Touches every paper round on every day, marking all those days at once.
            db.exec(QStringLiteral("update paperallocation set total = total + 0.005"));
            // Removes the tax and offer rows of every invoice dated the 10th.
            db.exec(QStringLiteral("delete from invoicetaxes where invoiceid in (select invoiceid from invoice where date = ?)"), {d10});
            db.exec(QStringLiteral("delete from invoiceoffer where invoiceid in (select invoiceid from invoice where date = ?)"), {d10});
        });
    }
    void keptFiguresEqualTheRows()
    {
        QFETCH(quint32, seed);
        QFETCH(QDate, changed);
        QFETCH(Change, change);
        generate(seed);
        // The triggers mark each day the generated rows touch.
        QVERIFY(staleDays() > 0); // the rows marked their days

        compareAll();
        // Running the reports works out every marked past day.
        QCOMPARE(staleDays(), qint64(0));
        // The past days were worked out and kept; today was not.
        QVERIFY(count(QStringLiteral("select count(distinct date) from daytotalsale")) >= 15);
        // No kept invoice figures may exist for today or later.
        QCOMPARE(count(QStringLiteral("select count(*) from daytotalinvoice where date >= ?"), {today}), qint64(0));

        change(t);
        if (changed.isValid())
            QVERIFY(count(QStringLiteral("select count(*) from daytotalstale where date = ?"), {changed}) == 1);
        compareAll();
        QCOMPARE(staleDays(), qint64(0));
        // Both comparisons must have run without logging an error.
        QVERIFY(t.messages().errors().isEmpty());
    }

    // A past day is read from the kept figures, today from the rows.
    void pastDaysComeFromTheKeptFigures()
    {
        // Uses a seed that no data row uses.
        generate(11);
        const QDate past(2012, 5, 21);
        reports->setReportDay(past);
        QVERIFY(reports->GenerateDailyReport());
        const QList<ReportLine> before = reports->rows();
        // Altering the kept row directly marks nothing, so a daily report that changes must be
        // reading the kept row.
        t.exec(QStringLiteral("update daytotalinvoice set net = net + 1000000 where date = ?"), {past});
        QVERIFY(reports->GenerateDailyReport());
        QVERIFY(reports->rows() != before); // one pound more, from the kept row
        // Reading the rows ignores the altered kept figure and gives the first output again.
        reports->useDayTotals = false;
        QVERIFY(reports->GenerateDailyReport());
        QCOMPARE(reports->rows(), before);

        // Today's rows are never kept: a sale just made shows at once.
        reports->useDayTotals = true;
        reports->setReportDay(today);
        QVERIFY(reports->GenerateDailyReport());
        const QList<ReportLine> todayBefore = reports->rows();
        // The id 900 lies above every generated id.
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, staff, nettotal, cash, endtime) values (900, ?, 'Ann', 5, 5, '18:00:00')"),
               {today});
        QVERIFY(reports->GenerateDailyReport());
        QVERIFY(reports->rows() != todayBefore);
        // Even after reports ran with kept figures on, no figures are kept for today.
        QCOMPARE(count(QStringLiteral("select count(*) from daytotalinvoice where date = ?"), {today}), qint64(0));
    }

    // A shop's database at the previous version gets the tables and triggers
    // the creation script makes, and its days are worked out on first use.
    void upgradeAddsTheTablesAndMarksEveryDay()
    {
        generate(21);
        // One line per trigger in this schema, sorted by name, so the script's triggers and the
        // upgrade's can be compared as one string.
        const QString triggers = QStringLiteral(
            "select group_concat(concat_ws('|', trigger_name, event_manipulation, event_object_table, action_timing, "
            "action_statement) order by trigger_name separator '\\n') from information_schema.triggers "
            "where trigger_schema = database()");
        // Every column of the daytotal tables with type, nullability, default and key, in table
        // and position order.
        const QString columns = QStringLiteral(
            "select group_concat(concat_ws('|', table_name, column_name, ordinal_position, column_type, is_nullable, "
            "coalesce(column_default, '-'), column_key) order by table_name, ordinal_position separator '\\n') "
            "from information_schema.columns where table_schema = database() and table_name like 'daytotal%'");
        // Index columns of the daytotal tables and zreport, in order.
        const QString indexes = QStringLiteral(
            "select group_concat(concat_ws('|', table_name, index_name, seq_in_index, column_name) "
            "order by table_name, index_name, seq_in_index separator '\\n') from information_schema.statistics "
            "where table_schema = database() and (table_name like 'daytotal%' or table_name = 'zreport')");
        const QString fromScript = t.value(triggers).toString();
        const QString indexesFromScript = t.value(indexes).toString();
        // The zreport index is part of what the upgrade must rebuild.
        QVERIFY(indexesFromScript.contains(QStringLiteral("zreport|ix_zreport_invoice|1|invoiceid")));
        const QString tablesFromScript = t.value(columns).toString();
        // 21 triggers: seven tables times the ai, au and ad triggers dropped below.
        QCOMPARE(fromScript.count(QLatin1Char('\n')) + 1, 21);

        // Drops everything the kept figures add, so the schema looks like version 2.
        for (const char* table : {"invoice", "sale", "paperallocation", "wastereturn", "paidinout", "invoicetaxes", "invoiceoffer"})
            for (const char* event : {"ai", "au", "ad"})
                t.exec(QStringLiteral("drop trigger daytotals_%1_%2").arg(QLatin1String(table), QLatin1String(event)));
        t.exec(QStringLiteral("drop table daytotalstale, daytotalinvoice, daytotalsale, daytotaltax, daytotalother"));
        t.exec(QStringLiteral("drop index ix_zreport_invoice on zreport"));
        t.exec(QStringLiteral("update schemaversion set version = 2"));
        QCOMPARE(SchemaUpgrade::version(t.db()), 2);

        // Must report an upgrade from 2 to the current version and rebuild triggers, columns and
        // indexes exactly as the creation script makes them.
        const SchemaUpgrade::Result r = SchemaUpgrade::upgrade(t.db());
        QCOMPARE(r.from, 2);
        QCOMPARE(r.to, SchemaUpgrade::currentVersion());
        QCOMPARE(t.value(triggers).toString(), fromScript);
        QCOMPARE(t.value(columns).toString(), tablesFromScript);
        QCOMPARE(t.value(indexes).toString(), indexesFromScript);
        // Every day with rows (today included) is marked, none other.
        QCOMPARE(count(QStringLiteral("select count(*) from daytotalstale")), qint64(first.daysTo(last) + 1 - 2 + 1));
        compareAll();
        QCOMPARE(staleDays(), qint64(0));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestDayTotals)
#include "test_daytotals.moc"
