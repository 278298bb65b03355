#pragma once

#include "stock/expiringitems.h"
#include "stock/reorderlist.h"

class PrintLayout;

/// The stock lists printed on the receipt printer: the expiring items with
/// their expiry dates, and the order list with each product's pack size and
/// packs to order.
namespace StockPrintouts {
/// Prints and ends the document; false when it failed (shown and logged).
bool PrintExpireItems(const QList<ExpiryBatch>& batches, PrintLayout& out);
bool PrintOrderList(const QString& supplierText, const QList<OrderLine>& lines, PrintLayout& out);
} // namespace StockPrintouts
