#pragma once

#include <QString>

class QTextStream;
struct TillContext;

/// `tillora --export-items FILE` and `tillora --import-items FILE
/// [--dry-run]`: the products file from a script (see ItemsCsv). Import
/// tells what it added, updated and left unchanged, a product a line for a
/// dry run, and names the line and column of the first bad row.
namespace ItemsCsvCommand {
/// The exit code: 0 done, 1 nothing done (the reason shown).
int exportItems(TillContext& till, const QString& file, QTextStream& out);
int importItems(TillContext& till, const QString& file, bool dryRun, QTextStream& out);
} // namespace ItemsCsvCommand
