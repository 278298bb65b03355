#pragma once

#include "backoffice/supplierstore.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Supplier: the shop's suppliers. Find lists them by name, a touched row
/// loads one, New makes or reuses a placeholder, and SET SUPPLIER hands the
/// loaded supplier's id to the item screen (through the till's events).
/// Close only hides it, uncovering the item screen.
class frmSupplier : public MaintenanceForm {
    Q_OBJECT
public:
    frmSupplier(TillContext& till, ScreenRegistry& screens, frmKeyboard* keyboard, QWidget* parent = nullptr);

private:
    void cmdFind_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void cmdSetStaff_Click();
    void flexGridSupplier_Click(const QModelIndex& index);
    void clearFields();

    TillContext& m_till;
    SupplierStore m_store;
    QueryTableModel* m_model;
    QTableView* flexGridSupplier;
    QLineEdit* txtSupplierid;
    QLineEdit* txtName;
    QLineEdit* txtEmail;
    QLineEdit* txtUrl;
    QLineEdit* txtFax;
    QLineEdit* txtTelephone;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtPostcode;
    QLineEdit* txtCountry;
    QLineEdit* txtCustomerid;
};
