/*
 * Edits the captions and values of the note keys. A combo lists NoteStore::NoteCount keys, and the
 * screen registers itself as the keypad's CurrencySettings target. Showing the screen or choosing
 * a key loads that key through NoteStore::Load and remembers whether its row exists, so Save
 * updates or inserts as needed. A keypad result is formatted into the value field, and a
 * successful Save returns to the manager menu.
 */
#include "backoffice/screens/frmcurrencysettings.h"

#include "core/tillcontext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString ManagerMenu = QStringLiteral("frmManagerFunction");
}

frmCurrencySettings::frmCurrencySettings(TillContext& till, ScreenRegistry& screens, Keypad& keypad,
                                         frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmCurrencySettings"), QStringLiteral("Currency Settings"), screens, parent),
      m_store(till), m_keypad(keypad)
{
    // Combo index 0 is "Currency 1". The key number passed to Load and Save is the index plus 1.
    QStringList keys;
    for (int n = 1; n <= NoteStore::NoteCount; ++n)
        keys << QStringLiteral("Currency %1").arg(n);
    cmbCurrency = addChoice(QStringLiteral("cmbCurrency"), QStringLiteral("Currency"), keys);
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Description"), Entry::KeyboardAlways);
    txtValue = addField(QStringLiteral("txtValue"), QStringLiteral("Value"), Entry::Keypad);
    connect(addButton(QStringLiteral("cmdSave"), QStringLiteral("Save")), &QPushButton::clicked, this,
            &frmCurrencySettings::cmdSave_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(ManagerMenu); });
    connect(cmbCurrency, &QComboBox::activated, this, &frmCurrencySettings::cmbCurrency_Click);

    setKeyboard(keyboard, till.session);
    setKeypad(m_keypad, Keypad::CurrencySettings);
    m_keypad.registerTarget(Keypad::CurrencySettings, this);
}

frmCurrencySettings::~frmCurrencySettings()
{
    // The target is cleared only if it still points at this screen, so another receiver registered
    // later is left in place.
    if (m_keypad.receiver(Keypad::CurrencySettings) == this)
        m_keypad.registerTarget(Keypad::CurrencySettings, nullptr);
}

void frmCurrencySettings::showEvent(QShowEvent* event)
{
    // The key on show is read, so Save never inserts over a stored note.
    cmbCurrency_Click();
    MaintenanceForm::showEvent(event);
}

void frmCurrencySettings::cmbCurrency_Click()
{
    const auto loaded = m_store.Load(cmbCurrency->currentIndex() + 1);
    // A failed load leaves the fields and m_rowExists as they were.
    if (!loaded)
        return;
    m_rowExists = loaded->rowExists;
    txtDescription->setText(loaded->note.description);
    txtValue->setText(loaded->note.value);
}

void frmCurrencySettings::SKeyPadReturn()
{
    // The keypad's value is turned into field text by NoteStore::ValueText.
    txtValue->setText(NoteStore::ValueText(m_keypad.Result.Value));
}

void frmCurrencySettings::cmdSave_Click()
{
    const CurrencyNote note{cmbCurrency->currentIndex() + 1, txtDescription->text(), txtValue->text()};
    // On a failed Save the screen stays open with the typed values.
    if (m_store.Save(note, m_rowExists))
        closeTo(ManagerMenu);
}
