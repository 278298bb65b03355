#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/expiringitems.h"

class Printer;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class StockReportWindow;
struct TillContext;

/// Expire Items: the intake batches about to expire, by each product's own
/// days of alert or one typed window; Edit records the expired units of
/// the selected batch and can take it off the list.
class frmExpireItems : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmExpireItems(TillContext& till, ScreenRegistry& screens, Keypad& keypad, Printer* printer,
                   StockReportWindow* report, QWidget* parent = nullptr);
    void SKeyPadReturn() override;
    QStandardItemModel& gridModel() { return *m_grid; }

private:
    void cmdGenerateList_Click();
    void cmdEdit_Click();
    void cmdPrint_Click();
    void cmdPrintAsReceipt_Click();
    void showRows();

    TillContext& m_till;
    ExpiringItems m_items;
    Keypad& m_keypad;
    Printer* m_printer;
    StockReportWindow* m_report;
    QStandardItemModel* m_grid;
    QTableView* flexGridExpire;
    QLineEdit* txtQty;
    QLineEdit* txtDays;
    QComboBox* cmbRemove;
};
