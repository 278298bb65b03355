#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/itemmaster.h"

#include <functional>

class LabelPrint;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Stock Details: find, create, edit, delete and label products. The boxes
/// are copied into the item master before each action and shown again
/// after it; the list of found products is a model over their rows.
class frmStock : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmStock(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
             LabelPrint* labels, QWidget* parent = nullptr);

    ItemMaster& master() { return m_master; }
    QueryTableModel& gridModel() { return *m_grid; }

    void SKeyPadReturn() override;
    void ClearAll();
    /// The supplier screen's choice.
    void SetSupplier(qint64 supplierid);

    /// Asks for the products file to read (`save` false) or write; an empty
    /// text when the person cancels. The platform's file dialog, unless a
    /// test puts its own answer here.
    std::function<QString(bool save)> chooseFile;

signals:
    /// "Manage Taxes" with a product loaded: the item-tax screen takes
    /// over with its description, barcode and Stock ID.
    void manageTaxesRequested(const QString& description, const QString& barcode, qint64 itemcode);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readBoxes();
    void showFields();
    void emptyGrid();
    void cmdFind_Click();
    void flexGridStock_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdBarcode_Click();
    void cmdPrintLabel_Click();
    void cmdManageTaxes_Click();
    void cmdImportItems_Click();
    void cmdExportItems_Click();

    TillContext& m_till;
    Keypad& m_keypad;
    LabelPrint* m_labels;
    bool m_loaded = false;
    ItemMaster m_master;
    QueryTableModel* m_grid;
    QTableView* flexGridStock;
    QLineEdit* txtStockId;
    QLineEdit* txtDescription;
    QComboBox* cmbCategory;
    QLineEdit* txtPluCode;
    QLineEdit* txtBarcode;
    QLineEdit* txtUnitPrice;
    QLineEdit* txtProfitMargin;
    QLineEdit* txtCostPrice;
    QLineEdit* txtPkUnits;
    QComboBox* cmbExpireable;
    QLineEdit* txtExpireAlert;
    QLineEdit* txtStockQty;
    QLineEdit* txtLeastStock;
    QLineEdit* txtOrderAmount;
    QLineEdit* txtLocation;
    QLineEdit* txtSupplier;
    QComboBox* cmbAddPos;
    QPushButton* cmdImportItems;
    QPushButton* cmdNewKey;
    QPushButton* cmdSaveKey;
};
