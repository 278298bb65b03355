#include "sales/sale.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "devices/cashdrawer.h"
#include "devices/poledisplay.h"
#include "devices/invoicereceipts.h"
#include "sales/cardpaymentrequests.h"
#include "sales/invoicecompletion.h"
#include "sales/offerengine.h"
#include "sales/taxengine.h"
#include "sales/tenderrules.h"

#include <cmath>

// The money side of the sale: totals, adjustments, tenders and completion.

namespace {
// Every amount of the sale is whole pence, made so once by the one rule.
double money(double pounds)
{
    return Fmt::RoundMoney(pounds);
}

// An engine's rows take the place of the ones it gave before, at the end.
void replaceRows(SaleGridModel& grid, bool (*isKind)(const QString&), const QList<GridRow>& rows)
{
    for (int i = grid.size() - 1; i >= 0; --i)
        if (isKind(grid.row(i).code))
            grid.removeAt(i);
    for (const GridRow& row : rows)
        grid.append(row);
}
} // namespace

void Sale::setTenderDevices(CashDrawer* drawer, InvoiceReceipts* receipts, CardPaymentRequests* card)
{
    m_drawer = drawer;
    m_receipts = receipts;
    m_card = card;
    if (m_card)
        m_card->setOutcomes(this);
}

bool Sale::isTenderAction(int action)
{
    return action == CardChargeAction || action == LayawayAction || action == DiscountAction || action == CardAction
        || action == CouponAction || action == CashBackAction;
}

QString Sale::cardUnavailableMessage()
{
    return QStringLiteral("Card processing is not available on this till. Nothing has been taken; "
                          "please take the card payment another way");
}

InvoiceTotals Sale::invoiceTotals() const
{
    return *this;
}

void Sale::restoreTotals(const InvoiceTotals& t)
{
    const double due = PaymentDue;
    static_cast<InvoiceTotals&>(*this) = t;
    PaymentDue = due;
}

QString Sale::cardBusyMessage()
{
    return QStringLiteral("Already a Credit/Debit card transaction is in process");
}

bool Sale::cardBusy()
{
    if (!m_cardWaiting)
        return false;
    m_till.messages.ShowError(cardBusyMessage());
    return true;
}

bool Sale::requireOpenInvoice()
{
    if (m_till.session.InvoiceOpen)
        return true;
    m_till.messages.ShowError(TenderRules::noInvoiceMessage());
    return false;
}

// The typed amount when there is one; otherwise the keypad is asked for and
// the action finishes at its Enter.
bool Sale::typedAmountOrKeypad(int action, double* amount)
{
    if (SaleKeypadAmount > 0) {
        *amount = SaleKeypadAmount;
        return true;
    }
    askKeypad(action);
    return false;
}

void Sale::askKeypad(int action)
{
    PendingKeypadAction = action;
    m_keypad.KeypadTarget = Keypad::Sales;
    emit keypadRequested();
}

bool Sale::requireTenderKeysOpen()
{
    if (m_tenderButtonsEnabled)
        return true;
    // Whoever calls (a stale keypad Enter, a late card approval), no money is
    // taken on offer and tax totals the basket has moved away from.
    m_till.messages.ShowError(TenderRules::netTotalFirstMessage());
    emit changed();
    return false;
}

void Sale::tenderKey(int action, void (Sale::*tender)(double))
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice() || !requireTenderKeysOpen())
        return;
    double amount = 0;
    if (typedAmountOrKeypad(action, &amount))
        (this->*tender)(amount);
}

void Sale::showTender(const QString& caption, const QString& poleCaption, double amount)
{
    setDisplay(caption, Fmt::Money(amount));
    m_pole.DisplayItemOnly(poleCaption, Fmt::Money(amount));
}

// ---- Totals -------------------------------------------------------------

bool Sale::CalculateOfferAndTaxes()
{
    const qint64 invoiceId = m_till.session.CurrentInvoiceId;
    const OfferEngine::Result offers = OfferEngine(m_till).CalculateOffer(invoiceId);
    if (!offers.ok)
        return false;
    replaceRows(m_grid, OfferEngine::isOfferRow, offers.rows);
    OfferTotal = offers.OfferTotal;

    const TaxEngine::Result taxes = TaxEngine(m_till).CalculateTaxes(invoiceId);
    if (!taxes.ok)
        return false;
    replaceRows(m_grid, TaxEngine::isTaxRow, taxes.rows);
    TotalTax = taxes.TotalTax;
    return true;
}

void Sale::UpdatePaymentDue()
{
    PaymentDue = TenderRules::PaymentDue(*this);
}

void Sale::NetTotalKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice())
        return;
    ClearSaleKeypad();
    // Money is taken only on totals the engines have just worked out.
    if (!CalculateOfferAndTaxes()) {
        emit changed();
        return;
    }
    NetTotal = money(NetTotal + DiscountAmount);
    DiscountAmount = 0;
    RemoveDiscountRows();
    EnableTenderButtons();
    showTender(QStringLiteral("NET TOTAL"), QStringLiteral("Net Total"), amountToPay());
}

void Sale::PaymentDueKey()
{
    if (!requireOpenInvoice())
        return;
    if (!CalculateOfferAndTaxes()) {
        emit changed();
        return;
    }
    UpdatePaymentDue();
    showTender(QStringLiteral("PAYMENT DUE"), QStringLiteral("Payment Due"), PaymentDue);
}

// ---- Cash and completion ------------------------------------------------

bool Sale::nothingLeftToPay() const
{
    return TenderRules::PaymentDue(*this) <= 0;
}

void Sale::CashKey()
{
    if (cardBusy())
        return;
    // Without an open sale there is nothing to pay or complete.
    if (!m_till.session.InvoiceOpen)
        return;
    if (!requireTenderKeysOpen())
        return;
    // Once the money covers the sale (after a completion that failed, say),
    // cash typed again is the same cash again: CASH only completes.
    if (nothingLeftToPay())
        ClearSaleKeypad();
    if (SaleKeypadAmount > 0) {
        const double cash = money(SaleKeypadAmount);
        CashPaid = money(CashPaid + cash);
        m_grid.append({QStringLiteral("-C"), QStringLiteral("Cash Payment"), Fmt::Money(cash)});
        SaleKeypadAmount = 0;
    }
    FinalizePayment();
}

void Sale::NoteKey(int index)
{
    if (cardBusy())
        return;
    if (!m_till.session.InvoiceOpen || index < 0 || index >= NoteCount)
        return;
    if (!requireTenderKeysOpen())
        return;
    const double value = NoteValues[size_t(index)];
    // The note is the cash handed over; a typed amount it replaces must not
    // be added again by a later CASH.
    ClearSaleKeypad();
    // With nothing left to pay the key only completes: a note pressed again
    // after a failed completion is the note already counted.
    if (!nothingLeftToPay()) {
        CashPaid = money(CashPaid + value);
        m_grid.append({QStringLiteral("-C"), QStringLiteral("Cash Payment"), Fmt::Money(value)});
    }
    FinalizePayment();
}

bool Sale::FinalizePayment()
{
    if (cardBusy())
        return false;
    Session& s = m_till.session;
    if (!s.InvoiceOpen || !requireTenderKeysOpen())
        return false;
    s.QueryFailed = 0;
    UpdatePaymentDue();
    if (PaymentDue > 0) {
        showTender(QStringLiteral("CASH"), QStringLiteral("Cash"), CashPaid);
        return false;
    }
    const qint64 invoiceId = s.CurrentInvoiceId;
    const double change = std::abs(PaymentDue);
    const double handOver = change + Cashback;
    // All of the sale or none of it: on a failure the sale stays on screen,
    // unrecorded, and the cashier can complete it again.
    InvoiceCompletion completion(m_till);
    const bool saved = completion.Complete(invoiceId, SaleCustomerId, invoiceTotals(),
                                           [this, invoiceId] { OfferEngine(m_till).SaveOfferDeductions(invoiceId); });
    if (!saved) {
        // The money stays on the sale as taken; the message says to press
        // CASH again, not to take it again.
        showTender(QStringLiteral("CASH"), QStringLiteral("Cash"), CashPaid);
        return false;
    }
    ClearAll();
    s.InvoiceOpen = false;
    DisableTenderButtons();
    setDisplay(QStringLiteral("CHANGE DUE"), Fmt::Money(change));
    m_pole.DisplayItemOnly(QStringLiteral("Change due"), Fmt::Money(handOver));
    // RECEIPT, now and later, prints this till's own invoice: with two tills
    // the newest invoice may be the other one's.
    s.LastInvoiceId = invoiceId;
    if (m_drawer)
        m_drawer->OpenCashDrawer();
    if (s.AutoReceipt && m_receipts)
        m_receipts->PrintLastInvoice();
    emit m_till.events.saleCompleted(invoiceId);
    return true;
}

bool Sale::SaveInvoiceTotals()
{
    try {
        InvoiceCompletion(m_till).SaveInvoiceTotals(m_till.session.CurrentInvoiceId, SaleCustomerId, invoiceTotals());
        return true;
    } catch (const DbError& e) {
        reportFailure(e, e.text());
        return false;
    }
}

// ---- Tenders and adjustments --------------------------------------------

void Sale::CardKey()
{
    tenderKey(CardAction, &Sale::cardTender);
}

void Sale::cardTender(double amount)
{
    amount = money(amount);
    SaleKeypadAmount = 0;
    if (m_till.session.CardProcess) {
        if (!m_card) {
            m_till.messages.ShowError(cardUnavailableMessage());
            emit changed();
            return;
        }
        TempCard = amount;
        m_cardWaiting = true;
        emit changed();
        // The card total changes only when the terminal approves; the
        // outcome may come before this returns (no connection at all).
        if (TempCashback > 0)
            m_card->RequestCardCashbackPayment(TempCard, TempCashback);
        else
            m_card->RequestCardPayment(TempCard);
        return;
    }
    // Taken on a stand-alone card machine: recorded as it stands.
    Card = money(Card + amount);
    m_grid.append({QStringLiteral("-B"), QStringLiteral("Card Payment"), Fmt::Money(amount)});
    showTender(QStringLiteral("CARD PAYMENT"), QStringLiteral("Card Payment"), amount);
}

// ---- The card terminal's answer -----------------------------------------

void Sale::cardRequestEnded()
{
    m_cardWaiting = false;
    SaleKeypadAmount = 0;
    saleunits = 1;
    TempCard = 0;
}

bool Sale::CardPaymentApproved(const Approval& approval)
{
    cardRequestEnded();
    const double amount = money(approval.amount);
    const double cashback = money(approval.cashback);
    Card = money(Card + amount);
    m_grid.append({QStringLiteral("-B"), QStringLiteral("Card Payment"), Fmt::Money(amount)});
    if (cashback > 0) {
        // The pending cash back has its "-Q" row already; now it is paid.
        Cashback = money(Cashback + cashback);
        TempCashback = 0;
        showTender(QStringLiteral("CARD AND CASH BACK"), QStringLiteral("Card And Cash Back"), amount + cashback);
    } else {
        showTender(QStringLiteral("CARD PAYMENT"), QStringLiteral("Card Payment"), amount);
    }
    // The customer's card has been charged: the invoice row says so at once,
    // so a crash or a cancelled sale cannot lose it.
    const qint64 invoiceId = m_till.session.CurrentInvoiceId;
    try {
        m_till.db.ExecuteSql(QStringLiteral("update invoice set card=?, cashback=? where invoiceid=?"),
                             {Card, Cashback, invoiceId});
        return true;
    } catch (const DbError& e) {
        m_till.log.WriteErrorLog(QStringLiteral("Card payment approved but not saved: invoice %1, card %2, cash back %3, "
                                                "authorisation code %4, EFT sequence no %5: %6")
                                     .arg(invoiceId)
                                     .arg(Fmt::Money(amount), Fmt::Money(cashback), approval.authorisationCode,
                                          approval.eftSequence, e.text()));
        m_till.messages.ShowError(QStringLiteral("The card payment of %1 was approved, but it could not be saved: %2. "
                                                 "It stays on this sale; complete the sale as usual.")
                                      .arg(Fmt::Money(amount + cashback), e.text()));
        return false;
    }
}

void Sale::CardPaymentRefused()
{
    // A refused cash back stays pending for the next attempt.
    cardRequestEnded();
    emit changed();
}

void Sale::CardPaymentUnanswered()
{
    cardRequestEnded();
    emit changed();
}

void Sale::CouponKey()
{
    tenderKey(CouponAction, &Sale::couponTender);
}

void Sale::couponTender(double amount)
{
    amount = money(amount);
    CouponPaid = money(CouponPaid + amount);
    m_grid.append({QStringLiteral("-V"), QStringLiteral("Coupon Payment"), Fmt::Money(amount)});
    SaleKeypadAmount = 0;
    showTender(QStringLiteral("COUPON"), QStringLiteral("Coupon"), CouponPaid);
}

void Sale::LayawayKey()
{
    tenderKey(LayawayAction, &Sale::layawayTender);
}

void Sale::layawayTender(double amount)
{
    amount = money(amount);
    SaleKeypadAmount = 0;
    const QString refusal = TenderRules::CheckLayaway(SaleCustomerId, amount, CustomerCredit, CustomerCreditLimit);
    if (!refusal.isEmpty()) {
        // A layaway already on the sale stays as it is, with its row.
        m_till.messages.ShowError(refusal);
        emit changed();
        return;
    }
    LayawayAmount = amount;
    RemoveLayawayRows();
    m_grid.append({QStringLiteral("-L"), QStringLiteral("Layaway"), Fmt::Money(amount)});
    showTender(QStringLiteral("LAYAWAY"), QStringLiteral("Layaway"), LayawayAmount);
}

void Sale::CreditChargeKey()
{
    tenderKey(CardChargeAction, &Sale::cardChargeTender);
}

void Sale::cardChargeTender(double amount)
{
    CardCharge = money(amount);
    RemoveCardChargeRows();
    m_grid.append({QStringLiteral("-R"), QStringLiteral("Card Charge"), Fmt::Money(CardCharge)});
    NetTotal = money(SubTotal - DiscountAmount + CardCharge);
    SaleKeypadAmount = 0;
    salepercent = 0;
    showTender(QStringLiteral("CREDITCARD CHARGE"), QStringLiteral("Card Charge"), CardCharge);
}

void Sale::CashBackKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice())
        return;
    if (SaleKeypadAmount > 0 && m_till.session.CashbackEnabled) {
        const double amount = SaleKeypadAmount;
        SaleKeypadAmount = 0;
        salepercent = 0;
        cashBackTender(amount);
        return;
    }
    askKeypad(CashBackAction);
}

void Sale::cashBackTender(double amount)
{
    if (TempCashback > 0) {
        m_till.messages.ShowError(TenderRules::secondCashbackMessage());
        emit changed();
        return;
    }
    // Always with its row, so a cash back entered by mistake can be voided.
    amount = money(amount);
    TempCashback = amount;
    m_grid.append({QStringLiteral("-Q"), QStringLiteral("Cash Back"), Fmt::Money(amount)});
    showTender(QStringLiteral("CASH BACK"), QStringLiteral("Cash Back"), amount);
}

void Sale::PercentKey()
{
    if (SaleKeypadAmount > 0) {
        salepercent = SaleKeypadAmount;
        SaleKeypadAmount = 0;
        setDisplay(Fmt::Number(salepercent) + QStringLiteral(" %"), QString());
        return;
    }
    salepercent = 0;
    emit changed();
}

void Sale::DiscountKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice() || !requireTenderKeysOpen())
        return;
    if (SaleKeypadAmount <= 0 && salepercent <= 0) {
        askKeypad(DiscountAction);
        return;
    }
    const double base = TenderRules::DiscountBase(invoiceTotals());
    QString refusal = TenderRules::CheckDiscountAmount(SaleKeypadAmount, base);
    if (refusal.isEmpty())
        refusal = TenderRules::CheckPercentKey(salepercent);
    if (!refusal.isEmpty()) {
        m_till.messages.ShowError(refusal);
        return;
    }
    // A percentage is rounded once, here, where the discount is made.
    DiscountAmount = money(SaleKeypadAmount > 0 ? SaleKeypadAmount : salepercent * base / 100);
    applyDiscount();
}

void Sale::applyDiscount()
{
    RemoveDiscountRows();
    m_grid.append({QStringLiteral("-S"), QStringLiteral("Discount"), Fmt::Money(DiscountAmount)});
    NetTotal = money(SubTotal - DiscountAmount + CardCharge);
    SaleKeypadAmount = 0;
    salepercent = 0;
    saleunits = 1;
    showTender(QStringLiteral("DISCOUNT"), QStringLiteral("Discount"), DiscountAmount);
}

// ---- The keypad's Enter -------------------------------------------------

void Sale::TenderKeypadReturn(int action, double value)
{
    if (cardBusy())
        return;
    if (value <= 0)
        return;
    // Cash back is no payment towards the sale; it is kept for the card.
    if (action != CashBackAction && !requireTenderKeysOpen())
        return;
    switch (action) {
    case CouponAction:
        couponTender(value);
        break;
    case LayawayAction:
        layawayTender(value);
        break;
    case CardChargeAction:
        cardChargeTender(value);
        break;
    case DiscountAction: {
        const QString refusal = TenderRules::CheckDiscountAmount(value, TenderRules::DiscountBase(invoiceTotals()));
        if (!refusal.isEmpty()) {
            m_till.messages.ShowError(refusal);
            return;
        }
        DiscountAmount = money(value);
        applyDiscount();
        break;
    }
    case CardAction:
        cardTender(value);
        break;
    case CashBackAction:
        if (m_till.session.CashbackEnabled)
            cashBackTender(value);
        break;
    default:
        break;
    }
}

void Sale::SKeypadPercentageReturn()
{
    if (cardBusy())
        return;
    if (!m_till.session.InvoiceOpen || PendingKeypadAction != DiscountAction)
        return;
    if (!requireTenderKeysOpen())
        return;
    const double percent = m_keypad.Result.Percent;
    const QString refusal = TenderRules::CheckKeypadPercent(percent);
    if (!refusal.isEmpty()) {
        m_till.messages.ShowError(refusal);
        return;
    }
    DiscountAmount = money(percent * TenderRules::DiscountBase(invoiceTotals()) / 100);
    applyDiscount();
}
