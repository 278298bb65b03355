#pragma once

#include <QString>

class QTextStream;
struct TillContext;

/// `tillora --card-report x|z [--pdf FILE]`: asks the card terminal for its X
/// or Z report, writes the title and the (label, value) rows to `out`, one
/// row a line with a tab between label and value, and prints the report (to
/// a PDF file when one is named). A Z report closes the terminal's batch.
namespace CardReportCommand {
/// The exit code: 0 done, 1 no report (the reason shown), 2 bad arguments.
int run(TillContext& till, const QString& kind, const QString& pdfFile, QTextStream& out);
} // namespace CardReportCommand
