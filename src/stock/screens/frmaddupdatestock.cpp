/*
 * Turns a StockIntake object into a screen for taking in a delivery (Add) or recording a count
 * (Update). Each action follows the same order: readBoxes copies the line edits into the intake's
 * boxes, the intake does the work, and showBoxes writes the boxes back and enables or disables the
 * intake-only controls. The Add/Update switch, the Add/Update key, keypad results and scanner keys
 * all keep to this order, so the intake never works on stale text and the screen never shows stale
 * figures. The expiry date is the exception: the calendar writes it straight into the intake's
 * ExpiryDate. An event filter records which numeric box the keypad will fill and passes scanner
 * keys to the intake.
 */
#include "stock/screens/frmaddupdatestock.h"

#include "core/clock.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "stock/screens/stockscreenkit.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAddUpdateStock::frmAddUpdateStock(TillContext& till, ScreenRegistry& screens, Keypad& keypad,
                                     frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmAddUpdateStock"), QStringLiteral("Add/Update Stock"), screens, parent),
      m_intake(till), m_keypad(keypad)
{
    setWindowTitle(QStringLiteral("Stock Add/Update"));
    txtCurrentStock = addField(QStringLiteral("txtCurrentStock"), QStringLiteral("Current Stock"), Entry::Plain);
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Description"), Entry::Plain);
    txtPackQty = addField(QStringLiteral("txtPackQty"), QStringLiteral("Pack Qty"), Entry::Plain);
    // These three boxes only display what the intake puts in its boxes after a lookup; showBoxes
    // is the only thing that writes them.
    for (QLineEdit* box : {txtCurrentStock, txtDescription, txtPackQty})
        box->setReadOnly(true);
    txtQty = addField(QStringLiteral("txtQty"), QStringLiteral("Quantity"), Entry::Keypad, {}, false);
    startFieldColumn();
    // The picked day goes straight into the intake's ExpiryDate, so readBoxes never copies a date.
    // showBoxes only updates the button caption from ExpiryButtonText.
    m_date = StockScreenKit::datePicker(this, QStringLiteral("cmdDate"), QStringLiteral("calHistory"),
                                        [this](const QDate& day) { m_intake.ExpiryDate = day; });
    auto* lblDate = new QLabel(QStringLiteral("Expire Date"), this);
    lblDate->setBuddy(m_date.button);
    // The date row is added to the last QFormLayout among the form's children, so it follows the
    // fields added after startFieldColumn.
    findChildren<QFormLayout*>().constLast()->addRow(lblDate, m_date.button);
    txtCostprice = addField(QStringLiteral("txtCostprice"), QStringLiteral("Cost Price"), Entry::Keypad);
    txtInvoice = addField(QStringLiteral("txtInvoice"), QStringLiteral("Invoice Ref"), Entry::Keyboard);
    QPushButton* cmdBarcode = StockScreenKit::barcodeKeypadButton(this);
    findChildren<QFormLayout*>().constLast()->addRow(cmdBarcode);
    // The barcode key sets the intake's keypad field to the barcode before it opens the keypad.
    // The result then comes back through SKeyPadReturn as a barcode.
    connect(cmdBarcode, &QPushButton::clicked, this, &frmAddUpdateStock::cmdBarcode_Click);

    cmdAddUpdate = addButton(QStringLiteral("cmdAddUpdate"), QStringLiteral("Add"));
    connect(cmdAddUpdate, &QPushButton::clicked, this, &frmAddUpdateStock::cmdAddUpdate_Click);
    QPushButton* cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeTo(QStringLiteral("frmStockControl")); });

    // The scanner types wherever the focus is; only the invoice reference
    // takes typed text as text.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAddUpdate, cmdClose, m_date.button, txtCostprice,
                                                      txtCurrentStock, txtDescription, txtQty, txtPackQty})
        w->installEventFilter(this);

    // Dialog load: the calendar hidden and set to today.
    m_date.calendar->setSelectedDate(till.clock.now().date());
    // The keypad is registered under AddUpdateStock, so a keypad result for that target comes back
    // here through SKeyPadReturn.
    setKeyboard(keyboard, till.session);
    setKeypad(keypad, Keypad::AddUpdateStock);
    keypad.registerTarget(Keypad::AddUpdateStock, this);
    // Opens in Add mode. At this point readBoxes copies the still-empty boxes into the intake.
    SetAdd();
}

void frmAddUpdateStock::SetAdd()
{
    readBoxes(); // what was typed stays when the dialog is opened again
    // The mode changes before showBoxes runs, so intakeFieldsEnabled already reflects the new mode
    // when the cost, invoice and date controls are enabled or disabled.
    m_intake.SetAdd();
    cmdAddUpdate->setText(QStringLiteral("Add"));
    showBoxes();
}

void frmAddUpdateStock::SetUpdate()
{
    readBoxes();
    m_intake.SetUpdate();
    cmdAddUpdate->setText(QStringLiteral("Update"));
    showBoxes();
}

// Copies the six line edits only. The expiry date is not copied because the calendar callback
// already wrote it into the intake.
void frmAddUpdateStock::readBoxes()
{
    StockIntake::Boxes& b = m_intake.boxes;
    b.CurrentStock = txtCurrentStock->text();
    b.Description = txtDescription->text();
    b.PackQty = txtPackQty->text();
    b.Qty = txtQty->text();
    b.Costprice = txtCostprice->text();
    b.Invoice = txtInvoice->text();
}

void frmAddUpdateStock::showBoxes()
{
    const StockIntake::Boxes& b = m_intake.boxes;
    txtCurrentStock->setText(b.CurrentStock);
    txtDescription->setText(b.Description);
    txtPackQty->setText(b.PackQty);
    txtQty->setText(b.Qty);
    txtCostprice->setText(b.Costprice);
    txtInvoice->setText(b.Invoice);
    // Cost price, invoice reference and the expiry key share one enabled state, taken from the
    // intake for its current mode.
    const bool intake = m_intake.intakeFieldsEnabled();
    txtCostprice->setEnabled(intake);
    txtInvoice->setEnabled(intake);
    m_date.button->setEnabled(intake);
    m_date.button->setText(m_intake.ExpiryButtonText());
}

void frmAddUpdateStock::cmdAddUpdate_Click()
{
    readBoxes();
    // showBoxes runs even when nothing was written, so whatever the intake changed in its boxes on
    // a failed attempt still reaches the screen.
    const bool written = m_intake.AddUpdate();
    showBoxes();
    // The signal is sent only after a successful write, so listeners refresh only when the stored
    // stock has changed.
    if (written)
        emit stockWritten();
}

void frmAddUpdateStock::cmdBarcode_Click()
{
    m_intake.KeypadField = StockIntake::BarcodeField;
    StockScreenKit::askKeypadBarcode(m_keypad, Keypad::AddUpdateStock, screens());
}

// The intake decides from its KeypadField which box the keypad result goes into. show and raise
// bring the form back in front of the keypad screen.
void frmAddUpdateStock::SKeyPadReturn()
{
    readBoxes();
    m_intake.SKeyPadReturn(m_keypad.Result);
    showBoxes();
    show();
    raise();
}

bool frmAddUpdateStock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on a numeric box only records which field the next keypad result belongs to. The
        // event is still passed on below.
        if (watched == txtQty)
            m_intake.KeypadField = StockIntake::QuantityField;
        else if (watched == txtCostprice)
            m_intake.KeypadField = StockIntake::CostPriceField;
    }
    // looked is set only when the scanner sends Enter. readBoxes runs just before the intake
    // receives the newline, so the lookup works on the current text.
    bool looked = false;
    const bool scanned = StockScreenKit::scannerKeys(event, [this, &looked](QChar key) {
        if (key == QLatin1Char('\n'))
            readBoxes(), looked = true;
        m_intake.BarcodeKey(key);
    });
    // Scanner keys are consumed, so they never also reach the focused widget as typed text.
    if (scanned) {
        // The boxes are refreshed only after a complete barcode (one ending in Enter); the keys
        // before it change nothing on screen.
        if (looked)
            showBoxes();
        return true;
    }
    return MaintenanceForm::eventFilter(watched, event);
}
