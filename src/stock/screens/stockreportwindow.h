#pragma once

#include "core/reportdocument.h"

#include <QWidget>

class Printer;
class QLabel;
class ReportTableModel;
struct TillContext;

/// A stock list shown as its report document (the expiring items, the order
/// note): the title, the header lines, the rows under their headings, and
/// "Print" for the till's printer. The same document goes to PDF and CSV
/// from the command line.
class StockReportWindow : public QWidget {
    Q_OBJECT
public:
    /// `name` is the report's name (rptExpireItems, rptOrder).
    StockReportWindow(const QString& name, const QString& caption, TillContext& till, Printer* printer,
                      QWidget* parent = nullptr);

    void ShowReport(const ReportDocument& doc);
    bool PrintReport();
    const ReportDocument& document() const { return m_doc; }

private:
    TillContext& m_till;
    Printer* m_printer;
    ReportDocument m_doc;
    ReportTableModel* m_model;
    QLabel* lblTitle;
    QLabel* lblHeader;
};
