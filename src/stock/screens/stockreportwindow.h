#pragma once

#include "reports/screens/reportwindow.h"

class QLabel;

/// A stock list shown as its report document (the expiring items, the order
/// note): the title, the header lines, the rows under their headings, and
/// "Print" for the till's printer. The same document goes to PDF and CSV
/// from the command line.
class StockReportWindow : public ReportWindow {
    Q_OBJECT
public:
    /// `name` is the report's name (rptExpireItems, rptOrder).
    StockReportWindow(const QString& name, const QString& caption, TillContext& till, Printer* printer,
                      QWidget* parent = nullptr);

    void ShowReport(const ReportDocument& doc);

private:
    QLabel* lblHeader;
};
