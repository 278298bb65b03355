/*
 * Runs the Waste/Return screen: the product comes from a scanned barcode or a keypad entry, and
 * the quantity is entered on the keypad. A WasteReturn object holds the barcode, description,
 * quantity, the product's last type and which field the keypad is filling. The screen copies the
 * quantity box into it before Update, and shows its fields again after each keypad return or
 * completed scan. A successful update emits stockWritten.
 */
#include "stock/screens/frmwastereturn.h"

#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "stock/screens/stockscreenkit.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

frmWasteReturn::frmWasteReturn(TillContext& till, ScreenRegistry& screens, Keypad& keypad, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmWasteReturn"), QStringLiteral("Waste/Return"), screens, parent),
      m_waste(till), m_keypad(keypad)
{
    txtBarcode = addField(QStringLiteral("txtBarcode"), QStringLiteral("Barcode"), Entry::Plain);
    // The barcode and product boxes are read-only, so they change only through a scan or the
    // keypad.
    txtBarcode->setReadOnly(true);
    QPushButton* cmdBarcode = StockScreenKit::barcodeKeypadButton(this);
    findChildren<QFormLayout*>().constLast()->addRow(cmdBarcode);
    connect(cmdBarcode, &QPushButton::clicked, this, &frmWasteReturn::cmdBarcode_Click);
    cmbType = addChoice(QStringLiteral("cmbType"), QStringLiteral("Type"),
                        {QStringLiteral("Return"), QStringLiteral("Waste")});
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Product"), Entry::Plain);
    txtDescription->setReadOnly(true);
    txtQuantity = addField(QStringLiteral("txtQuantity"), QStringLiteral("Quantity"), Entry::Keypad, {}, false);

    QPushButton* cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("Update"));
    connect(cmdSave, &QPushButton::clicked, this, &frmWasteReturn::cmdSave_Click);
    QPushButton* cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeTo(QStringLiteral("frmStockControl")); });

    // Every input and both buttons pass their events through this form, so scanner keystrokes are
    // caught whichever widget has focus.
    for (QWidget* w : std::initializer_list<QWidget*>{txtBarcode, txtDescription, txtQuantity, cmbType, cmdSave,
                                                      cmdClose})
        w->installEventFilter(this);
    setKeypad(keypad, Keypad::WasteReturn);
    // Registering for the WasteReturn slot makes the keypad call SKeyPadReturn here when it
    // finishes.
    keypad.registerTarget(Keypad::WasteReturn, this);
}

void frmWasteReturn::showProduct()
{
    txtBarcode->setText(m_waste.Barcode);
    txtDescription->setText(m_waste.Description);
    txtQuantity->setText(m_waste.Quantity);
}

void frmWasteReturn::cmdSave_Click()
{
    // The box is copied in first because Update works on m_waste's own fields; the type goes in as
    // the combo index, 0 for Return and 1 for Waste.
    m_waste.Quantity = txtQuantity->text();
    if (m_waste.Update(cmbType->currentIndex()))
        emit stockWritten();
}

void frmWasteReturn::cmdBarcode_Click()
{
    // Marking the barcode field makes the keypad's next result count as a barcode.
    m_waste.KeypadField = WasteReturn::BarcodeField;
    StockScreenKit::askKeypadBarcode(m_keypad, Keypad::WasteReturn, screens());
}

void frmWasteReturn::SKeyPadReturn()
{
    // Read before the keypad result is handled, so the type is taken from the product only when
    // the entry was a barcode that was found, not when it was a quantity.
    const bool found = m_waste.KeypadField == WasteReturn::BarcodeField;
    if (m_waste.SKeyPadReturn(m_keypad.Result) && found)
        cmbType->setCurrentIndex(m_waste.LastType);
    showProduct();
    // The form is shown and raised again after the keypad has been in front.
    show();
    raise();
}

bool frmWasteReturn::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the quantity box points the keypad at the quantity field.
    if (event->type() == QEvent::MouseButtonPress && watched == txtQuantity)
        m_waste.KeypadField = WasteReturn::QuantityField;
    bool found = false;
    // Each scanner character goes to BarcodeKey; found is set when a character completes a product
    // lookup.
    const bool scanned = StockScreenKit::scannerKeys(event, [this, &found](QChar key) {
        if (m_waste.BarcodeKey(key))
            found = true;
    });
    if (found) {
        cmbType->setCurrentIndex(m_waste.LastType);
        showProduct();
    }
    // Scanner keys are consumed so they never reach the focused box.
    if (scanned)
        return true;
    return MaintenanceForm::eventFilter(watched, event);
}
