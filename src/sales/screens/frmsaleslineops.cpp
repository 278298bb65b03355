// The line-operation keys of the sales screen and the grid's row selection.

#include "sales/screens/frmsales.h"

#include "core/screens/screenregistry.h"
#include "sales/sale.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

void frmSales::connectLineOperations()
{
    // Void acts on the row selected when it is pressed; the view keeps its
    // selection right as rows come and go.
    connect(button(QStringLiteral("cmdVoid")), &QPushButton::clicked, &m_sale, [this] {
        const QModelIndexList rows = flexGridSale->selectionModel()->selectedRows();
        m_sale.SelectRow(rows.isEmpty() ? -1 : rows.first().row());
        m_sale.Void();
        if (m_sale.snapshot().SelectedRow < 0)
            flexGridSale->clearSelection();
    });
    connect(button(QStringLiteral("cmdSuspend")), &QPushButton::clicked, &m_sale, &Sale::Suspend);
    connect(button(QStringLiteral("cmdResume")), &QPushButton::clicked, &m_sale, &Sale::Resume);
    connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, &m_sale, &Sale::Cancel);
    connect(button(QStringLiteral("cmdNoSale")), &QPushButton::clicked, &m_sale, &Sale::NoSale);
    connect(button(QStringLiteral("cmdReceipt")), &QPushButton::clicked, &m_sale, &Sale::Receipt);
    connect(button(QStringLiteral("cmdHome")), &QPushButton::clicked, &m_sale, &Sale::Home);
    connect(&m_sale, &Sale::mainMenuRequested, this, [this] {
        if (m_screens)
            m_screens->show(QStringLiteral("frmMain"));
        hide();
    });
}
