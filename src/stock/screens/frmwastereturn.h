#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/wastereturn.h"

class QComboBox;
class QLineEdit;
struct TillContext;

/// Waste/Return: scan a product and take units thrown away or sent back to
/// the supplier off its stock.
class frmWasteReturn : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmWasteReturn(TillContext& till, ScreenRegistry& screens, Keypad& keypad, QWidget* parent = nullptr);
    void SKeyPadReturn() override;

signals:
    void stockWritten();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdSave_Click();
    void cmdBarcode_Click();
    void showProduct();

    WasteReturn m_waste;
    Keypad& m_keypad;
    QLineEdit* txtBarcode;
    QComboBox* cmbType;
    QLineEdit* txtDescription;
    QLineEdit* txtQuantity;
};
