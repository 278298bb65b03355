#pragma once

#include "backoffice/notestore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QComboBox;
class QLineEdit;
struct TillContext;

/// Currency Settings: the caption and value of the sales screen's four
/// note keys. Choosing a key reads it, the value comes from the numeric
/// keypad in whole pounds, Save writes it and returns to the manager
/// functions menu.
class frmCurrencySettings : public MaintenanceForm, public KeypadReceiver {
    Q_OBJECT
public:
    frmCurrencySettings(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                        QWidget* parent = nullptr);
    ~frmCurrencySettings() override;

    /// Whether the chosen key has a row (Save updates) or not (Save inserts).
    bool RowExists() const { return m_rowExists; }

    // KeypadReceiver: target 4.
    void SKeyPadReturn() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmbCurrency_Click();
    void cmdSave_Click();

    NoteStore m_store;
    Keypad& m_keypad;
    bool m_rowExists = false;
    QComboBox* cmbCurrency;
    QLineEdit* txtDescription;
    QLineEdit* txtValue;
};
