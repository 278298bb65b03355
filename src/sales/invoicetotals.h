#pragma once

#include "core/formatting.h"

/// The money values of a sale that its invoice row records at the end
/// (pounds, as doubles). NetTotal is SubTotal - DiscountAmount + CardCharge;
/// PaymentDue is what is still to pay, negative when change is due.
struct InvoiceTotals {
    double SubTotal = 0;
    double DiscountAmount = 0;
    double CardCharge = 0;
    double NetTotal = 0;
    double OfferTotal = 0;
    double TotalTax = 0;
    double CashPaid = 0;
    double Card = 0;
    double CouponPaid = 0;
    double LayawayAmount = 0;
    double Cashback = 0;
    double PaymentDue = 0;

    /// What the customer owes for the goods: tax and net total less offers,
    /// in whole pence (each part already is).
    double amountToPay() const { return Fmt::RoundMoney(TotalTax + NetTotal - OfferTotal); }
    bool operator==(const InvoiceTotals&) const = default;
};
