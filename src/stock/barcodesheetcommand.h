#pragma once

#include <QString>

class QTextStream;
struct TillContext;

/// `tillora --barcode-sheet FILE.pdf`: every product's barcode, description
/// and price on A4 pages (see BarcodeSheet).
namespace BarcodeSheetCommand {
/// The exit code: 0 written, 1 not (the reason shown).
int run(TillContext& till, const QString& file, QTextStream& out);
} // namespace BarcodeSheetCommand
