/*
 * Builds the reports screen's takings and profit reports, records Z reports, and supplies the
 * chart bars, heading lines and document that the output code reads. Each public report method
 * sets ReportKind and the title, then clears the rows and chart. It fixes m_scope, either as a day
 * range starting from m_day or as the span since the last Z marker through zScope, and then fills
 * m_rows from takings or profit. takings and profit read per-day rows from DayTotals as derived
 * tables and sum them again per staff member, category, tax or kind, rounding each printed figure
 * to pence once. Any DbError is shown to the user and the method returns false.
 */
#include "reports/reportslogic.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "reports/daytotals.h"

#include <QMap>

using namespace ReportMoney;

namespace {

/// A count and an exact sum in millionths; `null` when no value was summed.
struct Figure {
    qint64 count = 0;
    qint64 micro = 0;
    // Stays true until a row with a non-null sum is added, which lets a report tell "no rows"
    // apart from a zero total; counts are still added from rows whose sum is null.
    bool null = true;

    void add(const Row& r, const QString& countColumn, const QString& sumColumn)
    {
        count += r.integer(countColumn);
        if (!r.isNull(sumColumn)) {
            micro += r.integer(sumColumn);
            null = false;
        }
    }
    // The exact sum is rounded only here, once, rather than row by row.
    qint64 pence() const { return ReportMoney::pence(micro); }
};

ReportLine line(const QString& description, const QString& units, const QString& amount)
{
    return {description, units, amount};
}
ReportLine emptyLine()
{
    return {};
}
// The count is shown as a plain number and the sum as pence through cell, which adds two trailing
// blanks.
ReportLine countAndSum(const QString& description, const Figure& f)
{
    return line(description, QString::number(f.count), cell(f.pence()));
}

// The server builds the lock name from the current database name, so every till on one database
// shares the lock while other databases on the same server do not.
const QString ZLock = QStringLiteral("concat('tillora.zreport.', database())");

} // namespace

// m_day starts as the till clock's date; every dated report is measured from it.
ReportsLogic::ReportsLogic(TillContext& till)
    : m_till(till), m_db(till.db), m_totals(till.db), m_day(till.clock.now().date())
{
}

QString ReportsLogic::ReportDate() const
{
    return Fmt::SqlDate(m_day);
}

QString ReportsLogic::caption(const QDate& d)
{
    // Day, month and year are printed without leading zeros, so the fifth of March shows as 5/3/
    // followed by the year.
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QDate ReportsLogic::periodEnd(const QDate& start, Period period)
{
    switch (period) {
    case Period::Week:
        // A week is seven days, with both ends inclusive.
        return start.addDays(6);
    case Period::Month:
        // QDate clamps to the shorter month: 31 January gives 28 February.
        return start.addMonths(1).addDays(-1);
    case Period::Year:
        // A year runs up to the day before the same date in the next year.
        return start.addYears(1).addDays(-1);
    }
    // Reached only for a value outside the enum; the period is then the start day alone.
    return start;
}

bool ReportsLogic::fail(const QString& text)
{
    m_till.messages.ShowError(text);
    return false;
}

// --- takings -------------------------------------------------------------

QList<ReportLine> ReportsLogic::takings(const ReportScope& scope, Flavour flavour, qint64* cashInDrawer)
{
    // Today's date decides which days come from the kept figures and which are read live.
    const QDate today = m_till.clock.now().date();
    // When useDayTotals is false, every source is read live from the rows.
    const auto from = [&](DayTotals::Source source) { return m_totals.rows(source, scope, today, useDayTotals); };

    // The invoices: net takings, tenders, discounts and the drawer, per
    // member of staff in one pass over the per-day rows.
    const QStringList tenders = {QStringLiteral("discount"), QStringLiteral("cardcharge"), QStringLiteral("refund"),
                                 QStringLiteral("cash"),     QStringLiteral("card"),       QStringLiteral("coupon"),
                                 QStringLiteral("layaway"),  QStringLiteral("cashback")};
    const DayTotals::Rows perStaff = from(DayTotals::Invoices);
    // The per-day rows are summed again per staff member. Each tender brings a count column
    // n<tender> and a sum column s<tender>, so one query covers every tender.
    QString invoiceSql = QStringLiteral("select staff, cast(sum(netunits) as signed) as netunits, cast(sum(net) as signed) as net");
    for (const QString& c : tenders)
        invoiceSql += QStringLiteral(", cast(sum(n%1) as signed) as n%1, cast(sum(s%1) as signed) as s%1").arg(c);
    invoiceSql += QStringLiteral(", cast(sum(drawer) as signed) as drawer from ") + perStaff.sql +
                  QStringLiteral(" d group by staff order by staff");
    const Rows invoices = m_db.query(invoiceSql, perStaff.params);

    const DayTotals::Rows perLine = from(DayTotals::Lines);
    const Rows lines = m_db.query(QStringLiteral("select category, voidcancel, cast(sum(n) as signed) as n, "
                                                 "cast(sum(units) as signed) as units, cast(sum(amount) as signed) as amount from ") +
                                      perLine.sql + QStringLiteral(" d group by category, voidcancel order by category, voidcancel"),
                                  perLine.params);

    const DayTotals::Rows perTax = from(DayTotals::Taxes);
    // Unlike the other figures, tax is rounded to two decimals and scaled to pence inside SQL, so
    // its column is already in pence and is not passed through pence().
    const Rows taxes = m_db.query(QStringLiteral("select taxname, cast(round(sum(amount), 2) * 100 as signed) as pence, "
                                                 "cast(sum(totalunits) as signed) as totalunits from ") +
                                      perTax.sql + QStringLiteral(" d group by taxname order by taxname"),
                                  perTax.params);

    // Offers, paper rounds, wastage and paid in and out in one statement.
    const DayTotals::Rows perOther = from(DayTotals::Others);
    // Keyed by the `what` column; a kind that has no rows is simply absent from the hash.
    QHash<QString, Row> other;
    for (const Row& r : m_db.query(QStringLiteral("select what, cast(sum(n) as signed) as n, cast(sum(amount) as signed) as amount from ") +
                                       perOther.sql + QStringLiteral(" d group by what"),
                                   perOther.params))
        other.insert(r.text(QStringLiteral("what")), r);
    const Row offers = other.value(QStringLiteral("offers"));
    const Row paper = other.value(QStringLiteral("paper"));
    const Row waste = other.value(QStringLiteral("wastage"));

    QVariant tillFloat;
    // The till float is read only for the daily, X and Z reports, because it feeds Cash in Drawer
    // and period reports have no drawer line.
    if (flavour != Flavour::Period)
        tillFloat = m_db.scalar(QStringLiteral("select value from sysdatatext where property = 'tillfloat'"));

    // --- add up ----------------------------------------------------------
    QMap<QString, Figure> tender;
    Figure drawer;
    QList<ReportLine> staffRows;
    qint64 netUnits = 0, netPence = 0;
    for (const Row& r : invoices) {
        for (const QString& c : tenders)
            tender[c].add(r, QStringLiteral("n") + c, QStringLiteral("s") + c);
        // Only the drawer sum is used later; the count column passed here has no effect on the
        // output.
        drawer.add(r, QStringLiteral("netunits"), QStringLiteral("drawer"));
        const qint64 units = r.integer(QStringLiteral("netunits"));
        // Staff rows with no net units are left out of the staff list and NET TOTAL, but their
        // tenders and drawer amounts were already added above.
        if (units > 0) {
            const qint64 p = pence(r.integer(QStringLiteral("net")));
            staffRows.append(line(r.text(QStringLiteral("staff")), QString::number(units), cell(p)));
            netUnits += units;
            netPence += p; // NET TOTAL is the sum of the staff rows as printed
        }
    }

    QList<ReportLine> departments;
    qint64 subUnits = 0, subPence = 0;
    Figure voids, cancels;
    for (const Row& r : lines) {
        // A voidcancel of 0 marks sold lines, 1 voids and 2 cancels; any other value is ignored.
        const int vc = int(r.integer(QStringLiteral("voidcancel")));
        if (vc == 0) {
            // Each department is rounded on its own and SUB TOTAL adds the rounded pence. Two
            // departments of 5000 millionths each show 0.01 apiece and a SUB TOTAL of 0.02, where
            // rounding their exact sum would give 0.01.
            const qint64 p = pence(r.integer(QStringLiteral("amount")));
            const qint64 units = r.integer(QStringLiteral("units"));
            departments.append(line(r.text(QStringLiteral("category")), QString::number(units), cell(p)));
            subUnits += units;
            subPence += p;
        } else if (vc == 1) {
            voids.add(r, QStringLiteral("n"), QStringLiteral("amount"));
        } else if (vc == 2) {
            cancels.add(r, QStringLiteral("n"), QStringLiteral("amount"));
        }
    }

    Figure paidOut, paidIn;
    // Either figure stays null when its kind has no row, and paidRow below then shows it as a zero
    // row.
    if (other.contains(QStringLiteral("paidout")))
        paidOut.add(other.value(QStringLiteral("paidout")), QStringLiteral("n"), QStringLiteral("amount"));
    if (other.contains(QStringLiteral("paidin")))
        paidIn.add(other.value(QStringLiteral("paidin")), QStringLiteral("n"), QStringLiteral("amount"));

    // --- the rows, in the screen's order -------------------------------------
    QList<ReportLine> out;
    out << line(QStringLiteral("NET TOTAL"), QString::number(netUnits), cell(netPence)) << emptyLine();
    // The SUB TOTAL line keeps its place, with blank units and amount, when no department sold
    // anything.
    if (departments.isEmpty())
        out << line(QStringLiteral("SUB TOTAL"), {}, {});
    else
        out << line(QStringLiteral("SUB TOTAL"), QString::number(subUnits), cell(subPence));
    out << departments;

    if (!taxes.isEmpty()) {
        out << emptyLine();
        for (const Row& r : taxes)
            out << line(r.text(QStringLiteral("taxname")), QString::number(r.integer(QStringLiteral("totalunits"))),
                        cell(r.integer(QStringLiteral("pence"))));
    }
    // Offer Deductions appear only when an offer sum exists.
    if (!offers.isNull(QStringLiteral("amount")))
        out << emptyLine()
            << line(QStringLiteral("Offer Deductions"), QString::number(offers.integer(QStringLiteral("n"))),
                    cell(pence(offers.integer(QStringLiteral("amount")))));

    const bool paperNull = paper.isNull(QStringLiteral("amount"));
    // The daily report shows Paper Round only when paper rows exist. X, Z and period reports
    // always show it, with an empty amount when there is no sum. The units column is always 1.
    if (flavour == Flavour::Daily) {
        if (paper.integer(QStringLiteral("n")) > 0)
            out << emptyLine()
                << line(QStringLiteral("Paper Round"), QStringLiteral("1"),
                        cell(pence(paper.integer(QStringLiteral("amount")))));
    } else {
        out << emptyLine()
            << line(QStringLiteral("Paper Round"), QStringLiteral("1"),
                    paperNull ? QString() : cell(pence(paper.integer(QStringLiteral("amount")))));
    }

    out << emptyLine();
    // These rows always appear, showing 0 and 0.00 when nothing was taken, because tender[]
    // creates empty figures on first use.
    out << countAndSum(QStringLiteral("Discount"), tender[QStringLiteral("discount")])
        << countAndSum(QStringLiteral("Card Charge"), tender[QStringLiteral("cardcharge")])
        << countAndSum(QStringLiteral("Refund"), tender[QStringLiteral("refund")])
        << countAndSum(QStringLiteral("Void"), voids) << countAndSum(QStringLiteral("Cancel"), cancels);
    out << emptyLine();
    out << countAndSum(QStringLiteral("Cash"), tender[QStringLiteral("cash")])
        << countAndSum(QStringLiteral("Card"), tender[QStringLiteral("card")])
        << countAndSum(QStringLiteral("Coupon"), tender[QStringLiteral("coupon")])
        << countAndSum(QStringLiteral("Layaway"), tender[QStringLiteral("layaway")])
        << countAndSum(QStringLiteral("Cashback"), tender[QStringLiteral("cashback")]);

    if (!waste.isNull(QStringLiteral("amount")))
        out << emptyLine()
            << line(QStringLiteral("Wastage"), QString::number(waste.integer(QStringLiteral("n"))),
                    cell(pence(waste.integer(QStringLiteral("amount")))));
    if (!staffRows.isEmpty())
        out << emptyLine() << staffRows;
    out << emptyLine();

    // A period report shows a missing paid figure as "0.00" without the two blanks that cell(0)
    // adds.
    const QString nothingPaid = flavour == Flavour::Period ? QStringLiteral("0.00") : cell(0);
    const auto paidRow = [&](const QString& description, const Figure& f) {
        if (f.null)
            return line(description, QStringLiteral("0"), nothingPaid);
        return countAndSum(description, f);
    };
    out << paidRow(QStringLiteral("Paid OUT"), paidOut) << paidRow(QStringLiteral("Paid IN"), paidIn);

    if (flavour != Flavour::Period) {
        // This local name hides ReportMoney::micro, which is why the float conversion below uses
        // the qualified name.
        qint64 micro = 0;
        // Only the daily report counts paid in and out into the drawer; an X
        // or Z lists them without counting them.
        if (flavour == Flavour::Daily)
            micro += paidIn.micro - paidOut.micro;
        // The float is stored as text; it is trimmed and taken at its written value.
        if (tillFloat.isValid() && !tillFloat.isNull())
            micro += ReportMoney::micro(tillFloat.toString().trimmed().toDouble());
        micro += drawer.micro;
        *cashInDrawer = pence(micro);
        out << emptyLine() << line(QStringLiteral("Cash in Drawer"), {}, cell(*cashInDrawer));
    }
    return out;
}

bool ReportsLogic::GenerateDailyReport()
{
    ReportKind = Daily;
    m_title = QStringLiteral("Daily Report - ") + dayCaption();
    m_rows.clear();
    m_chart.clear();
    // Reset first so that a failed run leaves 0 rather than the previous report's figure.
    CashInDrawer = 0;
    try {
        m_scope = ReportScope::days(m_day, m_day);
        m_rows = takings(m_scope, Flavour::Daily, &CashInDrawer);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

bool ReportsLogic::periodReport(Period period, Kind kind)
{
    ReportKind = kind;
    const QDate end = periodEnd(m_day, period);
    PeriodEndText = caption(end);
    // Indexed by the integer value of `period`, so the array must follow the order of Period's
    // values.
    static const QString names[] = {QStringLiteral("Weekly Report From "), QStringLiteral("Monthly Report From "),
                                    QStringLiteral("Annual Report From ")};
    m_title = names[int(period)] + dayCaption() + QStringLiteral(" To ") + PeriodEndText;
    m_rows.clear();
    m_chart.clear();
    try {
        m_scope = ReportScope::days(m_day, end);
        m_rows = takings(m_scope, Flavour::Period, nullptr);
        // Only the annual report groups its chart bars by month.
        m_chart = netTotals(m_day, end, period == Period::Year);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

ReportScope ReportsLogic::zScope()
{
    ReportScope s;
    s.byDate = false;
    // Takes the newest marker by invoice id, with the date breaking ties.
    const Rows marker =
        m_db.query(QStringLiteral("select invoiceid, date from zreport order by invoiceid desc, date desc limit 1"));
    // With no marker, every invoice above 0 counts and hasMarker stays false, so timed rows get
    // only an upper bound.
    if (marker.isEmpty()) {
        LastZInvoiceId = 0;
        LastZTime = QStringLiteral("0000-00-00 00:00:00");
    } else {
        s.hasMarker = true;
        s.afterInvoice = marker.first().integer(QStringLiteral("invoiceid"));
        s.afterTime = marker.first().value(QStringLiteral("date")).toDateTime();
        LastZInvoiceId = s.afterInvoice;
        LastZTime = Fmt::SqlDateTime(s.afterTime);
    }
    // The period's end is fixed once, before any figure is read: a sale
    // completed while the report runs belongs to the next one.
    const QVariant newest = m_db.scalar(QStringLiteral("select max(invoiceid) from invoice"));
    // upToInvoice is never below afterInvoice, and is 0 when there are no invoices at all, so the
    // range (after, upTo] is empty rather than reversed.
    s.upToInvoice = std::max(s.afterInvoice, newest.isNull() ? qint64(0) : newest.toLongLong());
    s.upToTime = m_till.clock.now();
    // Milliseconds are dropped, so the bound used in comparisons and the time written into zreport
    // are the same whole second.
    s.upToTime.setTime(QTime(s.upToTime.time().hour(), s.upToTime.time().minute(), s.upToTime.time().second()));
    return s;
}

bool ReportsLogic::GenerateXReport()
{
    // An X report reads the same span as the next Z would, but records no marker, so it can be
    // repeated.
    ReportKind = XReport;
    m_title = QStringLiteral("X Report - ") + dayCaption();
    m_rows.clear();
    m_chart.clear();
    CashInDrawer = 0;
    try {
        m_scope = zScope();
        m_rows = takings(m_scope, Flavour::XZ, &CashInDrawer);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

QList<qint64> ReportsLogic::unfinishedInvoices()
{
    const QVariant after = m_db.scalar(QStringLiteral("select invoiceid from zreport order by invoiceid desc, date desc limit 1"));
    // An invoice after the last marker counts as unfinished when it is suspended, or still open
    // (no end time, not cancelled) with at least one live sale line. Invoices that appear in
    // paperallocation are left out in both cases.
    const Rows rows = m_db.query(
        QStringLiteral("select i.invoiceid from invoice i where i.invoiceid > ? and ("
                       "exists (select 1 from suspendedsale s where s.invoiceid = i.invoiceid) or "
                       "(i.endtime is null and i.cancel = 0 and "
                       "exists (select 1 from sale l where l.invoiceid = i.invoiceid and l.voidcancel = 0))) "
                       "and not exists (select 1 from paperallocation p where p.invoiceid = i.invoiceid) "
                       "order by i.invoiceid"),
        {after.isNull() ? qint64(0) : after.toLongLong()});
    QList<qint64> ids;
    for (const Row& r : rows)
        ids << r.integer(QStringLiteral("invoiceid"));
    return ids;
}

bool ReportsLogic::RequestZReport()
{
    try {
        const QList<qint64> open = unfinishedInvoices();
        if (!open.isEmpty()) {
            QStringList names;
            for (qint64 id : open)
                names << QString::number(id);
            const QString text = QStringLiteral("Invoice %1 is not finished (suspended or still open). No later Z "
                                                "report will count it. Take the Z report anyway?")
                                     .arg(names.join(QStringLiteral(", ")));
            // Any answer other than Yes stops here. A Yes still leads on to the general
            // confirmation below.
            if (m_till.messages.AskConfirm(text) != Messages::Yes)
                return false;
        }
    } catch (const DbError& e) {
        return fail(e.text());
    }
    if (m_till.messages.AskConfirm(QStringLiteral("Are you sure to get sale Z report ?")) != Messages::Yes)
        return false;
    return GenerateZReport();
}

bool ReportsLogic::GenerateZReport()
{
    ReportKind = ZReport;
    m_title = QStringLiteral("Z Report - ") + dayCaption();
    m_rows.clear();
    m_chart.clear();
    CashInDrawer = 0;
    // Tracks whether the lock must be released when an error is caught.
    bool locked = false;
    try {
        // One Z at a time on the whole server: two tills must not close the
        // same period twice.
        locked = m_db.scalar(QStringLiteral("select get_lock(") + ZLock + QStringLiteral(", ?)"), {zLockSeconds})
                     .toInt() == 1;
        if (!locked)
            throw DbError(QStringLiteral("Z report"), QStringLiteral("Another till is taking a Z report."));
        qint64 cash = 0;
        QList<ReportLine> rows;
        {
            // The scope, the figures and the new marker row are all handled inside one
            // transaction, and commit is reached only when all three steps succeeded.
            Transaction work(m_db);
            m_scope = zScope();
            // Called after the period is fixed and before any figure is read.
            if (onZPeriodFixed)
                onZPeriodFixed();
            rows = takings(m_scope, Flavour::XZ, &cash);
            // Always recorded, also with no newer invoice: the time moves on,
            // so wastage and paid in and out are counted by one Z only.
            m_db.ExecuteSql(QStringLiteral("insert into zreport (invoiceid, date) values (?, ?)"),
                            {m_scope.upToInvoice, m_scope.upToTime});
            work.commit();
        }
        // The lock is held until after the commit, so another till's zScope then sees the new
        // marker.
        m_db.scalar(QStringLiteral("select release_lock(") + ZLock + QStringLiteral(")"));
        // The rows and cash figure are published only after commit and release, so a failed Z
        // leaves the rows empty and the cash at 0.
        m_rows = rows;
        CashInDrawer = cash;
    } catch (const DbError& e) {
        if (locked) {
            try {
                m_db.scalar(QStringLiteral("select release_lock(") + ZLock + QStringLiteral(")"));
            } catch (const DbError&) {
                // The lock ends with the connection anyway.
            }
        }
        m_rows.clear();
    m_chart.clear();
        return fail(e.text() + QStringLiteral("\nNo Z report was taken."));
    }
    return true;
}

QList<ChartBar> ReportsLogic::netTotals(const QDate& from, const QDate& to, bool byMonth)
{
    const DayTotals::Rows perStaff =
        m_totals.rows(DayTotals::Invoices, ReportScope::days(from, to), m_till.clock.now().date(), useDayTotals);
    // Bar key for the grouping: year Y, month 3 gives Y*100+3 by month; day 5 of that month gives
    // Y*10000+305 by day.
    const QString key = byMonth ? QStringLiteral("year(date) * 100 + month(date)")
                                : QStringLiteral("year(date) * 10000 + month(date) * 100 + dayofmonth(date)");
    const Rows rows = m_db.query(QStringLiteral("select ") + key + QStringLiteral(" as k, cast(sum(net) as signed) as net from ") +
                                     perStaff.sql + QStringLiteral(" d group by k"),
                                 perStaff.params);
    QHash<qint64, qint64> byKey;
    for (const Row& r : rows)
        byKey.insert(r.integer(QStringLiteral("k")), r.isNull(QStringLiteral("net")) ? 0 : pence(r.integer(QStringLiteral("net"))));
    // Every day or month of the period gets a bar, also one without sales.
    QList<ChartBar> bars;
    if (byMonth) {
        // Starts at the first of the start month, so a partial first month still gets a bar; it
        // stops once past `to`.
        for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
            bars.append({QStringLiteral("%1/%2").arg(m.month()).arg(m.year()), byKey.value(m.year() * 100 + m.month())});
    } else {
        for (QDate d = from; d <= to; d = d.addDays(1))
            bars.append({QStringLiteral("%1/%2").arg(d.day()).arg(d.month()),
                         byKey.value(qint64(d.year()) * 10000 + d.month() * 100 + d.day())});
    }
    return bars;
}

// --- profit ----------------------------------------------------------------

QList<ReportLine> ReportsLogic::profit(const ReportScope& scope)
{
    const QDate today = m_till.clock.now().date();
    const DayTotals::Rows perLine = m_totals.rows(DayTotals::Lines, scope, today, useDayTotals);
    // Only sold lines (voidcancel 0) count towards department profit.
    const Rows departments = m_db.query(QStringLiteral("select category, cast(sum(profit) as signed) as amount from ") +
                                            perLine.sql +
                                            QStringLiteral(" d where voidcancel = 0 group by category order by category"),
                                        perLine.params);
    const DayTotals::Rows perStaff = m_totals.rows(DayTotals::Invoices, scope, today, useDayTotals);
    // A single value over the whole scope; it is null when there are no invoice rows.
    const QVariant discount = m_db.scalar(QStringLiteral("select cast(sum(profitdiscount) as signed) from ") + perStaff.sql +
                                              QStringLiteral(" d"),
                                          perStaff.params);
    const DayTotals::Rows perOther = m_totals.rows(DayTotals::Others, scope, today, useDayTotals);
    const QVariant waste = m_db.scalar(QStringLiteral("select cast(sum(amount) as signed) from ") + perOther.sql +
                                           QStringLiteral(" d where what = 'wastage'"),
                                       perOther.params);

    const QString blank = QStringLiteral(" ");
    QList<ReportLine> out;
    qint64 total = 0;
    for (const Row& r : departments) {
        // Each department is rounded on its own, as in takings.
        const qint64 p = pence(r.integer(QStringLiteral("amount")));
        out << line(r.text(QStringLiteral("category")), blank, cell(p));
        total += p; // TOTAL is the sum of the department rows as printed
    }
    // A null sum, meaning no rows, counts as zero.
    const qint64 discountPence = discount.isNull() ? 0 : pence(discount.toLongLong());
    const qint64 wastePence = waste.isNull() ? 0 : pence(waste.toLongLong());
    out << line(blank, blank, blank);
    out << line(QStringLiteral("TOTAL"), blank, cell(total));
    out << line(QStringLiteral("DISCOUNT"), blank, cell(discountPence));
    out << line(QStringLiteral("WASTAGE"), blank, cell(wastePence));
    out << line(blank, blank, blank);
    // Worked out from the printed pence, so the rows shown always add up to NET PROFIT.
    out << line(QStringLiteral("NET PROFIT"), blank, cell(total - discountPence - wastePence));
    return out;
}

bool ReportsLogic::DailyReportProfit()
{
    ReportKind = DailyProfit;
    m_title = QStringLiteral("Profit Report - ") + dayCaption();
    m_rows.clear();
    m_chart.clear();
    try {
        m_scope = ReportScope::days(m_day, m_day);
        m_rows = profit(m_scope);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

bool ReportsLogic::periodProfit(Period period, Kind kind)
{
    ReportKind = kind;
    const QDate end = periodEnd(m_day, period);
    PeriodEndText = caption(end);
    m_title = QStringLiteral("Profit Report From ") + dayCaption() + QStringLiteral(" To ") + PeriodEndText;
    m_rows.clear();
    m_chart.clear();
    try {
        m_scope = ReportScope::days(m_day, end);
        m_rows = profit(m_scope);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

bool ReportsLogic::XReportProfit()
{
    ReportKind = XProfit;
    m_title = QStringLiteral("X Profit Report - ") + dayCaption();
    m_rows.clear();
    m_chart.clear();
    try {
        m_scope = zScope();
        m_rows = profit(m_scope);
    } catch (const DbError& e) {
        return fail(e.text());
    }
    return true;
}

// --- printing --------------------------------------------------------------

QStringList ReportsLogic::headingLines() const
{
    const QString day = dayCaption();
    // PeriodEndText is set only by the period methods, and only the period kinds use this span.
    const QString span = day + QStringLiteral(" - ") + PeriodEndText;
    switch (ReportKind) {
    case XReport:
        return {QStringLiteral("X Report - ") + day};
    case ZReport:
        return {QStringLiteral("Z Report - ") + day};
    case Daily:
        return {QStringLiteral("Daily Report - ") + day};
    case Weekly:
        return {QStringLiteral("Weekly Report"), span};
    case Monthly:
        return {QStringLiteral("Monthly Report"), span};
    case Annual:
        return {QStringLiteral("Annual Report"), span};
    case DailyProfit:
        return {QStringLiteral("Profit Report Daily - ") + day};
    case WeeklyProfit:
        return {QStringLiteral("Profit Report Weekly - ") + day, span};
    case MonthlyProfit:
        return {QStringLiteral("Profit Report Monthly - ") + day, span};
    case AnnualProfit:
        return {QStringLiteral("Profit Report Annual - ") + day, span};
    case XProfit:
        return {QStringLiteral("Profit Report X - ") + day};
    // With no heading lines, document falls back to m_title as its title.
    default:
        return {};
    }
}

ReportDocument ReportsLogic::document() const
{
    ReportDocument doc;
    const QStringList heading = headingLines();
    doc.title = heading.value(0, m_title);
    // A second heading line, the period span, becomes the document's Period parameter.
    if (heading.size() > 1)
        doc.parameters.append({QStringLiteral("Period"), heading.value(1)});
    ReportSection s;
    // All three columns are text, because the units and amounts are already formatted strings.
    s.columns = {{QStringLiteral("Description"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Units"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Amount"), ReportColumn::Kind::Text, false}};
    for (const ReportLine& l : m_rows)
        s.rows.append(QVariantList{l.description, l.units, l.amount});
    doc.sections.append(s);
    return doc;
}

QString ReportsLogic::exportFileName(const QString& extension) const
{
    static const char* const names[] = {"x", "z", "daily", "weekly", "monthly", "annual", "profit-daily",
                                        "profit-weekly", "profit-monthly", "profit-annual", "profit-x"};
    // Indexed by ReportKind, so the array must follow the Kind enum's order up to XProfit; any
    // other value is named "report".
    const QString kind = ReportKind >= 0 && ReportKind <= XProfit ? QString::fromLatin1(names[ReportKind])
                                                                  : QStringLiteral("report");
    // The name carries the report's day and the moment it was made, down to the second, so exports
    // made in different seconds do not overwrite each other.
    return kind + QLatin1Char('-') + m_day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-made-") +
           m_till.clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.') + extension;
}
