#pragma once

#include "reports/screens/reportwindow.h"

#include <memory>

class QLabel;
class StockValueReport;

/// The stock value report window (caption "Stock"): the title, "Total :"
/// with the total, a rule, then one line per department under the captions
/// "Department" and "Stock Value". "Print" prints it on the till's printer.
class rptStock : public ReportWindow {
    Q_OBJECT

public:
    rptStock(TillContext& till, Printer* printer, QWidget* parent = nullptr);
    ~rptStock() override;

    /// Runs the report and shows the window; on a database failure the
    /// error is shown and the window stays hidden.
    bool ShowReport();
    const StockValueReport& report() const { return *m_report; }

private:
    std::unique_ptr<StockValueReport> m_report;
    QLabel* lblTotal = nullptr;
};
