#pragma once

#include <QByteArray>
#include <QString>

class ReportDocument;

/// A report as CSV (RFC 4180, UTF-8, CRLF) for a spreadsheet: the title and
/// parameters first, then each section with its header row, its rows and a
/// "Total" row, then the closing totals. Figures are written as the other
/// renderers show them; dates as yyyy-MM-dd so a spreadsheet reads them.
class ReportCsv {
public:
    static QByteArray render(const ReportDocument& doc);
    /// Writes the CSV file; false with the reason in `error` when it cannot.
    static bool write(const ReportDocument& doc, const QString& path, QString* error);
    /// One field, quoted when it holds a comma, quote or line break.
    static QString field(const QString& text);
};
