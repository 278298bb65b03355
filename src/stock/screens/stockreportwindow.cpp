/*
 * Report window that shows a header line of the report's parameters beneath the title and then
 * fills its rows from a ReportDocument.
 */
#include "stock/screens/stockreportwindow.h"

#include <QLabel>
#include <QVBoxLayout>

StockReportWindow::StockReportWindow(const QString& name, const QString& caption, TillContext& till, Printer* printer,
                                     QWidget* parent)
    : ReportWindow(name, caption, QString(), till, printer, parent)
{
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_root->addWidget(lblHeader);
    addRows(QStringLiteral("grdReport"), caption);
}

void StockReportWindow::ShowReport(const ReportDocument& doc)
{
    lblTitle->setText(doc.title);
    QStringList header;
    // Each parameter becomes "label: value", and the parts are joined with four spaces, so two
    // parameters give "A: x    B: y"; the line is hidden when there are none.
    for (const ReportDocument::Parameter& p : doc.parameters)
        header << p.label + QStringLiteral(": ") + p.value;
    lblHeader->setText(header.join(QStringLiteral("    ")));
    lblHeader->setVisible(!header.isEmpty());
    showDocument(doc);
}
