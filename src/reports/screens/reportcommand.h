#pragma once

#include <QDate>
#include <QString>

class QTextStream;
struct TillContext;

/// `tillora --report <kind> --date <y-m-d> [--csv F] [--pdf F]`: runs one
/// takings, profit or stock report without the screen. Kinds: daily, weekly,
/// monthly, annual, x, z (records its marker), profit-daily, profit-weekly,
/// profit-monthly, profit-annual, profit-x, stock. The grid goes to `out`
/// as tab-separated lines unless a CSV or PDF file is named.
namespace ReportCommand {
/// The exit code: 0 done, 1 the report failed, 2 bad arguments.
int run(TillContext& till, const QString& kind, const QString& date, const QString& csvFile, const QString& pdfFile,
        QTextStream& out);
/// A day written year-month-day with or without leading zeros; invalid
/// (a null date) otherwise.
QDate parseDay(const QString& text);
} // namespace ReportCommand
