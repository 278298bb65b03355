/*
 * Prints an invoice receipt entirely from database rows through PrintLayout, so a just-finished
 * sale and a reprint come out alike. PrintLastInvoice and PrintInvoice both go to printReceipt,
 * whose last flag decides how the invoice is found and whether the advertisement is added.
 * printReceipt sets font size and weight on the printer directly between layout calls, and prints
 * the heading, sale lines, offers, taxes, payments and refunds in that order. A database or
 * printer error anywhere is handed to the layout's fail, and EndDoc then settles the result, so a
 * failed receipt is thrown away rather than half printed.
 */
#include "devices/receipts.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "devices/printer.h"
#include "devices/printlayout.h"

namespace {

// Used twice: once to find the requested or remembered invoice, and again to re-read the same row
// for the payment section.
const QString InvoiceById = QStringLiteral("select * from invoice where invoiceid=?");

/// "3 X COLA", or the description alone for one unit.
QString unitsText(qint64 units, const QString& separator, const QString& description)
{
    // Any count of 1 or less, zero and negatives included, prints the description alone; 3 with "
    // X " and "COLA" gives "3 X COLA".
    return units <= 1 ? description : QString::number(units) + separator + description;
}

// A voidcancel of 1 prefixes VOIDED and 2 prefixes CANCELLED; any other value leaves the line text
// as it is.
QString saleLineText(const Row& sale)
{
    const qint64 units = sale.integer(QStringLiteral("units"));
    const QString text = unitsText(units, QStringLiteral(" X "), sale.text(QStringLiteral("description")));
    switch (sale.integer(QStringLiteral("voidcancel"))) {
    case 1:
        return QStringLiteral("VOIDED ") + text;
    case 2:
        return QStringLiteral("CANCELLED ") + text;
    default:
        return text;
    }
}

} // namespace

Receipts::Receipts(TillContext& till, Printer& printer) : m_till(till), m_printer(printer) {}

bool Receipts::PrintLastInvoice()
{
    // The 0 is never looked up: with last set, the id comes from the session or from the fallback
    // queries.
    return printReceipt(0, true);
}

bool Receipts::PrintInvoice(qint64 invoiceid)
{
    return printReceipt(invoiceid, false);
}

bool Receipts::printReceipt(qint64 invoiceid, bool last)
{
    // Built outside the try so the catch blocks can report into it and EndDoc still runs after an
    // error.
    PrintLayout out(m_printer, m_till.messages, m_till.log);
    Printer& p = m_printer;
    Database& db = m_till.db;
    try {
        // The printer's weight is left from whatever printed before, so the receipt starts in
        // plain type.
        p.setFontBold(false);
        // A receipt cannot be printed while a sale is still open; the caller gets false and
        // nothing is sent to the printer.
        if (m_till.session.InvoiceOpen) {
            m_till.messages.ShowInfo(QStringLiteral("Please complete the current sale operation"));
            return false;
        }

        // The last invoice is the one this till last completed or cancelled:
        // with two tills on one server the newest row may be the other one's.
        Rows found;
        // A reprint always looks up its own id; the last receipt only does so when this session
        // has recorded one.
        if (!last || m_till.session.LastInvoiceId > 0)
            found = db.query(InvoiceById, {last ? m_till.session.LastInvoiceId : invoiceid});
        // Nothing completed here this run: this till's newest invoice, and
        // only a till that has none on record falls back to the newest
        // invoice no till is recorded for (made before tills were recorded).
        // Another till's invoice is never this till's last one, also not on
        // a till that has just joined.
        if (last && found.isEmpty() && !m_till.session.TillName.isEmpty())
            found = db.query(QStringLiteral("select i.* from invoicetill t join invoice i on i.invoiceid = t.invoiceid "
                                            "where t.till = ? order by t.invoiceid desc limit 1"),
                             {m_till.session.TillName});
        // Reached only when the till has no name or no invoice recorded under its name.
        if (last && found.isEmpty())
            found = db.query(QStringLiteral("select i.* from invoice i left join invoicetill t on t.invoiceid = i.invoiceid "
                                            "where t.invoiceid is null order by i.invoiceid desc limit 1"));
        // An empty result covers both a reprint of a missing id and a till with no invoice to
        // reprint.
        if (found.isEmpty()) {
            // Nothing to put on paper: say so rather than print an empty bill.
            m_till.messages.ShowInfo(last ? QStringLiteral("There is no invoice to print")
                                          : QStringLiteral("Invoice %1 was not found").arg(invoiceid));
            return false;
        }
        const Row invoice = found.first();
        // Taken from the row, because on the last-invoice path the argument was 0 and every later
        // query needs the real id.
        invoiceid = invoice.integer(QStringLiteral("invoiceid"));

        // Reads one property from sysdatatext; a missing property yields an empty string, which
        // each caller treats as not set.
        const auto setting = [&](const char* property) {
            const Rows rows =
                db.query(QStringLiteral("select * from sysdatatext where property = ?"), {QString::fromLatin1(property)});
            return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("value"));
        };

        // Heading.
        p.setFontSize(14);
        if (const QString name = setting("businessname"); !name.isEmpty())
            out.PrintCentered(name);
        // The address is printed smaller and the size is then restored, so INVOICE still prints at
        // 14 points.
        if (const QString address = setting("businessaddress"); !address.isEmpty()) {
            p.setFontSize(10);
            out.PrintCentered(address);
            p.setFontSize(14);
        }
        out.PrintCentered(QStringLiteral("INVOICE"));
        p.setFontSize(12);
        // Only 1 (cancelled) and 2 (refunded) print a banner; any other value prints none.
        const qint64 cancel = invoice.integer(QStringLiteral("cancel"));
        if (cancel == 1 || cancel == 2) {
            out.PrintCentered(QStringLiteral(" "));
            out.PrintCentered(cancel == 1 ? QStringLiteral("THIS INVOICE CANCELLED") : QStringLiteral("THIS INVOICE REFUNDED"));
        }
        // A centred single blank stands for an empty line throughout the receipt.
        out.PrintCentered(QStringLiteral(" "));
        p.setFontSize(10);
        out.PrintWrapped(QStringLiteral("Invoice No : ") + QString::number(invoiceid));
        out.PrintWrapped(QStringLiteral("Staff : ") + invoice.text(QStringLiteral("Staff")));
        out.PrintWrapped(QStringLiteral("Date/Time : ") +
                         invoice.value(QStringLiteral("Date")).toDate().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral(" - ") +
                         invoice.value(QStringLiteral("starttime")).toTime().toString(QStringLiteral("HH:mm:ss")));
        out.PrintWrapped(QStringLiteral("Customer No : ") + QString::number(invoice.integer(QStringLiteral("customerid"))));
        // Read here but printed at the very end, as TOTAL REFUND, only when it is positive.
        const double refund = invoice.number(QStringLiteral("refund"));
        out.PrintCentered(QStringLiteral(" "));

        // Lines.
        for (const Row& sale : db.query(QStringLiteral("select * from sale where units > 0 and invoiceid=?"), {invoiceid}))
            out.PrintTwoColumns(saleLineText(sale), Fmt::Money(sale.number(QStringLiteral("totalamount"))));
        // The sale query above skips lines with no units. SUB TOTAL is the invoice's stored total
        // and is not summed from the printed lines.
        p.setFontBold(true);
        out.PrintTwoColumns(QStringLiteral("SUB TOTAL"), Fmt::Money(invoice.number(QStringLiteral("total"))));
        p.setFontBold(false);

        // The heading is printed only when at least one offer applied to the invoice.
        const Rows offers = db.query(QStringLiteral("select * from invoiceoffer where invoiceid=?"), {invoiceid});
        if (!offers.isEmpty()) {
            out.PrintCentered(QStringLiteral(" "));
            out.PrintWrapped(QStringLiteral("Offer Deductions"));
        }
        for (const Row& offer : offers) {
            const qint64 units = offer.integer(QStringLiteral("units"));
            // Each application's deduction in whole pence, as the sale took it
            // off the bill.
            const qint64 pence = units * Fmt::Pence(offer.number(QStringLiteral("reduction")));
            // Printed as a deduction: 150 pence gives "-" followed by Fmt::Money(1.5). The count
            // joins the description with "X" and no spaces.
            out.PrintTwoColumns(unitsText(units, QStringLiteral("X"), offer.text(QStringLiteral("description"))),
                                QStringLiteral("-") + Fmt::Money(double(pence) / 100));
        }

        // Grouped by taxid, so several rows for one tax print as a single summed line.
        const Rows taxes = db.query(
            QStringLiteral("select taxid,taxname,sum(total) as total from invoicetaxes where invoiceid=? group by taxid"),
            {invoiceid});
        if (!taxes.isEmpty()) {
            out.PrintCentered(QStringLiteral(" "));
            out.PrintWrapped(QStringLiteral("Taxes"));
        }
        for (const Row& tax : taxes)
            out.PrintTwoColumns(tax.text(QStringLiteral("taxname")), Fmt::Money(tax.number(QStringLiteral("total"))));

        // Payments: only those used, then the totals.
        out.PrintCentered(QStringLiteral(" "));
        // If the re-read finds no row, the payments, NET TOTAL and CHANGE DUE are all left off.
        const Rows again = db.query(InvoiceById, {invoiceid});
        if (!again.isEmpty()) {
            const Row& paid = again.first();
            // Each caption is paired with its invoice column, and the order here is the order
            // printed.
            const std::pair<const char*, const char*> payments[] = {
                {"Discount", "discount"}, {"Card Charge", "cardcharge"}, {"Cash", "cash"},
                {"Credit/Debit Card", "card"}, {"Coupon", "coupon"},    {"Layaway", "layaway"}};
            for (const auto& [caption, column] : payments) {
                const double value = paid.number(QString::fromLatin1(column));
                // Zero or negative amounts are skipped, so only the methods actually used appear.
                if (value > 0)
                    out.PrintTwoColumns(QString::fromLatin1(caption), Fmt::Money(value));
            }
            p.setFontBold(true);
            out.PrintTwoColumns(QStringLiteral("NET TOTAL"), Fmt::Money(paid.number(QStringLiteral("nettotal"))));
            p.setFontBold(false);
            // CHANGE DUE is printed even when it is zero.
            out.PrintTwoColumns(QStringLiteral("CHANGE DUE"), Fmt::Money(paid.number(QStringLiteral("changedue"))));
        }

        const Rows refunds = db.query(QStringLiteral("select * from refund where invoiceid=?"), {invoiceid});
        if (!refunds.isEmpty()) {
            out.PrintCentered(QStringLiteral(" "));
            out.PrintWrapped(QStringLiteral("Refunds"));
        }
        for (const Row& r : refunds)
            out.PrintTwoColumns(QStringLiteral("Refund ") + unitsText(r.integer(QStringLiteral("units")), QStringLiteral(" X "),
                                                                     r.text(QStringLiteral("description"))),
                                Fmt::Money(r.number(QStringLiteral("Amount"))));

        // The tax given back: each tax line's share per unit times the units
        // refunded, as the takings reports count it.
        const double taxRefund =
            db.scalar(QStringLiteral("select sum(total / units * refund) from invoicetaxes where invoiceid=? and units > 0"),
                      {invoiceid})
                .toDouble();
        // For example, a tax line totalling 2.00 over 4 units with 1 unit refunded adds 0.50; the
        // line is printed only when the sum is positive.
        if (taxRefund > 0)
            out.PrintTwoColumns(QStringLiteral("Total Tax Refund"), Fmt::Money(taxRefund));

        if (refund > 0) {
            p.setFontBold(true);
            out.PrintTwoColumns(QStringLiteral("TOTAL REFUND"), Fmt::Money(refund));
            p.setFontBold(false);
        }

        // The advertisement appears only on reprints of a given invoice, never on the last-invoice
        // receipt.
        if (!last) {
            if (const QString advert = setting("receiptadvert"); !advert.isEmpty())
                out.PrintWrapped(advert);
        }

        // The blank lines around the end marker feed paper past the tear-off edge.
        for (const QString& closing : {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("--End Of Invoice--"),
                                       QStringLiteral(" "), QStringLiteral(" ")})
            out.PrintCentered(closing);
    } catch (const DbError& e) {
        // Both error types are reported the same way; any other exception passes out of this
        // method.
        out.fail(e.text());
    } catch (const PrinterError& e) {
        out.fail(e.text());
    }
    // False when a failure was reported, and the document is then discarded rather than printed.
    return out.EndDoc();
}
