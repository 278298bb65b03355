#pragma once

#include "backoffice/itemtaxstore.h"
#include "core/screens/maintenanceform.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Manage Taxes, opened from the item master for one product: the product's
/// taxes in the "Tax" list, every tax in the grid; Add links the tax chosen
/// in the grid, Delete unlinks the one shown in the list.
class frmManageTaxes : public MaintenanceForm {
    Q_OBJECT
public:
    frmManageTaxes(TillContext& till, ScreenRegistry& screens, QWidget* parent = nullptr);

    /// The product to work on (its barcode and itemcode); lists its taxes.
    void SetItemTax(const QString& bcode, qint64 product);
    /// The product's description, shown in the "Item" box.
    void SetItemDescription(const QString& description);

    /// Fills the grid with every tax.
    void LoadTaxes();
    /// Refills the "Tax" list with the product's taxes.
    void RefreshItemTax();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdAdd_Click();
    void cmdDelete_Click();
    qint64 chosenTaxid() const;

    ItemTaxStore m_store;
    QString m_barcode;
    qint64 m_itemcode = 0;
    QueryTableModel* m_model;
    QTableView* flexGridManageTax;
    QComboBox* cmbTaxes;
    QLineEdit* txtDescription;
};
