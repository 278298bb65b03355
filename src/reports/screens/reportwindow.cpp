/*
 * Gives a full-screen report window a bold title and, once addRows is called, a read-only grid
 * with Print and Close buttons whose rows live in a ReportTableModel. The constructor lays down
 * only the title. addRows must run before setDocument, document or PrintReport, because all three
 * go through the model it creates. Print sends the model's current document to the till's printer.
 */
#include "reports/screens/reportwindow.h"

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

ReportWindow::ReportWindow(const QString& name, const QString& caption, const QString& title, TillContext& till,
                           Printer* printer, QWidget* parent)
    : QWidget(parent), m_till(till), m_printer(printer)
{
    setObjectName(name);
    setWindowTitle(caption);
    TouchStyle::makeFullScreenWindow(this);

    m_root = new QVBoxLayout(this);
    lblTitle = new QLabel(title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPointSize(16);
    big.setBold(true);
    lblTitle->setFont(big);
    // m_root is kept so that widgets added before addRows sit between the title and the grid.
    m_root->addWidget(lblTitle);
}

void ReportWindow::addRows(const QString& gridName, const QString& accessibleName)
{
    auto* grid = new QTableView(this);
    grid->setObjectName(gridName);
    grid->setAccessibleName(accessibleName);
    // The model starts with an empty document until setDocument is called.
    m_model = new ReportTableModel(ReportDocument{}, 0, this);
    grid->setModel(m_model);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A stretch factor of 1 gives the grid all the spare height.
    m_root->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    auto* cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    m_root->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &ReportWindow::PrintReport);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
}

void ReportWindow::setDocument(const ReportDocument& doc)
{
    m_model->setDocument(doc);
}

const ReportDocument& ReportWindow::document() const
{
    return m_model->document();
}

// show and raise bring the window back in front, because Close only hides it.
void ReportWindow::showDocument(const ReportDocument& doc)
{
    setDocument(doc);
    show();
    raise();
}

bool ReportWindow::PrintReport()
{
    // Without a printer the user is told so and nothing is printed.
    if (!m_printer) {
        m_till.messages.ShowError(QStringLiteral("There is no printer to print the report on."));
        return false;
    }
    PrintLayout out(*m_printer, m_till.messages, m_till.log);
    return ReportPrint::print(document(), out);
}
