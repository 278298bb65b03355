#pragma once

#include "sales/invoicetotals.h"

#include <QString>

/// The money rules of tendering that need no database or screen: the amount
/// still due and the checks a discount or a layaway must pass. A check returns
/// the message to show, or an empty text when the entry is allowed.
class TenderRules {
public:
    /// TotalTax + NetTotal - OfferTotal - (CouponPaid + CashPaid + Card +
    /// LayawayAmount), in whole pence (Fmt::RoundMoney). Cash back is not part
    /// of it: it is paid out through the card terminal.
    static double PaymentDue(const InvoiceTotals& t);

    /// What a discount is taken from: SubTotal + TotalTax - OfferTotal.
    static double DiscountBase(const InvoiceTotals& t);

    /// A typed discount amount must be below the base.
    static QString CheckDiscountAmount(double amount, double base);
    /// The % key takes percentages below 100 only.
    static QString CheckPercentKey(double percent);
    /// The keypad's percent Enter accepts up to 100 inclusive.
    static QString CheckKeypadPercent(double percent);

    /// A layaway needs a customer and must stay within the credit limit.
    static QString CheckLayaway(qint64 customerId, double amount, double customerCredit, double creditLimit);

    static QString netTotalFirstMessage()
    {
        return QStringLiteral("The sale has changed since its total. Please press NET TOTAL before taking payment");
    }
    static QString noInvoiceMessage() { return QStringLiteral("Please scan or add items to invoice"); }
    static QString discountTooHighMessage() { return QStringLiteral("The discount amount greater than net total"); }
    static QString percentTooHighMessage() { return QStringLiteral("The discount should not more than 100%"); }
    static QString noCustomerMessage() { return QStringLiteral("Please set the customer for this sale"); }
    static QString overLimitMessage() { return QStringLiteral("The layaway more than credit limit"); }
    static QString secondCashbackMessage()
    {
        return QStringLiteral("Cash back amount already entered. Please void that amount");
    }
};
