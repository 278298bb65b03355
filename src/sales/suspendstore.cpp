/*
 * Parks a sale in two tables and rebuilds it for the sales screen. Suspend writes only the tender
 * and adjustment rows and the money, because line, offer and tax rows are already kept by invoice.
 * Resume and Unfinished rebuild those with lineRows, OfferEngine and TaxEngine, and Resume then
 * adds the parked rows and deletes them, so a parked sale comes back at most once. The Find
 * methods choose which invoice a till brings back.
 */
#include "sales/suspendstore.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/tillcontext.h"
#include "sales/offerengine.h"
#include "sales/taxengine.h"

namespace
{

// Tender and adjustment rows; offers and taxes are rebuilt on resume.
bool isParkedRow(const QString& code)
{
    // A code beginning with "-" is parked unless it begins with "-D" or "-T", so a line number
    // such as "4" or a tax row "-T3" is never parked.
    return code.startsWith(QLatin1Char('-')) && !code.startsWith(QLatin1String("-D")) &&
           !code.startsWith(QLatin1String("-T"));
}

} // namespace

void SuspendStore::Suspend(qint64 invoiceId, const QList<GridRow>& grid, const SuspendedMoney& money)
{
    Transaction work(m_till.db);
    // Rows are written from last to first, and Resume reads them back in the order they were
    // written.
    for (qsizetype i = grid.size() - 1; i >= 0; --i) {
        const GridRow& row = grid.at(i);
        if (isParkedRow(row.code))
            m_till.db.ExecuteSql(QStringLiteral("insert into tempgrid values(?,?,?,?)"),
                                 {invoiceId, row.code, row.description, row.amount});
    }
    m_till.db.ExecuteSql(
        QStringLiteral(
            "insert into suspendedsale(invoiceid,subtotal,nettotal,discountamount,cashpaid,couponpaid,card,"
            "layawayamount,cardcharge,cashback,tempcashback,offertotal,totaltax,salecustomerid,"
            "customercredit,"
            "customercreditlimit) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {invoiceId, money.totals.SubTotal, money.totals.NetTotal, money.totals.DiscountAmount,
         money.totals.CashPaid, money.totals.CouponPaid, money.totals.Card, money.totals.LayawayAmount,
         money.totals.CardCharge, money.totals.Cashback, money.TempCashback, money.totals.OfferTotal,
         money.totals.TotalTax, money.SaleCustomerId, money.CustomerCredit,
         money.CustomerCreditLimit});
    // One commit covers both the parked rows and the money, so a failure leaves neither of them
    // behind.
    work.commit();
}

ResumedSale SuspendStore::Resume(qint64 invoiceId)
{
    Transaction work(m_till.db);
    ResumedSale out;
    // The lock makes a second resume of the same sale (another till on the
    // same server) wait, then find it gone.
    const Rows saved = m_till.db.query(
        QStringLiteral("select * from suspendedsale where invoiceid=? for update"), {invoiceId});
    // The sale was already resumed or was never suspended: found stays false and the transaction
    // is left uncommitted.
    if (saved.isEmpty())
        return out;
    out.found = true;
    // The grid is rebuilt in a fixed order: lines, then offer rows, then tax rows, then the parked
    // tender and adjustment rows.
    out.rows = lineRows(invoiceId, &out.lineCount);
    out.rows += OfferEngine(m_till).OfferRows(invoiceId).rows;
    out.rows += TaxEngine(m_till).TaxRows(invoiceId).rows;

    const Row& parked = saved.first();
    SuspendedMoney& m = out.money;
    InvoiceTotals& t = m.totals;
    t.SubTotal = parked.number(QStringLiteral("subtotal"));
    t.NetTotal = parked.number(QStringLiteral("nettotal"));
    t.DiscountAmount = parked.number(QStringLiteral("discountamount"));
    t.CashPaid = parked.number(QStringLiteral("cashpaid"));
    t.CouponPaid = parked.number(QStringLiteral("couponpaid"));
    t.Card = parked.number(QStringLiteral("card"));
    t.LayawayAmount = parked.number(QStringLiteral("layawayamount"));
    t.CardCharge = parked.number(QStringLiteral("cardcharge"));
    t.Cashback = parked.number(QStringLiteral("cashback"));
    t.OfferTotal = parked.number(QStringLiteral("offertotal"));
    t.TotalTax = parked.number(QStringLiteral("totaltax"));
    m.TempCashback = parked.number(QStringLiteral("tempcashback"));
    m.SaleCustomerId = parked.integer(QStringLiteral("salecustomerid"));
    m.CustomerCredit = parked.number(QStringLiteral("customercredit"));
    m.CustomerCreditLimit = parked.number(QStringLiteral("customercreditlimit"));

    // tempgrid has no key of its own; rows come back in the order written.
    for (const Row& r :
         m_till.db.query(QStringLiteral("select * from tempgrid where invoiceid=?"), {invoiceId}))
        out.rows.append(
            {r.text(QStringLiteral("col1")), r.text(QStringLiteral("col2")), r.text(QStringLiteral("col3"))});

    // The parked rows are deleted in the same transaction that locked them, so a second resume
    // finds nothing.
    m_till.db.ExecuteSql(QStringLiteral("delete from tempgrid where invoiceid=?"), {invoiceId});
    m_till.db.ExecuteSql(QStringLiteral("delete from suspendedsale where invoiceid=?"), {invoiceId});
    work.commit();
    return out;
}

// The left join keeps a suspended invoice that has no invoicetill row, and such an invoice matches
// any till. coalesce compares a null till name as ''. When several invoices match, the lowest
// invoiceid wins.
qint64 SuspendStore::FindSuspendedInvoice(const QString& tillName)
{
    return m_till.db
        .scalar(QStringLiteral("select s.invoiceid from suspendedsale s left join invoicetill t on t.invoiceid = s.invoiceid "
                               "where t.till = coalesce(?, '') or t.invoiceid is null order by s.invoiceid asc limit 1"),
                {tillName})
        .toLongLong();
}

// Newest first: the invoice must have no end time, must not be cancelled and must not be in
// suspendedsale.
qint64 SuspendStore::FindUnfinishedInvoice(const QString& tillName)
{
    // Completion and cancel both give the invoice its end time.
    return m_till.db
        .scalar(QStringLiteral("select i.invoiceid from invoicetill t join invoice i on i.invoiceid = t.invoiceid "
                               "where t.till = coalesce(?, '') and i.endtime is null and i.cancel = 0 "
                               "and not exists (select 1 from suspendedsale s where s.invoiceid = i.invoiceid) "
                               "order by i.invoiceid desc limit 1"),
                {tillName})
        .toLongLong();
}

ResumedSale SuspendStore::Unfinished(qint64 invoiceId)
{
    ResumedSale out;
    // Only reads, with no transaction: nothing is locked or deleted.
    const Rows invoice =
        m_till.db.query(QStringLiteral("select customerid from invoice where invoiceid=?"), {invoiceId});
    if (invoice.isEmpty())
        return out;
    out.found = true;
    out.rows = lineRows(invoiceId, &out.lineCount);
    const OfferEngine::Result offers = OfferEngine(m_till).OfferRows(invoiceId);
    const TaxEngine::Result taxes = TaxEngine(m_till).TaxRows(invoiceId);
    out.rows += offers.rows;
    out.rows += taxes.rows;

    SuspendedMoney& m = out.money;
    // SubTotal sums the non-voided lines with positive units, which are the lines lineRows shows.
    // NetTotal equals it because no discounts or tenders were stored.
    m.totals.SubTotal =
        m_till.db
            .scalar(QStringLiteral("select coalesce(sum(totalamount), 0) from sale where invoiceid=? and units > 0 "
                                   "and voidcancel = 0"),
                    {invoiceId})
            .toDouble();
    m.totals.NetTotal = m.totals.SubTotal;
    m.totals.OfferTotal = offers.OfferTotal;
    m.totals.TotalTax = taxes.TotalTax;
    m.SaleCustomerId = invoice.first().integer(QStringLiteral("customerid"));
    // An id of 0 or below means no customer. An id with no customer row is reset to 0, and credit
    // and limit stay 0.
    if (m.SaleCustomerId > 0) {
        const Rows customer = m_till.db.query(
            QStringLiteral("select credit, creditlimit from customer where customerid=?"), {m.SaleCustomerId});
        if (customer.isEmpty()) {
            m.SaleCustomerId = 0;
        } else {
            m.CustomerCredit = customer.first().number(QStringLiteral("credit"));
            m.CustomerCreditLimit = customer.first().number(QStringLiteral("creditlimit"));
        }
    }
    return out;
}

// Counts up from *lineCount's current value rather than setting it, so the caller's counter must
// start at 0.
QList<GridRow> SuspendStore::lineRows(qint64 invoiceId, int* lineCount)
{
    QList<GridRow> rows;
    // Voided lines use up their line number but show no row.
    for (const Row& r : m_till.db.query(
             QStringLiteral("select * from sale where units > 0 and invoiceid=? order by saleid asc"),
             {invoiceId})) {
        // Every line counts, voided or not, so later lines keep their numbers. With lines A, B
        // (voided) and C, the grid shows 1 A and 3 C, and *lineCount ends at 3.
        ++*lineCount;
        if (r.integer(QStringLiteral("voidcancel")) != 0)
            continue;
        const qint64 units = r.integer(QStringLiteral("units"));
        const QString description = r.text(QStringLiteral("description"));
        // Two or more units show as, for example, "3 X Milk"; a single unit shows the description
        // alone.
        rows.append({QString::number(*lineCount),
                     units >= 2 ? QStringLiteral("%1 X %2").arg(units).arg(description) : description,
                     Fmt::Money(r.number(QStringLiteral("totalamount")))});
    }
    return rows;
}
