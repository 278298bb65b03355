/*
 * Paper Round Allocation screen. The event filter collects a scanner's keys from any of the three
 * boxes and looks the code up through PaperRoundStore, which then holds the product shown. The
 * quantity arrives from the numeric keypad as a money-style value and is turned into whole units.
 * The store's day is opened on each show, Allocate books the quantity text, and Close has the
 * store work out the paper tax before returning to stock control.
 */
#include "backoffice/screens/frmpaperallocation.h"

#include "core/messages.h"
#include "core/tillcontext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

frmPaperAllocation::frmPaperAllocation(TillContext& till, ScreenRegistry& screens, Keypad& keypad, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmPaperAllocation"), QStringLiteral("Paper Round Allocation"), screens, parent),
      m_till(till), m_store(till), m_keypad(keypad)
{
    setWindowTitle(QStringLiteral("Paper Allocation"));
    txtBarcode = addField(QStringLiteral("txtBarcode"), QStringLiteral("Barcode"), Entry::Plain);
    txtBarcode->setReadOnly(true);
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Product"), Entry::Plain);
    txtDescription->setReadOnly(true);
    txtQuantity = addField(QStringLiteral("txtQuantity"), QStringLiteral("Quantity"), Entry::Keypad,
                           QStringLiteral("Quantity"), false);
    // The scanner types into whichever of the three boxes has the focus.
    for (QLineEdit* box : {txtBarcode, txtDescription, txtQuantity})
        box->installEventFilter(this);

    connect(addButton(QStringLiteral("cmdSave"), QStringLiteral("Allocate")), &QPushButton::clicked, this,
            &frmPaperAllocation::cmdSave_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            &frmPaperAllocation::cmdClose_Click);

    setKeypad(m_keypad, Keypad::PaperAllocation);
    m_keypad.registerTarget(Keypad::PaperAllocation, this);
}

frmPaperAllocation::~frmPaperAllocation()
{
    if (m_keypad.receiver(Keypad::PaperAllocation) == this)
        m_keypad.registerTarget(Keypad::PaperAllocation, nullptr);
}

bool frmPaperAllocation::eventFilter(QObject* watched, QEvent* event)
{
    // Every key press in the three boxes is swallowed by returning true, so the boxes never show
    // typed characters; only ScanBuffer grows.
    if (event->type() == QEvent::KeyPress
        && (watched == txtBarcode || watched == txtDescription || watched == txtQuantity)) {
        // The scanner types the code and ends it with a line feed.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\n")) {
            // The buffer is copied and emptied before the lookup, so the next code starts from
            // nothing even when this one fails.
            const QString code = ScanBuffer;
            ScanBuffer.clear();
            barcodeScanned(code);
        } else {
            ScanBuffer += key->text();
        }
        return true;
    }
    return MaintenanceForm::eventFilter(watched, event);
}

void frmPaperAllocation::showEvent(QShowEvent* event)
{
    MaintenanceForm::showEvent(event);
    // Finds the day's invoice, or moves on to a new day's after midnight.
    m_store.OpenDay();
}

void frmPaperAllocation::barcodeScanned(const QString& code)
{
    if (!m_store.Scan(code)) {
        // Nothing of the product shown before may be booked now.
        txtBarcode->clear();
        txtDescription->clear();
        txtQuantity->clear();
        return;
    }
    // Read straight after a successful Scan; the quantity restarts at 0 so a quantity keyed for
    // the previous product is never booked against this one.
    txtBarcode->setText(m_store.product()->barcode);
    txtDescription->setText(m_store.product()->description);
    txtQuantity->setText(QStringLiteral("0"));
}

void frmPaperAllocation::SKeyPadReturn()
{
    const double value = m_keypad.Result.Value;
    // A zero result, or no product scanned yet, leaves the quantity as it is; in both cases the
    // form is shown again after the keypad.
    if (value != 0 && !txtBarcode->text().isEmpty()) {
        // The keypad delivers money-style values: 5 typed is 0.05.
        const double quantity = std::round(value * 100);
        // Over MaxQuantity the error is shown and the previous quantity stays in the box.
        if (quantity > PaperRoundStore::MaxQuantity)
            m_till.messages.ShowError(PaperRoundStore::quantityTooLargeText());
        else
            txtQuantity->setText(QString::number(qint64(quantity)));
    }
    show();
}

void frmPaperAllocation::cmdSave_Click()
{
    // The quantity goes to the store as the box's text: "0" straight after a scan, empty after a
    // failed one.
    m_store.Allocate(txtQuantity->text());
}

void frmPaperAllocation::cmdClose_Click()
{
    // The invoice's tax is worked out on every close, before the menu is shown.
    m_store.CalculatePaperTax();
    closeTo(QStringLiteral("frmStockControl"));
}
