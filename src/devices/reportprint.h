#pragma once

class PrintLayout;
class ReportDocument;

/// A report on the till's printer, made of the print-layout routines: the
/// title centred in bold, the parameters, each section under its heading
/// (a row's text at the left and its figure at the right edge; a row with
/// several figures lists them under it), its total, then the closing totals.
class ReportPrint {
public:
    /// Prints and ends the document; false when it failed (already shown
    /// and logged by the layout, nothing half-printed).
    static bool print(const ReportDocument& doc, PrintLayout& out);
};
