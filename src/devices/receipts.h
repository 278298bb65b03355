#pragma once

#include "devices/invoicereceipts.h"

class Printer;
class Row;
struct TillContext;

/// The invoice receipt, always built from the database so that the receipt
/// of a finished sale and a reprint from the history look the same.
class Receipts : public InvoiceReceipts {
public:
    Receipts(TillContext& till, Printer& printer);

    /// The last invoice (after a sale, and the RECEIPT key): the one this
    /// till last completed or cancelled (Session::LastInvoiceId), else the
    /// newest in the database.
    bool PrintLastInvoice() override;
    /// A given invoice (reprints); adds the shop's advertisement.
    bool PrintInvoice(qint64 invoiceid) override;

private:
    /// False when nothing was printed (a sale open, no such invoice, an error).
    bool printReceipt(qint64 invoiceid, bool last);

    TillContext& m_till;
    Printer& m_printer;
};
