#pragma once

#include <QString>

/// What became of a card payment the sale asked for. The card-terminal link
/// tells the sale exactly one of these for every request, and nothing after
/// it: an approval, a refusal, or no usable answer at all.
class CardPaymentOutcomes {
public:
    /// The amounts are those the request carried (cashback 0: none asked).
    struct Approval {
        double amount = 0;
        double cashback = 0;
        QString authorisationCode;
        QString eftSequence;
    };
    virtual ~CardPaymentOutcomes() = default;
    /// Adds the payment (and its cash back) to the sale and writes them into
    /// the invoice row at once. False when that write failed (shown, logged;
    /// the payment still stands on screen).
    virtual bool CardPaymentApproved(const Approval& approval) = 0;
    /// The terminal refused: nothing taken, a cash back stays pending.
    virtual void CardPaymentRefused() = 0;
    /// No answer that could be read (no connection, time-out, a drop, a
    /// malformed reply): nothing recorded.
    virtual void CardPaymentUnanswered() = 0;
};

/// The card terminal as the sale sees it: with card processing on, a card
/// tender becomes a request to the terminal software, and the card total
/// changes only when the terminal's approval comes back. The card-terminal
/// link implements this; a till without it refuses card tenders.
class CardPaymentRequests {
public:
    virtual ~CardPaymentRequests() = default;
    /// Who hears the outcome of each payment request.
    virtual void setOutcomes(CardPaymentOutcomes* outcomes) { (void)outcomes; }
    /// Starts a payment of `amount` on the terminal.
    virtual void RequestCardPayment(double amount) = 0;
    /// The same with `cashback` paid out in cash.
    virtual void RequestCardCashbackPayment(double amount, double cashback) = 0;
};
