#pragma once

#include "sales/cardpaymentrequests.h"
#include "sales/invoicetotals.h"

#include <QString>
#include <functional>

class Basket;
class CashDrawer;
class InvoiceReceipts;
class Keypad;
class SaleEntry;
class SalePresenter;
struct TillContext;

/// The money keys of the sale: NET TOTAL and Payment Due (the offer and tax
/// engines run first), cash, notes, card, coupon, layaway, card charge,
/// discount, cash back, the keypad's Enter for those, and completion. Money
/// is written through the basket; the card terminal is asked through
/// CardPaymentRequests, whose outcome comes back here.
class SaleTendering : public CardPaymentOutcomes {
public:
    static constexpr int CardChargeAction = 27;
    static constexpr int LayawayAction = 28;
    static constexpr int DiscountAction = 29;
    static constexpr int CardAction = 30;
    static constexpr int CouponAction = 32;
    static constexpr int CashBackAction = 33;
    static bool isTenderAction(int action);
    static QString cardUnavailableMessage();
    static QString cardBusyMessage();

    /// `endSale` empties the sale after a completion (the façade's ClearAll).
    SaleTendering(TillContext& till, Keypad& keypad, SaleEntry& entry, Basket& basket, SalePresenter& view,
                  std::function<void()> endSale);

    void setDevices(CashDrawer* drawer, InvoiceReceipts* receipts, CardPaymentRequests* card);
    InvoiceReceipts* receipts() const { return m_receipts; }

    void NetTotalKey();
    void PaymentDueKey();
    void CashKey();
    void NoteKey(int index);
    void CardKey();
    void CouponKey();
    void LayawayKey();
    void CashBackKey();
    void DiscountKey();
    void PercentKey();
    void CreditChargeKey();
    void TenderKeypadReturn(int action, double value);
    void SKeypadPercentageReturn();

    // ---- The card terminal's answer ------------------------------------
    /// A card request is out: until its outcome comes, nothing may change
    /// or leave the sale (its amounts were fixed when it was sent).
    bool cardRequestWaiting() const { return m_cardWaiting; }
    /// True, with the message, while a card request waits for its answer.
    bool cardBusy();
    bool CardPaymentApproved(const Approval& approval) override;
    void CardPaymentRefused() override;
    void CardPaymentUnanswered() override;

    bool CalculateOfferAndTaxes();
    bool FinalizePayment();
    bool SaveInvoiceTotals();

private:
    bool requireOpenInvoice();
    /// False, with a message, when the basket changed since NET TOTAL.
    bool requireTenderKeysOpen();
    /// The money taken already covers the sale.
    bool nothingLeftToPay() const;
    bool typedAmountOrKeypad(int action, double* amount);
    void askKeypad(int action);
    void tenderKey(int action, void (SaleTendering::*tender)(double));
    void cardTender(double amount);
    void couponTender(double amount);
    void layawayTender(double amount);
    void cardChargeTender(double amount);
    void cashBackTender(double amount);
    void discountTender(double amount);
    void cardRequestEnded();

    TillContext& m_till;
    Keypad& m_keypad;
    SaleEntry& m_entry;
    Basket& m_basket;
    SalePresenter& m_view;
    std::function<void()> m_endSale;
    CashDrawer* m_drawer = nullptr;
    InvoiceReceipts* m_receipts = nullptr;
    CardPaymentRequests* m_card = nullptr;
    bool m_cardWaiting = false;
};
