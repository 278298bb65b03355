#pragma once

#include "backoffice/paidstore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
class QPushButton;
struct TillContext;

/// Paid IN / Paid OUT: an amount from the numeric keypad and a description;
/// the action button stores the record, returns to the manager functions
/// menu and opens the drawer. The menu sets the mode before showing it.
class frmPaidinout : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmPaidinout(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                 CashDrawer* drawer, QWidget* parent = nullptr);
    ~frmPaidinout() override;

    /// 0 paid in, 1 paid out.
    int PaidMode() const { return m_mode; }
    Q_INVOKABLE void SetPaidIN();
    Q_INVOKABLE void SetPaidOUT();

    // KeypadReceiver: target 2.
    void SKeyPadReturn() override;

private:
    void cmdPaidinout_Click();
    void cmdClose_Click();

    PaidStore m_store;
    Keypad& m_keypad;
    int m_mode = PaidStore::PaidIn;
    QLineEdit* txtAmount;
    QLineEdit* txtDescription;
    QPushButton* cmdPaidinout;
};
