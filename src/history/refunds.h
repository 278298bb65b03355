#pragma once

#include <QString>
#include <functional>
#include <optional>

class DbError;
class InvoiceHistory;
class Row;
struct TillContext;

/// What the refund dialog collected for one refund: the product code or the
/// department line or the applied offer, and the quantity.
struct RefundRequest {
    qint64 invoiceno = 0;
    /// 0 item and department mode, 1 offer mode.
    int status = 0;
    QString barcode;
    /// The chosen department line: its department and its stored unit price.
    QString department;
    double unitprice = 0;
    int returnqty = 0;
    QString invoiceofferid;
};

/// Paying back a past invoice shown on the history screen: the whole
/// invoice, some units of one product, some units of one department line or
/// one applied offer. Each refund is one unit of work. Its first statement
/// locks the invoice row, and everything the refund decides on (the state,
/// the amounts, the units left) is read after that lock, so a second till or
/// a refund made since the screen was drawn cannot pay the same money twice.
/// A committed refund tells the cashier what to pay out and redraws the
/// invoice; any failure leaves the database as it was.
class Refunds {
public:
    enum class Button { All, Item, Offer };

    /// `suspendedInvoiceId` says which sale the sales screen holds
    /// suspended (0 for none); it may be empty when there is no sales screen.
    Refunds(TillContext& till, InvoiceHistory& history, std::function<qint64()> suspendedInvoiceId = {});

    static QString finishSalesText() { return QStringLiteral("Please finish all current and suspended sale operations"); }
    static QString selectInvoiceText() { return QStringLiteral("Please select any invoice"); }
    static QString confirmAllText() { return QStringLiteral("Are you sure to refund this sale ?"); }
    static QString allDoneText() { return QStringLiteral("This invoice already refunded or canceled."); }
    static QString doneText() { return QStringLiteral("This invoice already refunded or canceled"); }
    static QString barcodeNotFoundText() { return QStringLiteral("This barcode not found in database"); }
    static QString itemExceededText()
    {
        return QStringLiteral("The item is included in offers or refund quantity exceded or item voided");
    }
    static QString quantityZeroText() { return QStringLiteral("The return quantity should more than 0"); }
    static QString departmentExceededText() { return QStringLiteral("The refund quantity exceded for this department"); }
    static QString offerNotFoundText() { return QStringLiteral("A record related to this offer not found in database"); }
    static QString offerDoneText() { return QStringLiteral("This offer already refunded"); }
    static QString failedText() { return QStringLiteral("Unexpected error occured. Database not updated"); }
    static QString pleaseRefundText() { return QStringLiteral("Please refund "); }

    /// The guards of the three refund buttons, in order (for Refund All the
    /// question comes before the state check). False when one refused.
    bool guard(Button button);
    /// The "Refund All" button: guards, then the whole invoice.
    void RefundAll();

    /// Refunds of the invoice on display, with the dialog's values.
    void ProcessBarcodeReturn(const RefundRequest& request);
    void ProcessDepartmentReturn(const RefundRequest& request);
    void ProcessOfferReturn(const RefundRequest& request);

    /// Units of `barcode` still refundable on the invoice on display (sold,
    /// less refunded, less those in an unrefunded offer), with the price,
    /// cost and date a refund of it uses. Sets the values below.
    void CalculateRemainItems(const QString& barcode);
    int RemainQty = 0;
    double RefundUnitPrice = 0;
    double RefundCostPrice = 0;
    QString SaleDate;
    QString RefundTime;

private:
    /// Locks the invoice row and checks it may still be refunded; the refusal
    /// is shown and false returned otherwise.
    bool lockInvoice(qint64 invoiceId, const QString& doneMessage, Row* invoice);
    void finish(const QString& shownAmount);
    void fail(const DbError& e);

    TillContext& m_till;
    InvoiceHistory& m_history;
    std::function<qint64()> m_suspended;
};
