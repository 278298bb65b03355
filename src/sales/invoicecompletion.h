#pragma once

#include "sales/invoicetotals.h"

#include <QString>
#include <QtGlobal>
#include <functional>

struct TillContext;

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
    /// DbError on failure (also when the layaway's customer is gone).
    void SaveInvoiceTotals(qint64 invoiceId, qint64 customerId, const InvoiceTotals& totals);

    /// The whole completion in one transaction. True when committed; false
    /// when nothing was written (the failure has been shown and logged).
    bool Complete(qint64 invoiceId, qint64 customerId, const InvoiceTotals& totals,
                  const OfferDeductions& saveOfferDeductions);

    static QString failureMessage()
    {
        return QStringLiteral("The sale could not be saved. Nothing was recorded and the sale is still open, "
                              "please try again. Code 1");
    }

private:
    TillContext& m_till;
};
