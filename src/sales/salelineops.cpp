// Void, Suspend, Resume, Cancel, No Sale, RECEIPT and Home of the sales
// screen. Every key that writes more than one row does its database work
// first, in one transaction, and changes the sale on screen only once that
// work is committed, so a failure leaves both as they were.

#include "sales/sale.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "devices/poledisplay.h"
#include "devices/invoicereceipts.h"
#include "sales/invoicecompletion.h"
#include "sales/suspendstore.h"
#include "sales/voidcancelstore.h"
#include "sales/voidrowkind.h"

#include <cmath>

namespace
{

// A row counts as a sale line only when its whole code parses as an integer.
bool isLineCode(const QString& code)
{
    bool number = false;
    code.toLongLong(&number);
    return number;
}

// Money is compared in whole pence, so 0.1 + 0.2 and 0.3 count as equal even though the doubles
// differ.
qint64 pence(double pounds)
{
    return qRound64(pounds * 100);
}

} // namespace

void Sale::Void()
{
    if (cardBusy())
        return;
    // Tender keys are switched off before any check, even when the void is then refused.
    DisableTenderButtons();
    Session& s = m_till.session;
    s.QueryFailed = 0;
    if (!s.InvoiceOpen || grid().isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Invalid operation."));
        return;
    }
    // With no valid selection, the first row is the one voided.
    const int index = m_selectedRow >= 0 && m_selectedRow < grid().size() ? m_selectedRow : 0;
    const GridRow row = grid().row(index);
    const double amount = row.amount.toDouble();
    // The row's code decides its kind; None leaves without a message.
    const VoidRowKind kind = CheckVoidItem(row.code);
    switch (kind) {
    case VoidRowKind::None:
        return;
    case VoidRowKind::Tax:
    case VoidRowKind::Offer:
        m_till.messages.ShowError(QStringLiteral("Invalid void operation"));
        return;
    case VoidRowKind::CardPayment:
        m_till.messages.ShowError(QStringLiteral("Card payment cannot be cancelled"));
        return;
    case VoidRowKind::Line:
        voidLine(index);
        return;
    case VoidRowKind::Cashback:
        // Only the cash back still waiting for the card terminal can go.
        if (pence(amount) != pence(m_basket.pendingCashback())) {
            m_till.messages.ShowError(QStringLiteral("This cash back already gone through"));
            return;
        }
        break;
    default:
        break;
    }
    // Cash back and every kind not handled above are voided in the basket only, with no database
    // work here.
    m_basket.voidRow(index, kind, amount);
    m_selectedRow = -1;
    emit changed();
}

void Sale::voidLine(int index)
{
    // The line's sale row is found by its place among the live lines.
    int position = 0;
    // Counts the line rows up to and including index, so the count starts at 1: with rows line,
    // tax, line and index 2, position is 2.
    for (int i = 0; i <= index; ++i)
        if (isLineCode(grid().row(i).code))
            ++position;
    // The count runs first, but a non-line row at index stops here with nothing done.
    if (!isLineCode(grid().row(index).code))
        return;
    VoidedLine voided;
    try {
        // The database void comes first; if it throws, the grid and the basket are unchanged.
        voided = VoidCancelStore(m_till.db).VoidLine(m_till.session.CurrentInvoiceId, position);
    } catch (const DbError& e) {
        reportFailure(e, unexpectedError(5));
        emit changed();
        return;
    }
    // What the line added, as the invoice keeps it; the grid's text is only
    // its picture.
    const double amount = voided.totalamount;
    m_basket.removeLine(index, amount);
    pole().ShowPoleTwoLines(QStringLiteral("Void"), Fmt::Money(amount), QStringLiteral("Sub Total"),
                            Fmt::Money(m_basket.totals().SubTotal));
    m_selectedRow = -1;
    // Once the line is gone, the basket's adjustments are dropped.
    m_basket.dropAdjustments();
    setDisplay(QStringLiteral("VOID"), QString());
}

void Sale::Suspend()
{
    if (cardBusy())
        return;
    Session& s = m_till.session;
    s.QueryFailed = 0;
    // Only one sale can be suspended at a time; a remembered id blocks a second.
    if (!s.InvoiceOpen || m_suspendedInvoiceId != 0) {
        m_till.messages.ShowError(
            QStringLiteral("Already an invoice suspended or current invoice not found"));
        return;
    }
    try {
        // Rows and money are written before anything on screen changes, so a failure leaves the
        // sale open and untouched.
        SuspendStore(m_till).Suspend(s.CurrentInvoiceId, grid().rows(), m_basket.suspendedMoney());
    } catch (const DbError& e) {
        reportFailure(e,
                      QStringLiteral("The sale could not be suspended. It is still open, please try again."));
        return;
    }
    // The remembered id is what Resume restores, and with the invoice closed both Resume and Home
    // are allowed.
    m_suspendedInvoiceId = s.CurrentInvoiceId;
    s.InvoiceOpen = false;
    ClearAll();
    DisableTenderButtons();
    m_selectedRow = -1;
    setDisplay(QStringLiteral("SUSPENDED"), QString());
    pole().DisplayItemOnly(QStringLiteral("Suspended"), QString());
}

void Sale::Resume()
{
    if (cardBusy())
        return;
    Session& s = m_till.session;
    // With a sale open or none suspended, the key does nothing and shows no message.
    if (s.InvoiceOpen || m_suspendedInvoiceId <= 0)
        return;
    s.QueryFailed = 0;
    ResumedSale back;
    try {
        back = SuspendStore(m_till).Resume(m_suspendedInvoiceId);
    } catch (const DbError& e) {
        reportFailure(e, unexpectedError(4));
        return;
    }
    // A suspended sale that is no longer found is forgotten, so the key stops trying it.
    if (!back.found) {
        m_suspendedInvoiceId = 0;
        m_till.messages.ShowError(QStringLiteral(
            "The suspended sale could not be found; it may have been resumed on another till"));
        emit changed();
        return;
    }
    // The suspended id becomes the current invoice before the basket is rebuilt from it.
    s.CurrentInvoiceId = m_suspendedInvoiceId;
    DisableTenderButtons();
    m_basket.restore(back);
    s.InvoiceOpen = true;
    m_suspendedInvoiceId = 0;
    m_selectedRow = -1;
    setDisplay(QStringLiteral("RESUMED"), QString());
    pole().ShowPoleTwoLines(QStringLiteral("Resumed"), QString(), QStringLiteral("Sub Total"),
                            Fmt::Money(m_basket.totals().SubTotal));
}

void Sale::Cancel()
{
    if (cardBusy())
        return;
    Session& s = m_till.session;
    if (!s.InvoiceOpen)
        return;
    s.QueryFailed = 0;
    // Nothing changes unless the cashier answers Yes.
    if (m_till.messages.AskConfirm(QStringLiteral("Do you want to cancel this sale?")) != Messages::Yes)
        return;
    // What was taken so far goes back to the customer. A layaway is no money
    // taken, and the abandoned sale must not go on the customer's account.
    const InvoiceTotals taken = m_basket.totals();
    // Money taken is handed back as a negative amount due: 10.00 cash and 5.50 card give -15.50,
    // shown as 15.50 change due.
    const double due = -Fmt::RoundMoney(taken.CouponPaid + taken.CashPaid + taken.Card);
    try {
        // Cancelling and saving the totals share one transaction; an exception skips the commit,
        // and nothing on screen changes.
        Transaction work(m_till.db);
        VoidCancelStore(m_till.db).CancelInvoice(s.CurrentInvoiceId);
        InvoiceTotals totals = taken;
        totals.LayawayAmount = 0;
        totals.PaymentDue = due;
        InvoiceCompletion(m_till).SaveInvoiceTotals(s.CurrentInvoiceId, m_basket.customerId(), totals);
        work.commit();
    } catch (const DbError& e) {
        reportFailure(e, unexpectedError(3));
        return;
    }
    // The cancelled invoice becomes the last invoice, as a completed sale does.
    s.LastInvoiceId = s.CurrentInvoiceId;
    m_basket.setPaymentDue(due);
    setDisplay(QStringLiteral("CHANGE DUE"), Fmt::Money(std::abs(due)));
    pole().DisplayItemOnly(QStringLiteral("Change due"), Fmt::Money(std::abs(due)));
    ClearAll();
    s.InvoiceOpen = false;
    DisableTenderButtons();
    m_selectedRow = -1;
    emit changed();
}

void Sale::NoSale()
{
    // Only the display changes; no invoice is touched.
    setDisplay(QStringLiteral("NO SALE"), QString());
}

void Sale::Receipt()
{
    // Without a receipts device the key does nothing.
    if (InvoiceReceipts* receipts = m_tender.receipts())
        receipts->PrintLastInvoice();
}

void Sale::Home()
{
    if (cardBusy())
        return;
    // The main menu is refused while a sale is open, so a sale is never left behind unsuspended.
    if (m_till.session.InvoiceOpen) {
        m_till.messages.ShowError(QStringLiteral("Please finish or suspend current transaction"));
        return;
    }
    emit mainMenuRequested();
}

bool Sale::ResumeUnfinishedSale()
{
    Session& s = m_till.session;
    // Runs only with no sale open, so it cannot replace one.
    if (s.InvoiceOpen)
        return false;
    ResumedSale back;
    qint64 id = 0;
    try {
        SuspendStore store(m_till);
        // Looks up an invoice left open under this till's name; when none is found, it returns
        // false.
        id = store.FindUnfinishedInvoice(s.TillName);
        if (id <= 0)
            return false;
        back = store.Unfinished(id);
    } catch (const DbError& e) {
        // A database failure is reported, and the screen is left as it was.
        reportFailure(e, e.text());
        return false;
    }
    if (!back.found)
        return false;
    // The screen is cleared before the found sale is restored into it.
    ClearAll();
    s.CurrentInvoiceId = id;
    // Tenders taken on screen were never written: no cash back comes back.
    back.money.TempCashback = 0;
    m_basket.restore(back);
    s.InvoiceOpen = true;
    m_selectedRow = -1;
    DisableTenderButtons();
    m_till.log.WriteErrorLog(QStringLiteral("Invoice %1 was left open by the last run; resumed").arg(id));
    setDisplay(QStringLiteral("RESUMED"), QString());
    pole().ShowPoleTwoLines(QStringLiteral("Resumed"), QString(), QStringLiteral("Sub Total"),
                            Fmt::Money(m_basket.totals().SubTotal));
    return true;
}

void Sale::FindSuspendedSale()
{
    try {
        // On failure the id is reset to 0, so Resume finds nothing to restore.
        m_suspendedInvoiceId = SuspendStore(m_till).FindSuspendedInvoice(m_till.session.TillName);
    } catch (const DbError& e) {
        m_suspendedInvoiceId = 0;
        reportFailure(e, e.text());
    }
}
