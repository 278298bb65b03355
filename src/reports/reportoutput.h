#pragma once

#include <QImage>
#include <QString>

class PrintLayout;
class ReportsLogic;
struct TillContext;

/// The reports screen's grid on paper and in files, through the report
/// document: the till printer with the heading of the report's kind, CSV
/// and PDF files.
namespace ReportOutput {
/// Prints the grid's rows under the heading of `ReportKind`: description
/// and amount of every row; the units are not printed.
bool PrintReport(const ReportsLogic& reports, PrintLayout& out);

enum class Format { Csv, Pdf };
/// Writes the grid into `folder` (made when missing) under the report's
/// export name; the file's path comes back in `path`. False with the error
/// shown when it cannot be written.
/// `picture` (the takings chart) goes into a PDF after the rows.
bool Export(const ReportsLogic& reports, TillContext& till, Format format, const QString& folder, QString* path,
            const QImage& picture = {});
} // namespace ReportOutput
