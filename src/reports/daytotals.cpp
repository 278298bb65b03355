/*
 * Builds the SQL behind the day-by-day report totals and keeps a per-day copy of those totals in
 * four tables. live() writes one grouped select per source: invoice counts, tenders and the drawer
 * per member of staff, sale lines per category and void state, tax per tax name, and a union of
 * offers, paper, wastage and paid in or out. rows() wraps that select as a subquery. For a scope
 * bounded by dates with the kept figures in use, rows() reads days before today from the kept
 * tables and today onward live, first calling refresh to rebuild any day listed in daytotalstale.
 * refresh deletes and re-inserts each source's kept rows from the same live() select, so the
 * column lists in kept() must follow live()'s select columns in order.
 */
#include "reports/daytotals.h"

#include "core/database.h"

#include <algorithm>

using namespace ReportMoney;

namespace {

// Every money column passes through exact before it is summed or subtracted.
QString E(const QString& column)
{
    return exact(column);
}

// refresh inserts live()'s select into these columns by position, so their order is the select's
// order after date.
struct Kept {
    QString table;
    QStringList columns; // after date, in the order the live statement gives them
};

// The order here fixes both the pairs of columns live() selects and the pairs kept() lists, so the
// two always line up.
const QStringList& tenders()
{
    static const QStringList t = {QStringLiteral("discount"), QStringLiteral("cardcharge"), QStringLiteral("refund"),
                                  QStringLiteral("cash"),     QStringLiteral("card"),       QStringLiteral("coupon"),
                                  QStringLiteral("layaway"),  QStringLiteral("cashback")};
    return t;
}

const Kept& kept(DayTotals::Source source)
{
    // Built once, the list reads staff, netunits, net, then ndiscount, sdiscount and so on through
    // ncashback, scashback, and ends with drawer and profitdiscount.
    static const Kept invoices = [] {
        Kept k{QStringLiteral("daytotalinvoice"), {QStringLiteral("staff"), QStringLiteral("netunits"), QStringLiteral("net")}};
        for (const QString& c : tenders())
            k.columns << QStringLiteral("n") + c << QStringLiteral("s") + c;
        k.columns << QStringLiteral("drawer") << QStringLiteral("profitdiscount");
        return k;
    }();
    static const Kept lines{QStringLiteral("daytotalsale"),
                            {QStringLiteral("category"), QStringLiteral("voidcancel"), QStringLiteral("n"),
                             QStringLiteral("units"), QStringLiteral("amount"), QStringLiteral("profit")}};
    static const Kept taxes{QStringLiteral("daytotaltax"),
                            {QStringLiteral("taxname"), QStringLiteral("amount"), QStringLiteral("totalunits")}};
    static const Kept others{QStringLiteral("daytotalother"),
                             {QStringLiteral("what"), QStringLiteral("n"), QStringLiteral("amount")}};
    // Others, and any value outside the enum, falls out of the switch to the others table.
    switch (source) {
    case DayTotals::Invoices:
        return invoices;
    case DayTotals::Lines:
        return lines;
    case DayTotals::Taxes:
        return taxes;
    case DayTotals::Others:
        break;
    }
    return others;
}

} // namespace

DayTotals::Rows DayTotals::live(Source source, const ReportScope& scope)
{
    // The plain condition serves selects on one table and the "i."-prefixed one serves joins; both
    // take the same parameters.
    const QString inv = scope.invoiceCondition();
    const QVariantList invParams = scope.invoiceParams();
    const QString joined = scope.invoiceCondition(QStringLiteral("i."));
    switch (source) {
    case Invoices: {
        // Net takings, tenders, discounts and the drawer per member of staff.
        const QString net = QStringLiteral("nettotal > 0 and cancel = 0");
        QString sql = QStringLiteral("select date, staff, sum(") + net + QStringLiteral(") as netunits, ") +
                      microSum(QStringLiteral("case when ") + net + QStringLiteral(" then ") + E(QStringLiteral("nettotal")) +
                               QStringLiteral(" - ") + E(QStringLiteral("refund")) + QStringLiteral(" end")) +
                      QStringLiteral(" as net");
        // For card this adds sum(card > 0 and cancel = 0) as ncard, and the exact sum of card as
        // scard; a case without an else gives null on other rows, which the sum skips.
        for (const QString& c : tenders()) {
            // Cash back is counted whatever became of the invoice.
            const QString when = c == QLatin1String("cashback") ? c + QStringLiteral(" > 0")
                                                                 : c + QStringLiteral(" > 0 and cancel = 0");
            sql += QStringLiteral(", sum(") + when + QStringLiteral(") as n") + c + QStringLiteral(", ") +
                   microSum(QStringLiteral("case when ") + when + QStringLiteral(" then ") + E(c) + QStringLiteral(" end")) +
                   QStringLiteral(" as s") + c;
        }
        // The drawer is cash less refund, change due and cash back, summed over every invoice in
        // scope, cancelled ones included.
        sql += QStringLiteral(", ") +
               microSum(E(QStringLiteral("cash")) + QStringLiteral(" - ") + E(QStringLiteral("refund")) + QStringLiteral(" - ") +
                        E(QStringLiteral("changedue")) + QStringLiteral(" - ") + E(QStringLiteral("cashback"))) +
               QStringLiteral(" as drawer, ") +
               // The profit reports take every discount of an invoice not refunded in full.
               microSum(QStringLiteral("case when cancel = 0 then ") + E(QStringLiteral("discount")) + QStringLiteral(" end")) +
               QStringLiteral(" as profitdiscount from invoice where ") + inv + QStringLiteral(" group by date, staff");
        return {sql, invParams};
    }
    case Lines:
        // Sale lines: departments (voidcancel 0), voids (1) and cancels (2).
        return {QStringLiteral("select date, category, voidcancel, count(*) as n, cast(sum(units) as signed) as units, ") +
                    microSum(E(QStringLiteral("totalamount"))) + QStringLiteral(" as amount, ") +
                    microSum(E(QStringLiteral("totalamount")) + QStringLiteral(" - units * ") + E(QStringLiteral("costprice"))) +
                    QStringLiteral(" as profit from sale where ") + inv + QStringLiteral(" group by date, category, voidcancel"),
                invParams};
    case Taxes:
        // Tax still due after refunded units, exact; rounded once per tax name
        // over the whole period by the report.
        return {QStringLiteral("select i.date as date, t.taxname, sum(case when t.units <> 0 then ") + E(QStringLiteral("t.total")) +
                    QStringLiteral(" * (t.units - t.refund) / t.units end) as amount, "
                                   "cast(sum(t.units - t.refund) as signed) as totalunits "
                                   "from invoicetaxes t inner join invoice i on t.invoiceid = i.invoiceid where ") +
                    joined + QStringLiteral(" and i.nettotal > 0 and i.cancel = 0 group by i.date, t.taxname"),
                invParams};
    case Others:
        break;
    }
    // Wastage and paid in or out rows carry a full datetime, so they are filtered by the time
    // condition and grouped by date(date).
    const QString timed = scope.timeCondition();
    const QVariantList timeParams = scope.timeParams();
    // Parameters are listed in placeholder order: offers and paper take the invoice parameters,
    // then wastage and paid in or out take the time parameters.
    return {QStringLiteral("select i.date as date, 'offers' as what, count(*) as n, ") + microSum(E(QStringLiteral("o.reduction"))) +
                QStringLiteral(" as amount from invoiceoffer o inner join invoice i on o.invoiceid = i.invoiceid "
                               "where o.refunded = 0 and ") +
                joined + QStringLiteral(" and i.nettotal > 0 and i.cancel = 0 group by i.date") +
                QStringLiteral(" union all select date, 'paper', count(*), ") + microSum(E(QStringLiteral("total"))) +
                QStringLiteral(" from paperallocation where ") + inv + QStringLiteral(" group by date") +
                QStringLiteral(" union all select date(date), 'wastage', count(*), ") +
                microSum(QStringLiteral("quantity * ") + E(QStringLiteral("costprice"))) + QStringLiteral(" from wastereturn where ") +
                timed + QStringLiteral(" and type = 1 group by date(date)") +
                QStringLiteral(" union all select date(date), if(inoutstatus = 1, 'paidout', 'paidin'), count(*), ") +
                microSum(E(QStringLiteral("amount"))) + QStringLiteral(" from paidinout where ") + timed +
                QStringLiteral(" and inoutstatus in (0, 1) group by date(date), inoutstatus"),
            invParams + invParams + timeParams + timeParams};
}

DayTotals::Rows DayTotals::rows(Source source, const ReportScope& scope, const QDate& today, bool useKept)
{
    // A scope without dates, or with the kept figures turned off, is answered entirely from the
    // live select.
    if (!scope.byDate || !useKept) {
        const Rows l = live(source, scope);
        return {QLatin1Char('(') + l.sql + QLatin1Char(')'), l.params};
    }
    // Days before today from the kept figures, the rest live; either range
    // may be empty (its first day after its last).
    const QDate keptTo = std::min(scope.to, today.addDays(-1));
    const QDate liveFrom = std::max(scope.from, today);
    if (scope.from <= keptTo)
        refresh(scope.from, keptTo);
    const Kept& k = kept(source);
    const Rows l = live(source, ReportScope::days(liveFrom, scope.to));
    // The two kept bounds come first in the parameters because their placeholders come before the
    // live select's.
    return {QStringLiteral("(select date, ") + k.columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + k.table +
                QStringLiteral(" where date between ? and ? union all ") + l.sql + QLatin1Char(')'),
            QVariantList{scope.from, keptTo} + l.params};
}

// Returns the number of marked days that were rebuilt, not the number of days recomputed.
int DayTotals::refresh(const QDate& from, const QDate& to)
{
    QList<QDate> stale;
    for (const Row& r : m_db.query(QStringLiteral("select date from daytotalstale where date between ? and ? order by date"),
                                   {from, to}))
        stale << r.value(QStringLiteral("date")).toDate();
    int worked = 0;
    for (qsizetype i = 0; i < stale.size();) {
        // A run of marked days a few days apart at most is worked out in one go.
        qsizetype j = i;
        // Marked days of the 1st, 5th, 12th and 30th make one run from the 1st to the 12th,
        // recomputing the unmarked days between them as well, and a run of the 30th alone.
        while (j + 1 < stale.size() && stale.at(j).daysTo(stale.at(j + 1)) <= 7)
            ++j;
        const QDate a = stale.at(i), b = stale.at(j);
        // Read committed: the rows are read without locking them, so a till
        // selling meanwhile is not held up. A change it commits after the
        // marks are removed marks its day again.
        if (!m_db.inTransaction())
            m_db.ExecuteSql(QStringLiteral("set transaction isolation level read committed"));
        Transaction work(m_db);
        // The marks for the run are removed in the same transaction as the rebuilt rows, ahead of
        // the commit below.
        m_db.ExecuteSql(QStringLiteral("delete from daytotalstale where date between ? and ?"), {a, b});
        const ReportScope days = ReportScope::days(a, b);
        for (Source s : {Invoices, Lines, Taxes, Others}) {
            const Kept& k = kept(s);
            // Old rows are deleted before the insert, so a day left with no activity ends with no
            // kept rows rather than stale ones.
            m_db.ExecuteSql(QStringLiteral("delete from ") + k.table + QStringLiteral(" where date between ? and ?"), {a, b});
            const Rows l = live(s, days);
            m_db.ExecuteSql(QStringLiteral("insert into ") + k.table + QStringLiteral(" (date, ") +
                                k.columns.join(QStringLiteral(", ")) + QStringLiteral(") ") + l.sql,
                            l.params);
        }
        work.commit();
        // The count adds the marked days in the run, i and j inclusive, then moves past them.
        worked += int(j - i + 1);
        i = j + 1;
    }
    return worked;
}
