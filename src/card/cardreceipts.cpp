/*
 * Prints card output on the till's printer through PrintLayout, reading every value from a
 * CardReply by field number or from a prepared CardReport. A receipt is two passes of the same
 * layout, each its own PrintLayout closed by EndDoc, so the two copies print as separate
 * documents. The report is a single document, and its EndDoc result is returned.
 */
#include "card/cardreceipts.h"

#include "card/cardreport.h"
#include "core/formatting.h"
#include "core/tillcontext.h"
#include "devices/printer.h"
#include "devices/printlayout.h"

using CardProtocol::CardReply;

// Holds references only, so the TillContext and the Printer must outlive this object.
CardReceipts::CardReceipts(TillContext& till, Printer& printer) : m_till(till), m_printer(printer) {}

void CardReceipts::PrintCardReceipt(const CardReply& reply, double amount, double cashback)
{
    const QString date = reply.field(8);
    const QString time = reply.field(9);
    const QString expiry = reply.field(37);
    const QString verification = reply.field(14);
    // Verification codes 10 and 1 are the two signature entries in CardVerificationText's table.
    // Only they get the signature line.
    const bool signature = verification == QLatin1String("10") || verification == QLatin1String("1");
    for (const QString& copy : {QStringLiteral("Customer Copy"), QStringLiteral("Merchant Copy")}) {
        PrintLayout out(m_printer, m_till.messages, m_till.log);
        // Bold and font size are set again at the start of each copy, because the previous copy
        // ended at size 10.
        m_printer.setFontBold(false);
        m_printer.setFontSize(12);
        out.PrintCentered(reply.field(23));
        m_printer.setFontSize(10);
        out.PrintCentered(reply.field(22));
        out.PrintCentered(QStringLiteral(" "));
        out.PrintCentered(copy);
        out.PrintCentered(QStringLiteral(" "));
        out.PrintWrapped(CardProtocol::CardSchemeName(reply.field(60)));
        // Fields 8, 9 and 37 are cut by position into two-character groups. A shorter field just
        // prints fewer characters, because left and mid stop at the end of the text.
        out.PrintWrapped(QStringLiteral("Date (DD/MM/YYYY) : ") + date.left(2) + QLatin1Char('/') + date.mid(2, 2)
                         + QLatin1Char('/') + date.mid(4));
        out.PrintWrapped(QStringLiteral("Time : ") + time.left(2) + QLatin1Char(':') + time.mid(2, 2) + QLatin1Char(':')
                         + time.mid(4));
        out.PrintWrapped(QStringLiteral("AID : ") + reply.field(29));
        out.PrintWrapped(QStringLiteral("PAN : ") + CardProtocol::MaskPan(reply.field(5)));
        out.PrintWrapped(QStringLiteral("Authorisation Code : ") + reply.field(4));
        out.PrintWrapped(QStringLiteral("EFT Sequence No : ") + reply.field(21));
        out.PrintWrapped(QStringLiteral("Merchant ID : ") + reply.field(12));
        out.PrintWrapped(QStringLiteral("Terminal ID : ") + reply.field(13));
        out.PrintWrapped(QStringLiteral("Expiry Date : ") + expiry.left(2) + QLatin1Char('/') + expiry.mid(2, 2));
        out.PrintWrapped(QStringLiteral("Verification Method : ") + CardProtocol::CardVerificationText(verification));
        out.PrintCentered(QStringLiteral(" "));
        if (cashback > 0) {
            out.PrintWrapped(QStringLiteral("Sale Amount : ") + Fmt::Money(amount));
            out.PrintWrapped(QStringLiteral("Cash Back Amount : ") + Fmt::Money(cashback));
            // The total adds the two rounded amounts, not the raw doubles, which keeps
            // floating-point error out of the printed sum.
            out.PrintWrapped(QStringLiteral("Total Amount : ") + Fmt::Money(Fmt::RoundMoney(amount) + Fmt::RoundMoney(cashback)));
        } else {
            out.PrintWrapped(QStringLiteral("Amount : ") + Fmt::Money(amount));
        }
        out.PrintCentered(QStringLiteral(" "));
        out.PrintCentered(QStringLiteral(" "));
        out.PrintCentered(CardProtocol::CardResultText(reply.field(3)));
        if (signature) {
            out.PrintCentered(QStringLiteral(" "));
            // Field 34 is printed, wrapped, above the blank space left for the cardholder to sign.
            out.PrintWrapped(reply.field(34));
            for (int i = 0; i < 3; ++i)
                out.PrintCentered(QStringLiteral(" "));
            out.PrintCentered(QStringLiteral(".................................."));
            out.PrintCentered(QStringLiteral("Cardholder Signature"));
        }
        out.PrintCentered(QStringLiteral(" "));
        out.PrintCentered(QStringLiteral(" "));
        out.PrintCentered(QStringLiteral("Thank You"));
        out.EndDoc();
    }
}

bool CardReceipts::PrintCardReport(const CardReport& report)
{
    PrintLayout out(m_printer, m_till.messages, m_till.log);
    m_printer.setFontBold(false);
    m_printer.setFontSize(14);
    out.PrintCentered(QStringLiteral("Credit/Debit Card"));
    out.PrintCentered(report.z ? QStringLiteral("Z Report") : QStringLiteral("X Report"));
    out.PrintWrapped(QStringLiteral(" "));
    m_printer.setFontSize(10);
    out.PrintWrapped(QStringLiteral("Report Date : ") + report.date);
    out.PrintWrapped(QStringLiteral(" "));
    for (const CardReportRow& row : report.rows) {
        // An empty label marks a blank row. A row with a label prints its value in the right-hand
        // column even when that value is empty, as for the batch row and the scheme rows.
        if (!row.label.isEmpty())
            out.PrintTwoColumns(row.label, row.value);
        else
            out.PrintWrapped(QStringLiteral(" "));
    }
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintCentered(QStringLiteral("--End Of Report--"));
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintWrapped(QStringLiteral(" "));
    return out.EndDoc();
}
