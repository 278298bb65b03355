#include "sales/tenderrules.h"

#include "core/formatting.h"

double TenderRules::PaymentDue(const InvoiceTotals& t)
{
    return Fmt::RoundHalfEven(t.TotalTax + t.NetTotal - t.OfferTotal - (t.CouponPaid + t.CashPaid + t.Card + t.LayawayAmount),
                              2);
}

double TenderRules::DiscountBase(const InvoiceTotals& t)
{
    return t.SubTotal + t.TotalTax - t.OfferTotal;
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
