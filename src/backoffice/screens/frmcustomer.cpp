/*
 * Runs the customer account screen: a grid of search results above a form showing one customer,
 * with every read and write going through the CustomerStore member. A customer reaches the form
 * from a grid row, from a card scanned into the barcode box, or from New. Save, Delete, SET
 * CUSTOMER, a paid-in amount and the history key all work on the id in the disabled Customer ID
 * box. PAID IN and a touched credit limit share the numeric keypad: KeypadField records which one
 * asked, and SKeyPadReturn reads it when the answer comes back. The event filter gathers scanner
 * keystrokes in ScanBuffer until a line end arrives.
 */
#include "backoffice/screens/frmcustomer.h"

#include "backoffice/screens/frmcustomerlayaways.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/querytablemodel.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/screenregistry.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

frmCustomer::frmCustomer(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                         QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmCustomer"), QStringLiteral("Customer"), screens, parent), m_till(till),
      m_store(till), m_keypad(keypad), m_keyboard(keyboard)
{
    using F = ColumnSpec::Format;
    // Each entry pairs a header with the row field the store returns. The customerid, creditlimit
    // and credit entries also carry a display format.
    m_model = new QueryTableModel({{QStringLiteral("Customer ID"), QStringLiteral("customerid"), F::Integer},
                                   {QStringLiteral("First Name"), QStringLiteral("firstname")},
                                   {QStringLiteral("Sur Name"), QStringLiteral("surname")},
                                   {QStringLiteral("Address"), QStringLiteral("address")},
                                   {QStringLiteral("Email"), QStringLiteral("email")},
                                   {QStringLiteral("Telephone"), QStringLiteral("telephone")},
                                   {QStringLiteral("Credit Limit"), QStringLiteral("creditlimit"), F::Money},
                                   {QStringLiteral("Credit"), QStringLiteral("credit"), F::Money},
                                   {QStringLiteral("Barcode"), QStringLiteral("barcode")}},
                                  this);
    flexGridCustomer = addListGrid(QStringLiteral("flexGridCustomer"), m_model);
    // A click loads that row into the fields, including its stored barcode.
    connect(flexGridCustomer, &QTableView::clicked, this, &frmCustomer::flexGridCustomer_Click);

    txtCustomerid = addField(QStringLiteral("txtCustomerid"), QStringLiteral("Customer ID"), Entry::Plain);
    // Disabled because the id comes only from New, a grid row or a scanned card, and every command
    // reads it back from this box.
    txtCustomerid->setEnabled(false);
    txtFirstname = addField(QStringLiteral("txtFirstname"), QStringLiteral("First Name"), Entry::Keyboard);
    txtSurname = addField(QStringLiteral("txtSurname"), QStringLiteral("Sur Name"), Entry::Keyboard);
    txtEmail = addField(QStringLiteral("txtEmail"), QStringLiteral("Email"), Entry::Keyboard);
    // The fields after this go into a new column beside the first four.
    startFieldColumn();
    txtTelephone = addField(QStringLiteral("txtTelephone"), QStringLiteral("Telephone"), Entry::Keyboard);
    txtCreditlimit = addField(QStringLiteral("txtCreditlimit"), QStringLiteral("Credit Limit"), Entry::Keypad,
                              QStringLiteral("Credit Limit"));
    // Touched, it takes the keypad; a key typed into it brings up the
    // on-screen keyboard for it, whatever the VirtualKeyboard switch.
    txtCreditlimit->setReadOnly(false);
    txtCredit = addField(QStringLiteral("txtCredit"), QStringLiteral("Credit"), Entry::Plain);
    // Disabled like the id: credit changes only through a paid-in amount, and the store returns
    // the new value.
    txtCredit->setEnabled(false);
    // Filled by the card scanner only; a double-click empties it.
    txtBarcode = addField(QStringLiteral("txtBarcode"), QStringLiteral("Barcode"), Entry::Plain);
    txtBarcode->setReadOnly(true);
    // The form's eventFilter catches this box's keystrokes to collect scanner input, and its
    // double-clicks to empty it.
    txtBarcode->installEventFilter(this);
    startFieldColumn();
    txtAddress = addTextArea(QStringLiteral("txtAddress"), QStringLiteral("Address"));

    // Tags a key with the widekey role and hands it back, so the call can wrap addButton inside
    // connect.
    const auto lower = [](QPushButton* b) {
        b->setProperty("role", QStringLiteral("widekey"));
        return b;
    };
    // Adds a key through the form kit, tags it, and wires its click to a member slot of this form.
    const auto button = [this, lower](const char* name, const char* caption, void (frmCustomer::*slot)()) {
        connect(lower(addButton(QString::fromLatin1(name), QString::fromLatin1(caption))), &QPushButton::clicked, this,
                slot);
    };
    // Nine keys: two rows of four under the fields, and the history key
    // under the address, where the third column has room; a third row or a
    // row of five does not fit a 1024x768 display.
    button("cmdFind", "Find", &frmCustomer::cmdFind_Click);
    button("cmdNew", "New", &frmCustomer::cmdNew_Click);
    button("cmdSave", "Save", &frmCustomer::cmdSave_Click);
    button("cmdDelete", "Delete", &frmCustomer::cmdDelete_Click);
    startButtonRow();
    button("cmdClear", "Clear", &frmCustomer::ClearAll);
    button("cmdPaidin", "PAID IN", &frmCustomer::cmdPaidin_Click);
    button("cmdSetCustomer", "SET CUSTOMER", &frmCustomer::cmdSetCustomer_Click);
    // Made directly rather than through addButton, because it is placed by hand in the last form
    // layout the kit built.
    auto* cmdHistory = lower(new QPushButton(QStringLiteral("LAY/PAID HISTORY"), this));
    cmdHistory->setObjectName(QStringLiteral("cmdHistory"));
    connect(cmdHistory, &QPushButton::clicked, this, &frmCustomer::cmdHistory_Click);
    findChildren<QFormLayout*>().last()->addRow(cmdHistory);
    // Close only hides the form; it does not switch to another screen.
    connect(lower(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"))), &QPushButton::clicked, this,
            &QWidget::hide);

    // Hands the on-screen keyboard and the keypad to the form kit. It then registers this form as
    // the receiver for the Customer keypad target, which cmdPaidin_Click aims the keypad at.
    setKeyboard(keyboard, till.session);
    setKeypad(m_keypad, Keypad::Customer);
    m_keypad.registerTarget(Keypad::Customer, this);
}

frmCustomer::~frmCustomer()
{
    // Unregisters only if this form is still the Customer receiver, so a receiver registered later
    // is left in place.
    if (m_keypad.receiver(Keypad::Customer) == this)
        m_keypad.registerTarget(Keypad::Customer, nullptr);
}

// Handles three cases in order. A press on the credit limit marks it as the keypad's field; a key
// on it aims the on-screen keyboard at it; keys and double-clicks on the barcode box are consumed.
// Anything else falls through to the base filter.
bool frmCustomer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCreditlimit && event->type() == QEvent::MouseButtonPress)
        KeypadField = CreditLimit;
    if (watched == txtCreditlimit && event->type() == QEvent::KeyPress && m_keyboard) {
        // The keyboard is moved and shown again only when it is hidden or aimed at another box, so
        // each keystroke does not reposition it.
        const bool otherBox = m_keyboard->TextBox() != txtCreditlimit;
        m_keyboard->setTextBox(txtCreditlimit);
        if (!m_keyboard->isVisible() || otherBox) {
            m_keyboard->placeFor(txtCreditlimit);
            m_keyboard->show();
            m_keyboard->raise();
        }
    }
    if (watched == txtBarcode) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            txtBarcode->clear();
            // Returning true stops the double-click from reaching the box.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            // The scanner types the card number and ends it with a line feed.
            const auto* key = static_cast<QKeyEvent*>(event);
            // Any of the three keys ends a scan. For keys 1, 2, 3 then Return, ScanBuffer holds
            // "123"; that goes into the box and to cardScanned, and the buffer is emptied for the
            // next card.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\n")) {
                const QString barcode = ScanBuffer;
                ScanBuffer.clear();
                txtBarcode->setText(barcode);
                cardScanned(barcode);
            } else {
                ScanBuffer += key->text();
            }
            // Every key is swallowed, so the read-only box shows only complete scans.
            return true;
        }
    }
    return MaintenanceForm::eventFilter(watched, event);
}

void frmCustomer::cardScanned(const QString& barcode)
{
    // No row, or an empty one, leaves the form as it is. withCard is false because the scanned
    // number is already in the box.
    const std::optional<Row> row = m_store.ByCard(barcode);
    if (row && row->size() > 0)
        showRow(*row, false);
}

// Copies one store row into the fields, passing the money columns through Fmt::Money. withCard
// decides whether the barcode box takes the row's barcode or keeps what it already holds.
void frmCustomer::showRow(const Row& row, bool withCard)
{
    txtCustomerid->setText(row.text(QStringLiteral("customerid")));
    txtFirstname->setText(row.text(QStringLiteral("firstname")));
    txtSurname->setText(row.text(QStringLiteral("surname")));
    txtAddress->setPlainText(row.text(QStringLiteral("address")));
    txtTelephone->setText(row.text(QStringLiteral("telephone")));
    txtEmail->setText(row.text(QStringLiteral("email")));
    txtCreditlimit->setText(Fmt::Money(row.number(QStringLiteral("creditlimit"))));
    txtCredit->setText(Fmt::Money(row.number(QStringLiteral("credit"))));
    if (withCard)
        txtBarcode->setText(row.text(QStringLiteral("barcode")));
}

void frmCustomer::ClearAll()
{
    for (QLineEdit* box : {txtCustomerid, txtFirstname, txtSurname, txtEmail, txtTelephone, txtCreditlimit, txtCredit,
                           txtBarcode})
        box->clear();
    txtAddress->clear();
    m_model->setRows({});
}

void frmCustomer::cmdFind_Click()
{
    m_model->setRows({});
    // Searches on first name, surname and address only; the other fields play no part.
    m_model->setRows(m_store.Find(txtFirstname->text(), txtSurname->text(), txtAddress->toPlainText()));
}

void frmCustomer::cmdNew_Click()
{
    ClearAll();
    // A zero id from the store leaves the form cleared with no customer.
    if (const qint64 customerid = m_store.New())
        txtCustomerid->setText(QString::number(customerid));
}

void frmCustomer::cmdSave_Click()
{
    // With no id loaded there is nothing to save, but the grid is still emptied.
    if (txtCustomerid->text().isEmpty()) {
        m_model->setRows({});
        return;
    }
    CustomerFields c;
    c.customerid = txtCustomerid->text().toLongLong();
    c.firstname = txtFirstname->text();
    c.surname = txtSurname->text();
    c.email = txtEmail->text();
    c.telephone = txtTelephone->text();
    c.address = txtAddress->toPlainText();
    // Passed as the text shown, either as Fmt::Money left it or as typed.
    c.creditlimit = txtCreditlimit->text();
    c.barcode = txtBarcode->text();
    // On success the grid is emptied, so a new Find is needed to see the change.
    if (m_store.Save(c))
        m_model->setRows({});
}

void frmCustomer::cmdDelete_Click()
{
    if (txtCustomerid->text().isEmpty())
        return;
    // The fields keep their values; only the grid is emptied.
    if (m_store.Delete(txtCustomerid->text().toLongLong()))
        m_model->setRows({});
}

void frmCustomer::cmdPaidin_Click()
{
    KeypadField = PayingIn;
    m_keypad.ResetKeypad();
    m_keypad.KeypadTarget = Keypad::Customer;
    // The second field asks for a money amount. The answer arrives later in SKeyPadReturn.
    m_keypad.Ask({QStringLiteral("PAID IN"), true});
    screens().show(QStringLiteral("frmSmallKeypad"));
}

void frmCustomer::SKeyPadReturn()
{
    // KeypadField is read and reset before any work, so a keypad answer with no ask from this form
    // matches neither case.
    const double amount = m_keypad.Result.Value;
    const int field = KeypadField;
    KeypadField = 0;
    // A zero or negative amount, or a form with no customer, changes nothing. The form is shown
    // again either way.
    if (amount > 0 && !txtCustomerid->text().isEmpty()) {
        // The credit as shown, parsed back; text that does not parse as a number gives 0.
        const double shownCredit = txtCredit->text().toDouble();
        if (field == PayingIn) {
            // PayIn returns the remaining credit on success; that value replaces the shown credit
            // and the grid is emptied.
            if (const std::optional<double> left =
                    m_store.PayIn(txtCustomerid->text().toLongLong(), amount, shownCredit)) {
                txtCredit->setText(Fmt::Money(*left));
                m_model->setRows({});
            }
        } else if (field == CreditLimit) {
            // The new limit is shown only if the store accepts it against the current credit; Save
            // writes it later.
            if (m_store.LimitCovers(shownCredit, amount))
                txtCreditlimit->setText(Fmt::Money(amount));
        }
    }
    show();
}

void frmCustomer::cmdSetCustomer_Click()
{
    if (txtCustomerid->text().isEmpty())
        return;
    // Other screens learn the chosen customer through the till's event signal; this form then
    // hides and the sales screen comes forward.
    emit m_till.events.customerChosen(txtCustomerid->text().toLongLong());
    hide();
    screens().show(QStringLiteral("frmSales"));
}

void frmCustomer::cmdHistory_Click()
{
    const qint64 customerid = txtCustomerid->text().toLongLong();
    // An empty or non-numeric id parses to 0, which gets the error.
    if (customerid <= 0) {
        m_till.messages.ShowError(QStringLiteral("Please select customer"));
        return;
    }
    // If the registry has no such screen, nothing happens.
    if (auto* history = screens().screenAs<frmCustomerLayaways>(QStringLiteral("frmCustomerLayaways"))) {
        history->setCustomerid(customerid);
        history->show();
    }
}

void frmCustomer::flexGridCustomer_Click(const QModelIndex& index)
{
    const Row row = m_model->rowAt(index.row());
    // A click outside the model's rows yields an empty row and is ignored.
    if (row.size() == 0)
        return;
    showRow(row, true);
}
