#pragma once

#include <QWidget>
#include <memory>

class Printer;
class QLabel;
class QTableView;
class ReportTableModel;
class StockValueReport;
struct TillContext;

/// The stock value report window (caption "Stock"): the title, "Total :"
/// with the total, a rule, then one line per department under the captions
/// "Department" and "Stock Value". "Print" prints it on the till's printer.
class rptStock : public QWidget {
    Q_OBJECT

public:
    rptStock(TillContext& till, Printer* printer, QWidget* parent = nullptr);
    ~rptStock() override;

    /// Runs the report and shows the window; on a database failure the
    /// error is shown and the window stays hidden.
    bool ShowReport();
    bool PrintReport();
    const StockValueReport& report() const { return *m_report; }

private:
    TillContext& m_till;
    Printer* m_printer;
    std::unique_ptr<StockValueReport> m_report;
    ReportTableModel* m_model = nullptr;
    QLabel* lblTotal = nullptr;
};
