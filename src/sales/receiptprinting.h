#pragma once

/// Prints the receipt of the sale just completed, built from the database.
class ReceiptPrinting {
public:
    virtual ~ReceiptPrinting() = default;
    virtual void PrintLastInvoice() = 0;
};
