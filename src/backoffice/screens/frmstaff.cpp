/*
 * Builds the staff maintenance screen on MaintenanceForm: a grid backed by a QueryTableModel,
 * entry boxes in three columns and a row of buttons, each wired to a handler that reads the boxes
 * and calls StaffStore. Find and a touched grid row carry records from the store into the boxes.
 * New, Save and Delete carry the boxes back, keyed by the staff ID text, which only New or a grid
 * row can set. The numeric keypad writes the salary through SKeyPadReturn once the screen is
 * registered as its Staff target.
 */
#include "backoffice/screens/frmstaff.h"

#include "core/formatting.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

frmStaff::frmStaff(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                   StaffPassword::Strength strength, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmStaff"), QStringLiteral("Staff"), screens, parent), m_store(till, strength),
      m_keypad(keypad)
{
    using F = ColumnSpec::Format;
    // The column keys are the row fields read back in flexGridStaff_Click; staffid shows as an
    // integer and salary as money, the rest as plain text.
    m_model = new QueryTableModel({{QStringLiteral("Staff ID"), QStringLiteral("staffid"), F::Integer},
                                   {QStringLiteral("First Name"), QStringLiteral("firstname")},
                                   {QStringLiteral("Sur Name"), QStringLiteral("surname")},
                                   {QStringLiteral("Display Name"), QStringLiteral("displayname")},
                                   {QStringLiteral("Address"), QStringLiteral("address")},
                                   {QStringLiteral("Email"), QStringLiteral("email")},
                                   {QStringLiteral("Telephone"), QStringLiteral("telephone")},
                                   {QStringLiteral("Username"), QStringLiteral("username")},
                                   {QStringLiteral("Salary"), QStringLiteral("salary"), F::Money}},
                                  this);
    flexGridStaff = addListGrid(QStringLiteral("flexGridStaff"), m_model);
    connect(flexGridStaff, &QTableView::clicked, this, &frmStaff::flexGridStaff_Click);

    txtStaffid = addField(QStringLiteral("txtStaffid"), QStringLiteral("Staff ID"), Entry::Plain);
    // The ID is never typed: it comes only from New or a grid row, and Save and Delete do nothing
    // while it is empty.
    txtStaffid->setEnabled(false);
    txtFirstname = addField(QStringLiteral("txtFirstname"), QStringLiteral("First Name"), Entry::Keyboard);
    txtSurname = addField(QStringLiteral("txtSurname"), QStringLiteral("Sur Name"), Entry::Keyboard);
    txtDisplayName = addField(QStringLiteral("txtDisplayName"), QStringLiteral("Display Name"), Entry::Keyboard);
    startFieldColumn();
    // Keypad entry: this box is filled by SKeyPadReturn rather than typed.
    txtSalary = addField(QStringLiteral("txtSalary"), QStringLiteral("Salary"), Entry::Keypad, QStringLiteral("Salary"));
    txtUserName = addField(QStringLiteral("txtUserName"), QStringLiteral("Username"), Entry::Keyboard);
    txtEmail = addField(QStringLiteral("txtEmail"), QStringLiteral("Email"), Entry::Keyboard);
    txtTelephone = addField(QStringLiteral("txtTelephone"), QStringLiteral("Telephone"), Entry::Keyboard);
    startFieldColumn();
    txtAddress = addTextArea(QStringLiteral("txtAddress"), QStringLiteral("Address"));
    // A password shows as "*" and is never copied anywhere.
    const auto secret = [this](const char* name, const char* caption) {
        QLineEdit* box = addField(QString::fromLatin1(name), QString::fromLatin1(caption), Entry::Keyboard);
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        box->setContextMenuPolicy(Qt::NoContextMenu);
        return box;
    };
    txtPassword = secret("txtPassword", "Password");
    txtConfirm = secret("txtConfirm", "Confirm");

    // Eleven boxes leave room for keys of a single key height only on a
    // 768-line display.
    const auto lower = [](QPushButton* b) {
        b->setProperty("role", QStringLiteral("widekey"));
        return b;
    };
    const auto button = [this, lower](const char* name, const char* caption, void (frmStaff::*slot)()) {
        connect(lower(addButton(QString::fromLatin1(name), QString::fromLatin1(caption))), &QPushButton::clicked, this,
                slot);
    };
    button("cmdFind", "Find", &frmStaff::cmdFind_Click);
    button("cmdNew", "New", &frmStaff::cmdNew_Click);
    button("cmdSave", "Save", &frmStaff::cmdSave_Click);
    startButtonRow();
    button("cmdDelete", "Delete", &frmStaff::cmdDelete_Click);
    button("cmdClear", "Clear", &frmStaff::cmdClear_Click);
    // The staff screen's Close only hides it.
    connect(lower(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"))), &QPushButton::clicked, this,
            &QWidget::hide);

    setKeyboard(keyboard, till.session);
    setKeypad(m_keypad, Keypad::Staff);
    // Registration makes SKeyPadReturn the handler for the Staff keypad target; the destructor
    // undoes it.
    m_keypad.registerTarget(Keypad::Staff, this);
}

frmStaff::~frmStaff()
{
    // The target is cleared only while it still points here, so a receiver registered later for
    // Staff is left in place.
    if (m_keypad.receiver(Keypad::Staff) == this)
        m_keypad.registerTarget(Keypad::Staff, nullptr);
}

void frmStaff::SKeyPadReturn()
{
    // Result.Value is formatted as money, so the box holds the same form that Save later passes on
    // as text.
    txtSalary->setText(Fmt::Money(m_keypad.Result.Value));
}

void frmStaff::clearPasswords()
{
    txtPassword->clear();
    txtConfirm->clear();
}

void frmStaff::clearFields()
{
    for (QLineEdit* box : {txtStaffid, txtFirstname, txtSurname, txtDisplayName, txtSalary, txtUserName, txtEmail,
                           txtTelephone})
        box->clear();
    txtAddress->clear();
    clearPasswords();
}

void frmStaff::cmdFind_Click()
{
    m_model->setRows({});
    // Filters by first name, surname and address as typed; the grid was emptied just before, so it
    // shows only this result set.
    m_model->setRows(m_store.Find(txtFirstname->text(), txtSurname->text(), txtAddress->toPlainText()));
}

void frmStaff::cmdNew_Click()
{
    clearFields();
    m_model->setRows({});
    // A zero ID from New leaves the ID box empty, so Save and Delete stay inert until a record
    // exists.
    if (const qint64 staffid = m_store.New())
        txtStaffid->setText(QString::number(staffid));
}

void frmStaff::cmdSave_Click()
{
    // Without an ID there is no record to write, so only the grid is emptied.
    if (txtStaffid->text().isEmpty()) {
        m_model->setRows({});
        return;
    }
    StaffFields s;
    // toLongLong yields 0 for text that is not a number.
    s.staffid = txtStaffid->text().toLongLong();
    s.firstname = txtFirstname->text();
    s.surname = txtSurname->text();
    s.displayname = txtDisplayName->text();
    // The salary goes to the store as the displayed text, in the form Fmt::Money wrote it.
    s.salary = txtSalary->text();
    s.username = txtUserName->text();
    s.email = txtEmail->text();
    s.telephone = txtTelephone->text();
    s.address = txtAddress->toPlainText();
    // Both password boxes are passed as typed, empty or not; comparing them is left to
    // StaffStore::Save.
    s.password = txtPassword->text();
    s.confirm = txtConfirm->text();
    // On failure every box keeps its text so the entry can be corrected and saved again; on
    // success the other fields stay and only the passwords are emptied.
    if (m_store.Save(s)) {
        m_model->setRows({});
        clearPasswords();
    }
}

void frmStaff::cmdDelete_Click()
{
    if (txtStaffid->text().isEmpty())
        return;
    // After a failed delete the boxes still show the same person.
    if (m_store.Delete(txtStaffid->text().toLongLong())) {
        m_model->setRows({});
        clearFields();
    }
}

void frmStaff::cmdClear_Click()
{
    m_model->setRows({});
    clearFields();
}

void frmStaff::flexGridStaff_Click(const QModelIndex& index)
{
    const Row row = m_model->rowAt(index.row());
    // A row with no columns loads nothing and leaves the boxes as they were.
    if (row.size() == 0)
        return;
    txtStaffid->setText(row.text(QStringLiteral("staffid")));
    txtFirstname->setText(row.text(QStringLiteral("firstname")));
    txtSurname->setText(row.text(QStringLiteral("surname")));
    txtDisplayName->setText(row.text(QStringLiteral("displayname")));
    txtAddress->setPlainText(row.text(QStringLiteral("address")));
    txtEmail->setText(row.text(QStringLiteral("email")));
    txtTelephone->setText(row.text(QStringLiteral("telephone")));
    txtUserName->setText(row.text(QStringLiteral("username")));
    // The salary is read as a number and reformatted, so it matches the form SKeyPadReturn writes.
    txtSalary->setText(Fmt::Money(row.number(QStringLiteral("salary"))));
    // Passwords typed for the previous person are emptied so they are never saved against this
    // one.
    clearPasswords();
}
