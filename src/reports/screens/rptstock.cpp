/*
 * Lays out the stock report window and fills it. The constructor puts a "Total :" line and a rule
 * under the title, then the grid, which holds the report's document before the report has run.
 * ShowReport runs the report, then sets the total label and shows its document.
 */
#include "reports/screens/rptstock.h"

#include "reports/stockvalue.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

rptStock::rptStock(TillContext& till, Printer* printer, QWidget* parent)
    : ReportWindow(QStringLiteral("rptStock"), QStringLiteral("Stock"), QStringLiteral("Stock Report (Departmental)"),
                   till, printer, parent),
      m_report(std::make_unique<StockValueReport>(till))
{
    auto* totalLine = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Total :"), this);
    caption->setObjectName(QStringLiteral("lblTotalCaption"));
    lblTotal = new QLabel(QStringLiteral("0.00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    caption->setBuddy(lblTotal);
    totalLine->addWidget(caption);
    totalLine->addWidget(lblTotal);
    totalLine->addStretch(1);
    m_root->addLayout(totalLine);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("lnRule"));
    rule->setFrameShape(QFrame::HLine);
    m_root->addWidget(rule);

    // Added last so the rows sit below the total line and the rule.
    addRows(QStringLiteral("grdStock"), QStringLiteral("Stock Report"));
    setDocument(m_report->document());
}

rptStock::~rptStock() = default;

bool rptStock::ShowReport()
{
    // On failure the error is already shown, and the label and window stay as they were.
    if (!m_report->run())
        return false;
    lblTotal->setText(m_report->totalText());
    showDocument(m_report->document());
    return true;
}
