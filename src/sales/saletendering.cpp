#include "sales/saletendering.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "devices/cashdrawer.h"
#include "devices/invoicereceipts.h"
#include "devices/poledisplay.h"
#include "sales/basket.h"
#include "sales/cardpaymentrequests.h"
#include "sales/invoicecompletion.h"
#include "sales/linestore.h"
#include "sales/offerengine.h"
#include "sales/saleentry.h"
#include "sales/salepresenter.h"
#include "sales/taxengine.h"
#include "sales/tenderrules.h"

#include <cmath>

namespace {
double money(double pounds)
{
    return Fmt::RoundMoney(pounds);
}
} // namespace

SaleTendering::SaleTendering(TillContext& till, Keypad& keypad, SaleEntry& entry, Basket& basket,
                             SalePresenter& view, std::function<void()> endSale)
    : m_till(till), m_keypad(keypad), m_entry(entry), m_basket(basket), m_view(view), m_endSale(std::move(endSale))
{
}

void SaleTendering::setDevices(CashDrawer* drawer, InvoiceReceipts* receipts, CardPaymentRequests* card)
{
    m_drawer = drawer;
    m_receipts = receipts;
    m_card = card;
    if (m_card)
        m_card->setOutcomes(this);
}

bool SaleTendering::isTenderAction(int action)
{
    return action == CardChargeAction || action == LayawayAction || action == DiscountAction || action == CardAction
        || action == CouponAction || action == CashBackAction;
}

QString SaleTendering::cardUnavailableMessage()
{
    return QStringLiteral("Card processing is not available on this till. Nothing has been taken; "
                          "please take the card payment another way");
}

QString SaleTendering::cardBusyMessage()
{
    return QStringLiteral("Already a Credit/Debit card transaction is in process");
}

bool SaleTendering::cardBusy()
{
    if (!m_cardWaiting)
        return false;
    m_till.messages.ShowError(cardBusyMessage());
    return true;
}

bool SaleTendering::requireOpenInvoice()
{
    if (m_till.session.InvoiceOpen)
        return true;
    m_till.messages.ShowError(TenderRules::noInvoiceMessage());
    return false;
}

// The typed amount when there is one; otherwise the keypad is asked for and
// the action finishes at its Enter.
bool SaleTendering::typedAmountOrKeypad(int action, double* amount)
{
    if (m_entry.typedAmount() > 0) {
        *amount = m_entry.typedAmount();
        return true;
    }
    askKeypad(action);
    return false;
}

void SaleTendering::askKeypad(int action)
{
    m_entry.setPendingAction(action);
    m_keypad.KeypadTarget = Keypad::Sales;
    m_view.requestKeypad();
}

bool SaleTendering::requireTenderKeysOpen()
{
    if (m_view.tenderKeysEnabled())
        return true;
    // Whoever calls (a stale keypad Enter, a late card approval), no money is
    // taken on offer and tax totals the basket has moved away from.
    m_till.messages.ShowError(TenderRules::netTotalFirstMessage());
    m_view.refresh();
    return false;
}

void SaleTendering::tenderKey(int action, void (SaleTendering::*tender)(double))
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice() || !requireTenderKeysOpen())
        return;
    double amount = 0;
    if (typedAmountOrKeypad(action, &amount))
        (this->*tender)(amount);
}

// ---- Totals -------------------------------------------------------------

bool SaleTendering::CalculateOfferAndTaxes()
{
    const qint64 invoiceId = m_till.session.CurrentInvoiceId;
    const OfferEngine::Result offers = OfferEngine(m_till).CalculateOffer(invoiceId);
    if (!offers.ok)
        return false;
    m_basket.setOffers(offers.rows, offers.OfferTotal);

    const TaxEngine::Result taxes = TaxEngine(m_till).CalculateTaxes(invoiceId);
    if (!taxes.ok)
        return false;
    m_basket.setTaxes(taxes.rows, taxes.TotalTax);
    return true;
}

void SaleTendering::NetTotalKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice())
        return;
    m_entry.clearTyped();
    // Money is taken only on totals the engines have just worked out.
    if (!CalculateOfferAndTaxes()) {
        m_view.refresh();
        return;
    }
    m_basket.undoDiscount();
    m_view.enableTenderKeys();
    m_view.showTender(QStringLiteral("NET TOTAL"), QStringLiteral("Net Total"), m_basket.totals().amountToPay());
}

void SaleTendering::PaymentDueKey()
{
    if (!requireOpenInvoice())
        return;
    if (!CalculateOfferAndTaxes()) {
        m_view.refresh();
        return;
    }
    m_basket.updatePaymentDue();
    m_view.showTender(QStringLiteral("PAYMENT DUE"), QStringLiteral("Payment Due"), m_basket.totals().PaymentDue);
}

// ---- Cash and completion ------------------------------------------------

bool SaleTendering::nothingLeftToPay() const
{
    return TenderRules::PaymentDue(m_basket.totals()) <= 0;
}

void SaleTendering::CashKey()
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
        m_entry.clearTyped();
    if (m_entry.typedAmount() > 0) {
        m_basket.addCash(m_entry.typedAmount());
        m_entry.setTypedAmount(0);
    }
    FinalizePayment();
}

void SaleTendering::NoteKey(int index)
{
    if (cardBusy())
        return;
    if (!m_till.session.InvoiceOpen || index < 0 || index >= SaleEntry::NoteCount)
        return;
    if (!requireTenderKeysOpen())
        return;
    const double value = m_entry.noteValues()[size_t(index)];
    // The note is the cash handed over; a typed amount it replaces must not
    // be added again by a later CASH.
    m_entry.clearTyped();
    // With nothing left to pay the key only completes: a note pressed again
    // after a failed completion is the note already counted.
    if (!nothingLeftToPay())
        m_basket.addCash(value);
    FinalizePayment();
}

bool SaleTendering::FinalizePayment()
{
    if (cardBusy())
        return false;
    Session& s = m_till.session;
    if (!s.InvoiceOpen || !requireTenderKeysOpen())
        return false;
    s.QueryFailed = 0;
    m_basket.updatePaymentDue();
    const InvoiceTotals totals = m_basket.totals();
    if (totals.PaymentDue > 0) {
        m_view.showTender(QStringLiteral("CASH"), QStringLiteral("Cash"), totals.CashPaid);
        return false;
    }
    const qint64 invoiceId = s.CurrentInvoiceId;
    const double change = std::abs(totals.PaymentDue);
    const double handOver = change + totals.Cashback;
    // All of the sale or none of it: on a failure the sale stays on screen,
    // unrecorded, and the cashier can complete it again.
    InvoiceCompletion completion(m_till);
    const bool saved = completion.Complete(invoiceId, m_basket.customerId(), totals,
                                           [this, invoiceId] { OfferEngine(m_till).SaveOfferDeductions(invoiceId); });
    if (!saved) {
        // The money stays on the sale as taken; the message says to press
        // CASH again, not to take it again.
        m_view.showTender(QStringLiteral("CASH"), QStringLiteral("Cash"), totals.CashPaid);
        return false;
    }
    m_endSale();
    s.InvoiceOpen = false;
    m_view.disableTenderKeys();
    m_view.setDisplay(QStringLiteral("CHANGE DUE"), Fmt::Money(change));
    m_view.pole().DisplayItemOnly(QStringLiteral("Change due"), Fmt::Money(handOver));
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

bool SaleTendering::SaveInvoiceTotals()
{
    try {
        InvoiceCompletion(m_till).SaveInvoiceTotals(m_till.session.CurrentInvoiceId, m_basket.customerId(),
                                                    m_basket.totals());
        return true;
    } catch (const DbError& e) {
        m_till.db.reportQueryFailure(e, e.text());
        return false;
    }
}

// ---- Tenders and adjustments --------------------------------------------

void SaleTendering::CardKey()
{
    tenderKey(CardAction, &SaleTendering::cardTender);
}

void SaleTendering::cardTender(double amount)
{
    amount = money(amount);
    m_entry.setTypedAmount(0);
    if (m_till.session.CardProcess) {
        if (!m_card) {
            m_till.messages.ShowError(cardUnavailableMessage());
            m_view.refresh();
            return;
        }
        m_basket.setPendingCard(amount);
        m_cardWaiting = true;
        m_view.refresh();
        // The card total changes only when the terminal approves; the
        // outcome may come before this returns (no connection at all).
        if (m_basket.pendingCashback() > 0)
            m_card->RequestCardCashbackPayment(m_basket.pendingCard(), m_basket.pendingCashback());
        else
            m_card->RequestCardPayment(m_basket.pendingCard());
        return;
    }
    // Taken on a stand-alone card machine: recorded as it stands.
    m_basket.addCard(amount);
    m_view.showTender(QStringLiteral("CARD PAYMENT"), QStringLiteral("Card Payment"), amount);
}

// ---- The card terminal's answer -----------------------------------------

void SaleTendering::cardRequestEnded()
{
    m_cardWaiting = false;
    m_entry.clearTyped();
    m_basket.setPendingCard(0);
}

bool SaleTendering::CardPaymentApproved(const Approval& approval)
{
    cardRequestEnded();
    const double amount = money(approval.amount);
    const double cashback = money(approval.cashback);
    m_basket.approveCard(amount, cashback);
    if (cashback > 0)
        m_view.showTender(QStringLiteral("CARD AND CASH BACK"), QStringLiteral("Card And Cash Back"), amount + cashback);
    else
        m_view.showTender(QStringLiteral("CARD PAYMENT"), QStringLiteral("Card Payment"), amount);
    // The customer's card has been charged: the invoice row says so at once,
    // so a crash or a cancelled sale cannot lose it.
    const qint64 invoiceId = m_till.session.CurrentInvoiceId;
    try {
        LineStore(m_till.db).SaveCardPayment(invoiceId, m_basket.totals().Card, m_basket.totals().Cashback);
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

void SaleTendering::CardPaymentRefused()
{
    // A refused cash back stays pending for the next attempt.
    cardRequestEnded();
    m_view.refresh();
}

void SaleTendering::CardPaymentUnanswered()
{
    cardRequestEnded();
    m_view.refresh();
}

void SaleTendering::CouponKey()
{
    tenderKey(CouponAction, &SaleTendering::couponTender);
}

void SaleTendering::couponTender(double amount)
{
    m_basket.addCoupon(amount);
    m_entry.setTypedAmount(0);
    m_view.showTender(QStringLiteral("COUPON"), QStringLiteral("Coupon"), m_basket.totals().CouponPaid);
}

void SaleTendering::LayawayKey()
{
    tenderKey(LayawayAction, &SaleTendering::layawayTender);
}

void SaleTendering::layawayTender(double amount)
{
    amount = money(amount);
    m_entry.setTypedAmount(0);
    const QString refusal = TenderRules::CheckLayaway(m_basket.customerId(), amount, m_basket.customerCredit(),
                                                      m_basket.customerCreditLimit());
    if (!refusal.isEmpty()) {
        // A layaway already on the sale stays as it is, with its row.
        m_till.messages.ShowError(refusal);
        m_view.refresh();
        return;
    }
    m_basket.setLayaway(amount);
    m_view.showTender(QStringLiteral("LAYAWAY"), QStringLiteral("Layaway"), m_basket.totals().LayawayAmount);
}

void SaleTendering::CreditChargeKey()
{
    tenderKey(CardChargeAction, &SaleTendering::cardChargeTender);
}

void SaleTendering::cardChargeTender(double amount)
{
    m_basket.setCardCharge(amount);
    m_entry.clearTypedAndPercent();
    m_view.showTender(QStringLiteral("CREDITCARD CHARGE"), QStringLiteral("Card Charge"),
                      m_basket.totals().CardCharge);
}

void SaleTendering::CashBackKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice())
        return;
    if (m_entry.typedAmount() > 0 && m_till.session.CashbackEnabled) {
        const double amount = m_entry.typedAmount();
        m_entry.clearTypedAndPercent();
        cashBackTender(amount);
        return;
    }
    askKeypad(CashBackAction);
}

void SaleTendering::cashBackTender(double amount)
{
    if (m_basket.pendingCashback() > 0) {
        m_till.messages.ShowError(TenderRules::secondCashbackMessage());
        m_view.refresh();
        return;
    }
    // Always with its row, so a cash back entered by mistake can be voided.
    m_basket.setPendingCashback(amount);
    m_view.showTender(QStringLiteral("CASH BACK"), QStringLiteral("Cash Back"), m_basket.pendingCashback());
}

void SaleTendering::PercentKey()
{
    if (m_entry.takePercent()) {
        m_view.setDisplay(Fmt::Number(m_entry.percent()) + QStringLiteral(" %"), QString());
        return;
    }
    m_view.refresh();
}

void SaleTendering::DiscountKey()
{
    if (cardBusy())
        return;
    if (!requireOpenInvoice() || !requireTenderKeysOpen())
        return;
    const double typed = m_entry.typedAmount();
    const double percent = m_entry.percent();
    if (typed <= 0 && percent <= 0) {
        askKeypad(DiscountAction);
        return;
    }
    const double base = TenderRules::DiscountBase(m_basket.totals());
    QString refusal = TenderRules::CheckDiscountAmount(typed, base);
    if (refusal.isEmpty())
        refusal = TenderRules::CheckPercentKey(percent);
    if (!refusal.isEmpty()) {
        m_till.messages.ShowError(refusal);
        return;
    }
    // A percentage is rounded once, here, where the discount is made.
    discountTender(typed > 0 ? typed : percent * base / 100);
}

void SaleTendering::discountTender(double amount)
{
    m_basket.setDiscount(amount);
    m_entry.clear();
    m_view.showTender(QStringLiteral("DISCOUNT"), QStringLiteral("Discount"), m_basket.totals().DiscountAmount);
}

// ---- The keypad's Enter -------------------------------------------------

void SaleTendering::TenderKeypadReturn(int action, double value)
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
        const QString refusal = TenderRules::CheckDiscountAmount(value, TenderRules::DiscountBase(m_basket.totals()));
        if (!refusal.isEmpty()) {
            m_till.messages.ShowError(refusal);
            return;
        }
        discountTender(value);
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

void SaleTendering::SKeypadPercentageReturn()
{
    if (cardBusy())
        return;
    if (!m_till.session.InvoiceOpen || m_entry.pendingAction() != DiscountAction)
        return;
    if (!requireTenderKeysOpen())
        return;
    const double percent = m_keypad.Result.Percent;
    const QString refusal = TenderRules::CheckKeypadPercent(percent);
    if (!refusal.isEmpty()) {
        m_till.messages.ShowError(refusal);
        return;
    }
    discountTender(percent * TenderRules::DiscountBase(m_basket.totals()) / 100);
}
