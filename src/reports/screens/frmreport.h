#pragma once

#include <QWidget>
#include <memory>

class CardTerminal;
struct CardReport;
class Printer;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class ReportTableModel;
class ReportsLogic;
class TakingsChart;
struct TillContext;

/// The reports screen: choose a day and a kind ("Sale", "Profit", "Card"),
/// run a report into the three-column grid, print it on the till's printer.
/// Every button is one call on ReportsLogic; "Close" only hides the screen,
/// so the day, the kind and the last report are there next time.
class frmReport : public QWidget {
    Q_OBJECT

public:
    /// `printer` prints the reports (may be null: "Print" then says so).
    frmReport(TillContext& till, Printer* printer, QWidget* parent = nullptr);
    ~frmReport() override;

    ReportsLogic& reports() { return *m_reports; }
    /// The card terminal for the "Card" reports (null: not available).
    void setCardTerminal(CardTerminal* card);
    /// The takings chart as the PDF export draws it (null when the grid
    /// holds no weekly, monthly or annual takings report).
    QImage chartImage() const;

    /// The buttons' work, by the selection in cmbType.
    void DailyClicked();
    void WeeklyClicked();
    void MonthlyClicked();
    void AnnualClicked();
    void XClicked();
    void ZClicked();
    /// Prints the grid under the heading of the last report's kind.
    bool PrintReport();
    /// Saves the grid into the reports folder of the application folder and
    /// says where.
    bool ExportReport(bool pdf);

private:
    void buildUi();
    QPushButton* makeButton(const char* name, const char* caption, const char* role = "");
    void refresh();
    bool profitSelected() const;
    bool saleSelected() const;
    /// The card terminal's report in the grid: label in column 0, value in 2.
    void showCardReport(const CardReport& report);
    bool cardAvailable();

    TillContext& m_till;
    Printer* m_printer;
    std::unique_ptr<ReportsLogic> m_reports;
    CardTerminal* m_card = nullptr;
    ReportTableModel* m_model = nullptr;

    QLabel* lblTitle = nullptr;
    QComboBox* cmbType = nullptr;
    QPushButton* cmdDate = nullptr;
    QCalendarWidget* calReport = nullptr;
    QTableView* flexGridReport = nullptr;
    TakingsChart* chtTakings = nullptr;
};
