#pragma once

#include "sales/invoicetotals.h"
#include "sales/salegridmodel.h"
#include "sales/suspendstore.h"
#include "sales/voidrowkind.h"

struct SaleSnapshot;

/// The sale's lines and money: the grid, the totals its invoice will record,
/// the card payment and cash back waiting for the card terminal, the line
/// count and the customer. Every money value of the sale is written here and
/// nowhere else, each amount made whole pence once by the one rounding rule,
/// and each change to the money comes with its grid row.
class Basket {
public:
    explicit Basket(QObject* gridParent = nullptr) : m_grid(gridParent) {}

    const InvoiceTotals& totals() const { return m_totals; }
    SaleGridModel& grid() { return m_grid; }
    const SaleGridModel& grid() const { return m_grid; }
    int lineCount() const { return m_lineCount; }
    double pendingCard() const { return m_pendingCard; }
    double pendingCashback() const { return m_pendingCashback; }
    qint64 customerId() const { return m_customerId; }
    double customerCredit() const { return m_customerCredit; }
    double customerCreditLimit() const { return m_customerCreditLimit; }

    // ---- Lines ------------------------------------------------------------
    /// A line added to the sale at its own (already whole pence) total;
    /// NetTotal is SubTotal after it. The line's number.
    int addLine(const QString& text, double lineTotal);
    /// A voided line: its total taken off SubTotal, its row removed.
    void removeLine(int row, double lineTotal);
    /// Any change to the basket drops the card surcharge and the discount,
    /// rows and all; NetTotal is then SubTotal.
    void dropAdjustments();
    /// NetTotal back to SubTotal (no adjustment counts).
    void resetNetTotal();
    /// The offer engine's rows in place of its last ones, and its total.
    void setOffers(const QList<GridRow>& rows, double offerTotal);
    /// The tax engine's rows in place of its last ones, and its total.
    void setTaxes(const QList<GridRow>& rows, double totalTax);

    // ---- Adjustments and tenders ------------------------------------------
    /// The discount is taken back into NetTotal and its row goes.
    void undoDiscount();
    void setDiscount(double amount);
    void setCardCharge(double amount);
    void addCash(double amount);
    void addCoupon(double amount);
    /// A card payment taken on a stand-alone machine, recorded as it stands.
    void addCard(double amount);
    /// Replaces any layaway of the sale.
    void setLayaway(double amount);
    /// The card payment sent to the card terminal, counted only once it is
    /// approved.
    void setPendingCard(double amount) { m_pendingCard = Fmt::RoundMoney(amount); }
    /// The card terminal approved a card payment (and cash back): they count
    /// now, the payment with its row; the cash back's row is there already.
    void approveCard(double amount, double cashback);
    /// Cash back asked for, to go with the card payment; with its row.
    void setPendingCashback(double amount);
    /// Takes back a tender or adjustment row (not a line, an offer or a
    /// tax): what it added is taken off and the row goes.
    void voidRow(int row, VoidRowKind kind, double amount);

    void updatePaymentDue();
    void setPaymentDue(double due) { m_totals.PaymentDue = due; }

    // ---- Customer ---------------------------------------------------------
    void setCustomer(qint64 customerId, double credit, double creditLimit);
    void forgetCustomer() { m_customerId = 0; }
    /// At load: no line numbered yet and no customer.
    void resetForLoad();

    // ---- Whole sale -------------------------------------------------------
    /// Back to a new sale's basket (the customer's credit figures stay until
    /// the next customer).
    void clear();
    /// The money as a suspended sale keeps it.
    SuspendedMoney suspendedMoney() const;
    /// A sale brought back: its rows, its line count and its money (the
    /// PaymentDue in force stays; it is worked out again before money is
    /// taken).
    void restore(const ResumedSale& sale);

    void fill(SaleSnapshot& s) const;

private:
    void replaceRows(bool (*isKind)(const QString&), const QList<GridRow>& rows);
    void recomputeNetTotal();

    SaleGridModel m_grid;
    InvoiceTotals m_totals;
    double m_pendingCard = 0;
    double m_pendingCashback = 0;
    int m_lineCount = 0;
    qint64 m_customerId = 0;
    double m_customerCredit = 0;
    double m_customerCreditLimit = 0;
};
