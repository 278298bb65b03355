#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/screens/stockscreenkit.h"
#include "stock/stockintake.h"

class QLineEdit;
class QPushButton;
struct TillContext;

/// Stock Add/Update: scan a product, then take in a delivery ("Add") or
/// record a count ("Update"). The menu sets the mode before showing it.
class frmAddUpdateStock : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmAddUpdateStock(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                      QWidget* parent = nullptr);

    void SetAdd();
    void SetUpdate();
    void SKeyPadReturn() override;
    const StockIntake& intake() const { return m_intake; }

signals:
    /// Stock was written: the item screen must not show the old figure.
    void stockWritten();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAddUpdate_Click();
    void cmdBarcode_Click();
    void readBoxes();
    void showBoxes();

    StockIntake m_intake;
    Keypad& m_keypad;
    QLineEdit* txtCurrentStock;
    QLineEdit* txtDescription;
    QLineEdit* txtPackQty;
    QLineEdit* txtQty;
    QLineEdit* txtCostprice;
    QLineEdit* txtInvoice;
    QPushButton* cmdAddUpdate;
    StockScreenKit::DatePicker m_date;
};
