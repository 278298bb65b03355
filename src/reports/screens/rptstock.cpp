#include "reports/screens/rptstock.h"

#include "core/messages.h"
#include "core/reporttablemodel.h"
#include "core/screens/touchstyle.h"
#include "core/tillcontext.h"
#include "devices/printlayout.h"
#include "devices/reportprint.h"
#include "reports/stockvalue.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

rptStock::rptStock(TillContext& till, Printer* printer, QWidget* parent)
    : QWidget(parent), m_till(till), m_printer(printer), m_report(std::make_unique<StockValueReport>(till))
{
    setObjectName(QStringLiteral("rptStock"));
    setWindowTitle(QStringLiteral("Stock"));
    TouchStyle::makeFullScreenWindow(this);

    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Stock Report (Departmental)"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);
    root->addWidget(title);

    auto* totalLine = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Total :"), this);
    caption->setObjectName(QStringLiteral("lblTotalCaption"));
    lblTotal = new QLabel(QStringLiteral("0.00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    caption->setBuddy(lblTotal);
    totalLine->addWidget(caption);
    totalLine->addWidget(lblTotal);
    totalLine->addStretch(1);
    root->addLayout(totalLine);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("lnRule"));
    rule->setFrameShape(QFrame::HLine);
    root->addWidget(rule);

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grdStock"));
    grid->setAccessibleName(QStringLiteral("Stock Report"));
    m_model = new ReportTableModel(m_report->document(), 0, this);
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
    connect(cmdPrint, &QPushButton::clicked, this, &rptStock::PrintReport);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

rptStock::~rptStock() = default;

bool rptStock::ShowReport()
{
    if (!m_report->run())
        return false;
    m_model->setDocument(m_report->document());
    lblTotal->setText(m_report->totalText());
    show();
    raise();
    return true;
}

bool rptStock::PrintReport()
{
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the report on."));
        return false;
    }
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    return ReportPrint::print(m_report->document(), out);
}
