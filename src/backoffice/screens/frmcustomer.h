#pragma once

#include "backoffice/customerstore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QueryTableModel;
class frmCustomerLayaways;
struct TillContext;

/// Customer: customer accounts. Find fills the grid, a touched row or a
/// scanned customer card loads one, New makes or reuses a placeholder. The
/// credit limit and the amounts paid in come from the numeric keypad;
/// SET CUSTOMER attaches the loaded customer to the sale in progress (through
/// the till's events). Close only hides it, uncovering whoever opened it.
class frmCustomer : public MaintenanceForm, public KeypadReceiver {
    Q_OBJECT
public:
    frmCustomer(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                QWidget* parent = nullptr);
    ~frmCustomer() override;

    // KeypadReceiver: target 1.
    void SKeyPadReturn() override;

    /// Empties every field and the grid.
    void ClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum KeypadFields { PayingIn = 1, CreditLimit = 2 };

    void cmdFind_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPaidin_Click();
    void cmdSetCustomer_Click();
    void cmdHistory_Click();
    void flexGridCustomer_Click(const QModelIndex& index);
    void cardScanned(const QString& barcode);
    void showRow(const Row& row, bool withCard);

    TillContext& m_till;
    CustomerStore m_store;
    Keypad& m_keypad;
    frmKeyboard* m_keyboard;
    QString ScanBuffer;
    int KeypadField = 0;
    QueryTableModel* m_model;
    QTableView* flexGridCustomer;
    QLineEdit* txtCustomerid;
    QLineEdit* txtFirstname;
    QLineEdit* txtSurname;
    QLineEdit* txtEmail;
    QLineEdit* txtTelephone;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtCreditlimit;
    QLineEdit* txtCredit;
    QLineEdit* txtBarcode;
};
