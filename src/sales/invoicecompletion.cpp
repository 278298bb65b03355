#include "sales/invoicecompletion.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <cmath>

LayawayOverLimit::LayawayOverLimit(qint64 customerId)
    : DbError(QStringLiteral("Layaway"), QStringLiteral("customer %1 would pass the credit limit").arg(customerId))
{
}

namespace {
// The invoice row holds what the receipt prints: whole pence.
double money(double pounds)
{
    return Fmt::RoundMoney(pounds);
}
} // namespace

void InvoiceCompletion::SaveInvoiceTotals(qint64 invoiceId, qint64 customerId, const InvoiceTotals& t)
{
    Transaction tx(m_till.db);
    m_till.db.ExecuteSql(
        QStringLiteral("update invoice set endtime=?, staff=?, total=?, discount=?, cardcharge=?, nettotal=?, card=?, "
                       "cash=?, coupon=?, layaway=?, cashback=?, changedue=? where invoiceid=?"),
        {m_till.clock.now().time(), m_till.session.CurrentStaff, money(t.SubTotal), money(t.DiscountAmount),
         money(t.CardCharge), t.amountToPay(), money(t.Card), money(t.CashPaid), money(t.CouponPaid),
         money(t.LayawayAmount), money(t.Cashback), money(std::abs(t.PaymentDue)), invoiceId});
    if (t.LayawayAmount > 0) {
        const double layaway = money(t.LayawayAmount);
        // The limit is checked on the balance as it is now, in the statement
        // that raises it: another till may have put a layaway on the same
        // account since this sale read it (the row lock makes the second
        // till wait for the first and then see its balance).
        const int updated = m_till.db.ExecuteSql(
            QStringLiteral("update customer set credit = credit + ? where customerid=? and credit + ? <= creditlimit + 0.005"),
            {layaway, customerId, layaway});
        if (updated < 1) {
            // Without its customer the layaway would be money owed to nobody.
            if (m_till.db.scalar(QStringLiteral("select count(*) from customer where customerid=?"), {customerId}).toInt() < 1)
                throw DbError(QStringLiteral("Layaway"), QStringLiteral("customer %1 not found").arg(customerId));
            throw LayawayOverLimit(customerId);
        }
    }
    tx.commit();
}

bool InvoiceCompletion::Complete(qint64 invoiceId, qint64 customerId, const InvoiceTotals& totals,
                                 const OfferDeductions& saveOfferDeductions)
{
    Session& s = m_till.session;
    s.QueryFailed = 0;
    QString failure;
    try {
        Transaction tx(m_till.db);
        SaveInvoiceTotals(invoiceId, customerId, totals);
        if (saveOfferDeductions)
            saveOfferDeductions();
        // A routine that reports the house way (QueryFailed) has already
        // shown its text; the unit of work must still not be committed.
        if (s.QueryFailed > 0)
            throw DbError(QStringLiteral("Offer deductions"), QStringLiteral("a query failed"));
        m_till.db.ExecuteSql(QStringLiteral("delete from tempitems where invoiceid=?"), {invoiceId});
        tx.commit();
        return true;
    } catch (const LayawayOverLimit& e) {
        s.QueryFailed = 1;
        m_till.log.WriteErrorLog(QStringLiteral("Completing invoice %1: %2").arg(invoiceId).arg(QString::fromLocal8Bit(e.what())));
        m_till.messages.ShowError(overLimitMessage());
        return false;
    } catch (const DbError& e) {
        if (e.connectionLost()) {
            m_till.log.WriteErrorLog(QStringLiteral("Completing invoice %1:").arg(invoiceId));
            m_till.db.reportQueryFailure(e, failureMessage());
            return false;
        }
        failure = e.what();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    s.QueryFailed = 1;
    m_till.log.WriteErrorLog(QStringLiteral("Completing invoice %1: %2").arg(invoiceId).arg(failure));
    m_till.messages.ShowError(failureMessage());
    return false;
}
