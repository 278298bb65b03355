#pragma once

/// The card terminal as the sale sees it: with card processing on, a card
/// tender becomes a request to the terminal software, and the card total
/// changes only when the terminal's approval comes back. The card-terminal
/// link implements this; a till without it refuses card tenders.
class CardPaymentRequests {
public:
    virtual ~CardPaymentRequests() = default;
    /// Starts a payment of `amount` on the terminal.
    virtual void RequestCardPayment(double amount) = 0;
    /// The same with `cashback` paid out in cash.
    virtual void RequestCardCashbackPayment(double amount, double cashback) = 0;
};
