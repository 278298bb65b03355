#pragma once

#include "card/cardprotocol.h"

struct CardReport;

/// The card terminal's printed products as the link asks for them: the card
/// receipt (customer copy, then merchant copy) and the card report.
class CardPrintouts {
public:
    virtual ~CardPrintouts() = default;
    /// Both copies of the receipt for a payment reply; `cashback` above 0
    /// prints the sale, cash back and total amounts.
    virtual void PrintCardReceipt(const CardProtocol::CardReply& reply, double amount, double cashback) = 0;
    /// False when it could not be printed (already shown).
    virtual bool PrintCardReport(const CardReport& report) = 0;
};
