#pragma once

#include "backoffice/paperroundstore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
struct TillContext;

/// Paper Allocation: papers taken out for the delivery rounds. A scanned
/// code fills the product, the keypad (target 17) the quantity, and
/// Allocate books them on the day's paper invoice. Close taxes the invoice
/// and returns to the stock control menu.
class frmPaperAllocation : public MaintenanceForm, public KeypadReceiver {
    Q_OBJECT
public:
    frmPaperAllocation(TillContext& till, ScreenRegistry& screens, Keypad& keypad, QWidget* parent = nullptr);
    ~frmPaperAllocation() override;

    // KeypadReceiver: target 17.
    void SKeyPadReturn() override;

    PaperRoundStore& store() { return m_store; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void barcodeScanned(const QString& code);
    void cmdSave_Click();
    void cmdClose_Click();

    TillContext& m_till;
    PaperRoundStore m_store;
    Keypad& m_keypad;
    QString ScanBuffer;
    QLineEdit* txtBarcode;
    QLineEdit* txtDescription;
    QLineEdit* txtQuantity;
};
