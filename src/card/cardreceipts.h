#pragma once

#include "card/cardprintouts.h"

class Printer;
struct TillContext;

/// The card receipt (customer copy, then merchant copy, one document each)
/// and the card report, laid out with the print-layout routines. The card
/// number is printed masked to its last four digits.
class CardReceipts : public CardPrintouts {
public:
    CardReceipts(TillContext& till, Printer& printer);

    void PrintCardReceipt(const CardProtocol::CardReply& reply, double amount, double cashback) override;
    bool PrintCardReport(const CardReport& report) override;

private:
    TillContext& m_till;
    Printer& m_printer;
};
