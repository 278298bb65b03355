#pragma once

#include <QtGlobal>

/// Printing an invoice's receipt, as the sale and the history ask for it.
/// The printer-backed implementation is Receipts; logic sees only this.
class InvoiceReceipts {
public:
    virtual ~InvoiceReceipts() = default;
    /// The last invoice (after a sale, and the RECEIPT key). False when
    /// nothing was printed.
    virtual bool PrintLastInvoice() = 0;
    /// A given invoice (reprints). False when nothing was printed.
    virtual bool PrintInvoice(qint64 invoiceid) = 0;
};
