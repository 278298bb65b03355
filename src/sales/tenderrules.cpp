#include "sales/tenderrules.h"

#include "core/formatting.h"

double TenderRules::PaymentDue(const InvoiceTotals& t)
{
    // Every part is already in whole pence; rounding the sum only takes off
    // the binary noise, so tendered - due is the change to the penny.
    return Fmt::RoundMoney(t.TotalTax + t.NetTotal - t.OfferTotal - (t.CouponPaid + t.CashPaid + t.Card + t.LayawayAmount));
}

double TenderRules::DiscountBase(const InvoiceTotals& t)
{
    return Fmt::RoundMoney(t.SubTotal + t.TotalTax - t.OfferTotal);
}

QString TenderRules::CheckDiscountAmount(double amount, double base)
{
    return base > amount ? QString() : discountTooHighMessage();
}

QString TenderRules::CheckPercentKey(double percent)
{
    return percent >= 100 ? percentTooHighMessage() : QString();
}

QString TenderRules::CheckKeypadPercent(double percent)
{
    return percent > 100 ? percentTooHighMessage() : QString();
}

QString TenderRules::CheckLayaway(qint64 customerId, double amount, double customerCredit, double creditLimit)
{
    if (customerId <= 0)
        return noCustomerMessage();
    if (amount + customerCredit > creditLimit)
        return overLimitMessage();
    return {};
}
