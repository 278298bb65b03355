#pragma once

#include <QString>

class QTextStream;
struct TillContext;

/// `tillora --report expiry [--days N]` and `tillora --report reorder
/// [--supplier ID]`: the expiring items list (by each product's days of
/// alert, or N days for all) and the order note (all suppliers, or one)
/// without the screens. The rows go to `out` as tab-separated lines unless
/// a CSV or PDF file is named.
namespace StockReportCommand {
/// Whether `kind` is one of these two reports.
bool handles(const QString& kind);
/// The exit code: 0 done, 1 the report failed, 2 bad arguments. `days` and
/// `supplier` are empty when not given.
int run(TillContext& till, const QString& kind, const QString& days, const QString& supplier, const QString& csvFile,
        const QString& pdfFile, QTextStream& out);
} // namespace StockReportCommand
