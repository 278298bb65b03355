#include "stock/screens/stockreportwindow.h"

#include "core/messages.h"
#include "core/reporttablemodel.h"
#include "core/screens/touchstyle.h"
#include "core/tillcontext.h"
#include "devices/printlayout.h"
#include "devices/reportprint.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

StockReportWindow::StockReportWindow(const QString& name, const QString& caption, TillContext& till, Printer* printer,
                                     QWidget* parent)
    : QWidget(parent), m_till(till), m_printer(printer)
{
    setObjectName(name);
    setWindowTitle(caption);
    TouchStyle::makeFullScreenWindow(this);

    auto* root = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPointSize(16);
    big.setBold(true);
    lblTitle->setFont(big);
    root->addWidget(lblTitle);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    root->addWidget(lblHeader);

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdReport"));
    grid->setAccessibleName(caption);
    m_model = new ReportTableModel(m_doc, 0, this);
    grid->setModel(m_model);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    auto* cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &StockReportWindow::PrintReport);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

void StockReportWindow::ShowReport(const ReportDocument& doc)
{
    m_doc = doc;
    m_model->setDocument(doc);
    lblTitle->setText(doc.title);
    QStringList header;
    for (const ReportDocument::Parameter& p : doc.parameters)
        header << p.label + QStringLiteral(": ") + p.value;
    lblHeader->setText(header.join(QStringLiteral("    ")));
    lblHeader->setVisible(!header.isEmpty());
    show();
    raise();
}

bool StockReportWindow::PrintReport()
{
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the report on."));
        return false;
    }
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    return ReportPrint::print(m_doc, out);
}
