#pragma once

#include "sales/invoicetotals.h"

#include "core/database.h"

#include <QString>
#include <QtGlobal>
#include <functional>

struct TillContext;

/// The layaway would take the customer's balance, as it stands at
/// completion, past the credit limit.
class LayawayOverLimit : public DbError {
public:
    explicit LayawayOverLimit(qint64 customerId);
};

/// Writes a finished sale to the database as one unit of work: the invoice
/// row's final figures, the layaway on the customer's account, the offer
/// deduction lines and the removal of the sale's working basket. Either all
/// of it is written or none of it; a failure is shown and logged, and the
/// caller keeps the sale on screen.
class InvoiceCompletion {
public:
    /// Writes the offer deduction lines of the invoice; joins the caller's
    /// transaction and throws DbError on failure.
    using OfferDeductions = std::function<void()>;

    explicit InvoiceCompletion(TillContext& till) : m_till(till) {}

    /// The invoice row's end time, staff and figures, and, when there is a
    /// layaway, the customer's credit. Joins the caller's transaction; throws
    /// DbError on failure (also when the layaway's customer is gone), and
    /// LayawayOverLimit when the balance now leaves no room for the layaway.
    void SaveInvoiceTotals(qint64 invoiceId, qint64 customerId, const InvoiceTotals& totals);

    /// The whole completion in one transaction. True when committed; false
    /// when nothing was written (the failure has been shown and logged).
    bool Complete(qint64 invoiceId, qint64 customerId, const InvoiceTotals& totals,
                  const OfferDeductions& saveOfferDeductions);

    /// The layaway refused at completion; the sale stays open.
    static QString overLimitMessage()
    {
        return QStringLiteral("The layaway more than credit limit. The account's balance has changed since the "
                              "layaway was taken; the sale is still open: void the layaway and take the payment "
                              "another way");
    }

    static QString failureMessage()
    {
        return QStringLiteral("The sale could not be saved. It is still open with the money already taken. "
                              "Press CASH to try again; do not enter the money again. Code 1");
    }

private:
    TillContext& m_till;
};
