/*
 * Prints the expiring items list and the order list on the receipt printer through PrintLayout.
 * Each printout opens with the same heading (a centred 14-point title and a blank line), sets its
 * own body font size, prints two-column lines, and closes with ending. The result of ending is the
 * result of EndDoc.
 */
#include "stock/stockprintouts.h"

#include "devices/printer.h"
#include "devices/printlayout.h"

namespace StockPrintouts {

namespace {
void heading(PrintLayout& out, const QString& title)
{
    // Bold is switched off explicitly, so the heading never inherits a bold setting from whatever
    // was printed before.
    out.printer().setFontBold(false);
    out.printer().setFontSize(14);
    out.PrintCentered(title);
    out.PrintWrapped(QStringLiteral(" "));
}

bool ending(PrintLayout& out)
{
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintCentered(QStringLiteral("--End--"));
    out.PrintWrapped(QStringLiteral(" "));
    out.PrintWrapped(QStringLiteral(" "));
    // The two blank lines after "--End--" come before the document is ended.
    return out.EndDoc();
}
} // namespace

bool PrintExpireItems(const QList<ExpiryBatch>& batches, PrintLayout& out)
{
    heading(out, QStringLiteral("Expire Items"));
    out.printer().setFontSize(10);
    for (const ExpiryBatch& b : batches)
        out.PrintTwoColumns(b.description, ExpiringItems::dateText(b.expiredate));
    return ending(out);
}

bool PrintOrderList(const QString& supplierText, const QList<OrderLine>& lines, PrintLayout& out)
{
    heading(out, QStringLiteral("Order List"));
    out.printer().setFontSize(12);
    out.PrintWrapped(QStringLiteral("Supplier : ") + supplierText);
    out.PrintWrapped(QStringLiteral(" "));
    out.printer().setFontSize(10);
    for (const OrderLine& l : lines)
        out.PrintTwoColumns(QStringLiteral("%1 (%2)").arg(l.description).arg(l.packunits), l.orderQty);
    return ending(out);
}

} // namespace StockPrintouts
