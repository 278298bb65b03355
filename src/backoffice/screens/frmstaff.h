#pragma once

#include "backoffice/staffstore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Staff: the people who use the till, with the display name every record
/// carries and the user name and password they log in with. Find fills the
/// grid, a touched row loads the person (never their password), New makes
/// or reuses a placeholder, the salary comes from the numeric keypad.
/// The password boxes are emptied whenever another person could be shown,
/// so one person's password never becomes the next one's.
class frmStaff : public MaintenanceForm, public KeypadReceiver {
    Q_OBJECT
public:
    frmStaff(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
             StaffPassword::Strength strength = StaffPassword::Strength::Interactive, QWidget* parent = nullptr);
    ~frmStaff() override;

    // KeypadReceiver: target 7.
    void SKeyPadReturn() override;

private:
    void cmdFind_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void flexGridStaff_Click(const QModelIndex& index);
    void clearFields();
    void clearPasswords();

    StaffStore m_store;
    Keypad& m_keypad;
    QueryTableModel* m_model;
    QTableView* flexGridStaff;
    QLineEdit* txtStaffid;
    QLineEdit* txtFirstname;
    QLineEdit* txtSurname;
    QLineEdit* txtDisplayName;
    QLineEdit* txtSalary;
    QLineEdit* txtUserName;
    QLineEdit* txtEmail;
    QLineEdit* txtTelephone;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirm;
};
