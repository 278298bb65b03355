/*
 * Paid IN / Paid OUT screen. It builds an amount field and a description field with two buttons on
 * the shared maintenance form, and takes the amount from the numeric keypad under the Paidinout
 * target. It hands amount, description and the current mode to its PaidStore. The mode starts as
 * paid in and changes only through SetPaidIN or SetPaidOUT, which also relabel the action button,
 * so they need the constructor to have made that button first.
 */
#include "backoffice/screens/frmpaidinout.h"

#include "core/tillcontext.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{
// The manager functions menu, the screen both the action button and Close return to.
const QString ManagerMenu = QStringLiteral("frmManagerFunction");
// The amount text shown at start and restored on close, so the next opening does not show the last
// amount.
const QString NoAmount = QStringLiteral("0.00");
} // namespace

frmPaidinout::frmPaidinout(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                           CashDrawer* drawer, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmPaidinout"), QStringLiteral("Paid IN / Paid OUT"), screens, parent),
      m_store(till, drawer), m_keypad(keypad)
{
    txtAmount = addField(QStringLiteral("txtAmount"), QStringLiteral("Amount"), Entry::Keypad,
                         QStringLiteral("Amount"));
    txtAmount->setText(NoAmount);
    txtDescription =
        addField(QStringLiteral("txtDescription"), QStringLiteral("Description"), Entry::Keyboard);
    cmdPaidinout = addButton(QStringLiteral("cmdPaidinout"), QStringLiteral("PAID IN"));
    connect(cmdPaidinout, &QPushButton::clicked, this, &frmPaidinout::cmdPaidinout_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            &frmPaidinout::cmdClose_Click);

    // The keyboard serves the description, and the keypad serves the amount under this screen's
    // target.
    setKeyboard(keyboard, till.session);
    setKeypad(m_keypad, Keypad::Paidinout);
    // As the Paidinout receiver, this form gets SKeyPadReturn when Enter is pressed on that
    // target; the destructor undoes this.
    m_keypad.registerTarget(Keypad::Paidinout, this);
}

frmPaidinout::~frmPaidinout()
{
    // Clears the target only while it still points here, so a screen that has since taken it keeps
    // it.
    if (m_keypad.receiver(Keypad::Paidinout) == this)
        m_keypad.registerTarget(Keypad::Paidinout, nullptr);
}

void frmPaidinout::SetPaidIN()
{
    m_mode = PaidStore::PaidIn;
    cmdPaidinout->setText(QStringLiteral("PAID IN"));
}

void frmPaidinout::SetPaidOUT()
{
    m_mode = PaidStore::PaidOut;
    cmdPaidinout->setText(QStringLiteral("PAID OUT"));
}

void frmPaidinout::SKeyPadReturn()
{
    // The keypad value is written with two decimals, so 12.5 shows as 12.50, and Record receives
    // that text as shown.
    txtAmount->setText(QString::number(m_keypad.Result.Value, 'f', 2));
}

void frmPaidinout::cmdPaidinout_Click()
{
    // The store opens the drawer once the row is stored; the screen is
    // back at the menu by then.
    m_store.Record(PaidStore::Mode(m_mode), txtAmount->text(), txtDescription->text(),
                   [this] { cmdClose_Click(); });
}

void frmPaidinout::cmdClose_Click()
{
    // The amount is reset before leaving, so a cancelled entry leaves nothing behind for the next
    // visit.
    txtAmount->setText(NoAmount);
    closeTo(ManagerMenu);
}
