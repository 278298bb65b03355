#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/reorderlist.h"

class AnalysisLink;
class Printer;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class StockReportWindow;
struct TillContext;

/// Orders: the products due for reorder, more added by scanning, the packs
/// or confirmation of a line changed, and the order note or order list
/// printed for all suppliers or one. "Item Sales Analysis" hands the
/// selected product to the sales analysis tool.
class frmOrder : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmOrder(TillContext& till, ScreenRegistry& screens, Keypad& keypad, Printer* printer, StockReportWindow* report,
             AnalysisLink* analysis, QWidget* parent = nullptr);
    void SKeyPadReturn() override;
    QStandardItemModel& gridModel() { return *m_grid; }
    /// One key from the scanner.
    void ProcessBarcode(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdGenerateList_Click();
    void cmdEdit_Click();
    void cmdPrint_Click();
    void cmdPrintAsReceipt_Click();
    void cmdHistoricalAnalysis_Click();
    void cmdBarcode_Click();
    void flexGridOrder_Click(const QModelIndex& index);
    void showRows();
    void showSuppliers();

    TillContext& m_till;
    ReorderList m_list;
    Keypad& m_keypad;
    Printer* m_printer;
    StockReportWindow* m_report;
    AnalysisLink* m_analysis;
    QStandardItemModel* m_grid;
    QTableView* flexGridOrder;
    QLineEdit* txtQty;
    QComboBox* cmbConfirm;
    QComboBox* cmbSupplier;
    QPushButton* cmdHistoricalAnalysis;
};
