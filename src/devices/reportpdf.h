#pragma once

#include <QImage>
#include <QString>

class ReportDocument;

/// A report as an A4 PDF for the office: the title, the parameters, each
/// section as a ruled table with its total row, then the closing totals.
class ReportPdf {
public:
    /// The page content as HTML (what the PDF is laid out from).
    static QString html(const ReportDocument& doc);
    /// Writes the PDF file, with `picture` (a chart) after the report when
    /// it is not null; false with the reason in `error` when it cannot.
    static bool write(const ReportDocument& doc, const QString& path, QString* error, const QImage& picture = {});
};
