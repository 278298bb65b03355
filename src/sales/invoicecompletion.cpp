#include "sales/invoicecompletion.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <cmath>

void InvoiceCompletion::SaveInvoiceTotals(qint64 invoiceId, qint64 customerId, const InvoiceTotals& t)
{
    Transaction tx(m_till.db);
    m_till.db.ExecuteSql(
        QStringLiteral("update invoice set endtime=?, staff=?, total=?, discount=?, cardcharge=?, nettotal=?, card=?, "
                       "cash=?, coupon=?, layaway=?, cashback=?, changedue=? where invoiceid=?"),
        {m_till.clock.now().time(), m_till.session.CurrentStaff, t.SubTotal, t.DiscountAmount, t.CardCharge,
         t.amountToPay(), t.Card, t.CashPaid, t.CouponPaid, t.LayawayAmount, t.Cashback, std::abs(t.PaymentDue),
         invoiceId});
    if (t.LayawayAmount > 0) {
        const int updated = m_till.db.ExecuteSql(
            QStringLiteral("update customer set credit = credit + ? where customerid=?"), {t.LayawayAmount, customerId});
        // Without its customer the layaway would be money owed to nobody.
        if (updated < 1)
            throw DbError(QStringLiteral("Layaway"), QStringLiteral("customer %1 not found").arg(customerId));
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
    } catch (const DbError& e) {
        if (e.connectionLost()) {
            s.QueryFailed = 1;
            m_till.log.WriteErrorLog(QStringLiteral("Completing invoice %1:").arg(invoiceId));
            m_till.db.reportFailure(e, failureMessage());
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
