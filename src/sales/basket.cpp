/*
 * Keeps the sale's totals and its grid rows in step. Each method changes InvoiceTotals fields
 * through money() and adds, replaces or removes the matching row. Adjustment and tender rows are
 * found by their code prefix, and lines by their number. NetTotal is either reset to SubTotal or
 * recomputed from SubTotal, discount and card charge.
 */
#include "sales/basket.h"

#include "sales/offerengine.h"
#include "sales/salesnapshot.h"
#include "sales/taxengine.h"
#include "sales/tenderrules.h"

namespace {
// Every amount of the sale is whole pence, made so once by the one rule.
double money(double pounds)
{
    // Fmt::RoundMoney is the single rounding rule. Every total below passes through it after each
    // addition or subtraction, so fractions of a penny do not build up.
    return Fmt::RoundMoney(pounds);
}
} // namespace

int Basket::addLine(const QString& text, double lineTotal)
{
    // Line numbers count up from 1 and are never reused; removeLine leaves m_lineCount as it is.
    m_lineCount += 1;
    m_totals.SubTotal = money(m_totals.SubTotal + lineTotal);
    m_totals.NetTotal = m_totals.SubTotal;
    m_grid.append({QString::number(m_lineCount), text, Fmt::Money(lineTotal)});
    return m_lineCount;
}

void Basket::removeLine(int row, double lineTotal)
{
    // NetTotal is left as it was; resetNetTotal or dropAdjustments brings it back to SubTotal.
    m_totals.SubTotal = money(m_totals.SubTotal - lineTotal);
    m_grid.removeAt(row);
}

void Basket::dropAdjustments()
{
    m_totals.CardCharge = 0;
    m_grid.removeWithCodePrefix(QStringLiteral("-R"));
    // A discount no longer applies once the basket changes; its row goes too,
    // so the grid never shows a discount that is not counted.
    m_totals.DiscountAmount = 0;
    m_grid.removeWithCodePrefix(QStringLiteral("-S"));
    // Also when no line follows (an inquiry, a refused price), the net total
    // must not keep a surcharge or discount that is gone.
    m_totals.NetTotal = m_totals.SubTotal;
}

void Basket::resetNetTotal()
{
    m_totals.NetTotal = m_totals.SubTotal;
}

// An engine's rows take the place of the ones it gave before, at the end.
void Basket::replaceRows(bool (*isKind)(const QString&), const QList<GridRow>& rows)
{
    // Walks backwards so that removeAt does not shift rows that are still to be checked.
    for (int i = m_grid.size() - 1; i >= 0; --i)
        if (isKind(m_grid.row(i).code))
            m_grid.removeAt(i);
    for (const GridRow& row : rows)
        m_grid.append(row);
}

void Basket::setOffers(const QList<GridRow>& rows, double offerTotal)
{
    replaceRows(OfferEngine::isOfferRow, rows);
    m_totals.OfferTotal = offerTotal;
}

void Basket::setTaxes(const QList<GridRow>& rows, double totalTax)
{
    replaceRows(TaxEngine::isTaxRow, rows);
    m_totals.TotalTax = totalTax;
}

void Basket::recomputeNetTotal()
{
    // Example: SubTotal 10.00, discount 1.50 and card charge 0.25 give a NetTotal of 8.75.
    m_totals.NetTotal = money(m_totals.SubTotal - m_totals.DiscountAmount + m_totals.CardCharge);
}

void Basket::undoDiscount()
{
    // Adds the discount back to the current NetTotal rather than recomputing it, so a card charge
    // already in NetTotal is kept.
    m_totals.NetTotal = money(m_totals.NetTotal + m_totals.DiscountAmount);
    m_totals.DiscountAmount = 0;
    m_grid.removeWithCodePrefix(QStringLiteral("-S"));
}

void Basket::setDiscount(double amount)
{
    m_totals.DiscountAmount = money(amount);
    // Only one discount row exists at a time: the old one is removed before the new one is
    // appended.
    m_grid.removeWithCodePrefix(QStringLiteral("-S"));
    m_grid.append({QStringLiteral("-S"), QStringLiteral("Discount"), Fmt::Money(m_totals.DiscountAmount)});
    recomputeNetTotal();
}

void Basket::setCardCharge(double amount)
{
    m_totals.CardCharge = money(amount);
    m_grid.removeWithCodePrefix(QStringLiteral("-R"));
    m_grid.append({QStringLiteral("-R"), QStringLiteral("Card Charge"), Fmt::Money(m_totals.CardCharge)});
    recomputeNetTotal();
}

void Basket::addCash(double amount)
{
    amount = money(amount);
    m_totals.CashPaid = money(m_totals.CashPaid + amount);
    m_grid.append({QStringLiteral("-C"), QStringLiteral("Cash Payment"), Fmt::Money(amount)});
}

void Basket::addCoupon(double amount)
{
    amount = money(amount);
    m_totals.CouponPaid = money(m_totals.CouponPaid + amount);
    m_grid.append({QStringLiteral("-V"), QStringLiteral("Coupon Payment"), Fmt::Money(amount)});
}

void Basket::addCard(double amount)
{
    amount = money(amount);
    m_totals.Card = money(m_totals.Card + amount);
    m_grid.append({QStringLiteral("-B"), QStringLiteral("Card Payment"), Fmt::Money(amount)});
}

void Basket::setLayaway(double amount)
{
    // Replaces rather than adds, unlike cash, coupon and card, which each append one row per
    // payment and accumulate.
    m_totals.LayawayAmount = money(amount);
    m_grid.removeWithCodePrefix(QStringLiteral("-L"));
    m_grid.append({QStringLiteral("-L"), QStringLiteral("Layaway"), Fmt::Money(m_totals.LayawayAmount)});
}

void Basket::approveCard(double amount, double cashback)
{
    addCard(amount);
    // The cash back is counted only when the approval carries one; the "-Q" row added by
    // setPendingCashback stays in the grid.
    if (cashback > 0) {
        m_totals.Cashback = money(m_totals.Cashback + cashback);
        m_pendingCashback = 0;
    }
}

void Basket::setPendingCashback(double amount)
{
    m_pendingCashback = money(amount);
    m_grid.append({QStringLiteral("-Q"), QStringLiteral("Cash Back"), Fmt::Money(m_pendingCashback)});
}

void Basket::voidRow(int row, VoidRowKind kind, double amount)
{
    InvoiceTotals& t = m_totals;
    // Example for Discount: NetTotal 8.50 with a discount of 1.50 becomes 10.00, and the discount
    // becomes 0. The amount argument is used only for cash, coupon and layaway.
    switch (kind) {
    case VoidRowKind::Cash:
        t.CashPaid = money(t.CashPaid - amount);
        break;
    case VoidRowKind::Coupon:
        t.CouponPaid = money(t.CouponPaid - amount);
        break;
    case VoidRowKind::Layaway:
        t.LayawayAmount = money(t.LayawayAmount - amount);
        break;
    case VoidRowKind::Cashback:
        m_pendingCashback = 0;
        break;
    case VoidRowKind::CardCharge:
        t.NetTotal = money(t.NetTotal - t.CardCharge);
        t.CardCharge = 0;
        break;
    case VoidRowKind::Discount:
        t.NetTotal = money(t.NetTotal + t.DiscountAmount);
        t.DiscountAmount = 0;
        break;
    default:
        // Lines, offers, taxes and card payments are not taken back here.
        return;
    }
    m_grid.removeAt(row);
}

void Basket::updatePaymentDue()
{
    // PaymentDue is worked out by TenderRules from the current totals; no other Basket method
    // recalculates it.
    m_totals.PaymentDue = TenderRules::PaymentDue(m_totals);
}

void Basket::setCustomer(qint64 customerId, double credit, double creditLimit)
{
    m_customerId = customerId;
    m_customerCredit = credit;
    m_customerCreditLimit = creditLimit;
}

void Basket::resetForLoad()
{
    // Unlike clear, this leaves the grid, the totals and m_customerCredit as they are.
    m_lineCount = 0;
    m_customerId = 0;
    m_customerCreditLimit = 0;
}

void Basket::clear()
{
    m_grid.clear();
    // Resets every totals field, PaymentDue included, to InvoiceTotals' defaults; the customer's
    // credit and credit limit are left untouched.
    m_totals = InvoiceTotals();
    m_pendingCard = m_pendingCashback = 0;
    m_lineCount = 0;
    m_customerId = 0;
}

SuspendedMoney Basket::suspendedMoney() const
{
    SuspendedMoney m;
    m.totals = m_totals;
    m.TempCashback = m_pendingCashback;
    m.SaleCustomerId = m_customerId;
    m.CustomerCredit = m_customerCredit;
    m.CustomerCreditLimit = m_customerCreditLimit;
    return m;
}

void Basket::restore(const ResumedSale& sale)
{
    for (const GridRow& row : sale.rows)
        m_grid.append(row);
    m_lineCount = sale.lineCount;
    // PaymentDue is saved and put back around the whole-struct assignment, so the resumed totals
    // do not overwrite it.
    const double due = m_totals.PaymentDue;
    m_totals = sale.money.totals;
    m_totals.PaymentDue = due;
    m_pendingCashback = sale.money.TempCashback;
    setCustomer(sale.money.SaleCustomerId, sale.money.CustomerCredit, sale.money.CustomerCreditLimit);
}

void Basket::fill(SaleSnapshot& s) const
{
    // Copies the snapshot's InvoiceTotals part in one assignment, then the fields Basket keeps
    // outside the totals.
    static_cast<InvoiceTotals&>(s) = m_totals;
    s.LineCount = m_lineCount;
    s.SaleCustomerId = m_customerId;
    s.CustomerCredit = m_customerCredit;
    s.CustomerCreditLimit = m_customerCreditLimit;
    s.TempCard = m_pendingCard;
    s.TempCashback = m_pendingCashback;
}
