#pragma once

#include "core/screens/maintenanceform.h"
#include "stock/screens/stockscreenkit.h"
#include "stock/stocklists.h"

class QLineEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// View Stock Adds: the intakes between two days or of one invoice
/// reference; "Cancel" takes the selected intake back.
class frmViewAddStock : public MaintenanceForm
{
    Q_OBJECT
public:
    frmViewAddStock(TillContext& till, ScreenRegistry& screens, frmKeyboard* keyboard, QWidget* parent = nullptr);
    QueryTableModel& gridModel() { return *m_grid; }
    QDate StartDate;
    QDate EndDate;

signals:
    void stockWritten();

private:
    void cmdFind_Click();
    void cmdCancelAdd_Click();

    StockAddList m_list;
    QueryTableModel* m_grid;
    QTableView* flexGridViewAdd;
    QLineEdit* txtInvoice;
};

/// View Stock Updates: the counts between two days.
class frmViewUpdateStock : public MaintenanceForm
{
    Q_OBJECT
public:
    frmViewUpdateStock(TillContext& till, ScreenRegistry& screens, QWidget* parent = nullptr);
    QueryTableModel& gridModel() { return *m_grid; }
    QDate StartDate;
    QDate EndDate;

private:
    void cmdFind_Click();

    StockUpdateList m_list;
    QueryTableModel* m_grid;
};
