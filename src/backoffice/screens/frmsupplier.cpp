/*
 * Builds the supplier maintenance screen on MaintenanceForm: a list grid over a QueryTableModel,
 * ten entry boxes in three columns, and two rows of wide buttons. Find fills the grid from
 * SupplierStore by the typed name, and a clicked grid row copies its fields into the boxes. New,
 * Save and Delete work on the id in the disabled Supplier ID box. SET SUPPLIER sends that id out
 * through the till's supplierChosen event, and Close hides the form. After New, a successful Save
 * or Delete, or Clear, the grid is left empty.
 */
#include "backoffice/screens/frmsupplier.h"

#include "core/messages.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

frmSupplier::frmSupplier(TillContext& till, ScreenRegistry& screens, frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmSupplier"), QStringLiteral("Supplier"), screens, parent), m_till(till),
      m_store(till)
{
    using F = ColumnSpec::Format;
    // Each column pairs a header with the result field it reads, and flexGridSupplier_Click reads
    // the same field names back, so a renamed field must change in both places; only Supplier ID
    // is formatted as an integer.
    m_model = new QueryTableModel({{QStringLiteral("Supplier ID"), QStringLiteral("supplierid"), F::Integer},
                                   {QStringLiteral("Name"), QStringLiteral("name")},
                                   {QStringLiteral("Email"), QStringLiteral("email")},
                                   {QStringLiteral("URL"), QStringLiteral("url")},
                                   {QStringLiteral("Fax"), QStringLiteral("fax")},
                                   {QStringLiteral("Telephone"), QStringLiteral("telephone")},
                                   {QStringLiteral("Address"), QStringLiteral("address")},
                                   {QStringLiteral("Post Code"), QStringLiteral("postcode")},
                                   {QStringLiteral("Country"), QStringLiteral("country")},
                                   {QStringLiteral("Customer ID"), QStringLiteral("customerid")}},
                                  this);
    flexGridSupplier = addListGrid(QStringLiteral("flexGridSupplier"), m_model);
    // Only the row number of the clicked index is used, so it doesn't matter which column was
    // touched.
    connect(flexGridSupplier, &QTableView::clicked, this, &frmSupplier::flexGridSupplier_Click);

    txtSupplierid = addField(QStringLiteral("txtSupplierid"), QStringLiteral("Supplier ID"), Entry::Plain);
    // The id box is disabled, so its text comes only from New or a grid row; Save, Delete and SET
    // SUPPLIER all read it.
    txtSupplierid->setEnabled(false);
    txtName = addField(QStringLiteral("txtName"), QStringLiteral("Name"), Entry::Keyboard);
    txtEmail = addField(QStringLiteral("txtEmail"), QStringLiteral("Email"), Entry::Keyboard);
    txtUrl = addField(QStringLiteral("txtUrl"), QStringLiteral("URL"), Entry::Keyboard);
    // Each startFieldColumn begins the next column of boxes: Name to URL, then Fax to Country,
    // then Address and Customer ID.
    startFieldColumn();
    txtFax = addField(QStringLiteral("txtFax"), QStringLiteral("Fax"), Entry::Keyboard);
    txtTelephone = addField(QStringLiteral("txtTelephone"), QStringLiteral("Telephone"), Entry::Keyboard);
    txtPostcode = addField(QStringLiteral("txtPostcode"), QStringLiteral("Post Code"), Entry::Keyboard);
    txtCountry = addField(QStringLiteral("txtCountry"), QStringLiteral("Country"), Entry::Keyboard);
    startFieldColumn();
    txtAddress = addTextArea(QStringLiteral("txtAddress"), QStringLiteral("Address"));
    txtCustomerid = addField(QStringLiteral("txtCustomerid"), QStringLiteral("Customer ID"), Entry::Plain);

    // Sets the "widekey" role property on a button and hands the same button back, so it can wrap
    // addButton inside a connect.
    const auto lower = [](QPushButton* b) {
        b->setProperty("role", QStringLiteral("widekey"));
        return b;
    };
    // Adds a button, gives it the wide role and connects its click to the given member slot; name
    // and caption are read as Latin-1 text.
    const auto button = [this, lower](const char* name, const char* caption, void (frmSupplier::*slot)()) {
        connect(lower(addButton(QString::fromLatin1(name), QString::fromLatin1(caption))), &QPushButton::clicked, this,
                slot);
    };
    button("cmdFind", "Find", &frmSupplier::cmdFind_Click);
    button("cmdNew", "New", &frmSupplier::cmdNew_Click);
    button("cmdSave", "Save", &frmSupplier::cmdSave_Click);
    button("cmdDelete", "Delete", &frmSupplier::cmdDelete_Click);
    // Find, New, Save and Delete make the first row; Clear, SET SUPPLIER and Close make the
    // second.
    startButtonRow();
    button("cmdClear", "Clear", &frmSupplier::cmdClear_Click);
    button("cmdSetStaff", "SET SUPPLIER", &frmSupplier::cmdSetStaff_Click);
    // Close only hides it, uncovering the item screen that opened it.
    connect(lower(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"))), &QPushButton::clicked, this,
            &QWidget::hide);

    setKeyboard(keyboard, till.session);
}

void frmSupplier::clearFields()
{
    // The nine line edits are cleared in one pass; the address is a QPlainTextEdit and is cleared
    // on its own.
    for (QLineEdit* box : {txtSupplierid, txtName, txtEmail, txtUrl, txtFax, txtTelephone, txtPostcode, txtCountry,
                           txtCustomerid})
        box->clear();
    txtAddress->clear();
}

void frmSupplier::cmdFind_Click()
{
    // The grid is emptied before the store is asked, then filled with the rows Find returns for
    // the typed name.
    m_model->setRows({});
    m_model->setRows(m_store.Find(txtName->text()));
}

void frmSupplier::cmdNew_Click()
{
    clearFields();
    m_model->setRows({});
    // The id is shown only when New returns a non-zero value; on 0 the boxes stay blank, and Save
    // then stops at its empty-id check.
    if (const qint64 supplierid = m_store.New())
        txtSupplierid->setText(QString::number(supplierid));
}

void frmSupplier::cmdSave_Click()
{
    // With no id loaded there is nothing to save: only the grid is emptied, and the store isn't
    // called.
    if (txtSupplierid->text().isEmpty()) {
        m_model->setRows({});
        return;
    }
    SupplierFields s;
    // toLongLong gives 0 for text that isn't a number.
    s.supplierid = txtSupplierid->text().toLongLong();
    s.name = txtName->text();
    s.email = txtEmail->text();
    s.url = txtUrl->text();
    s.fax = txtFax->text();
    s.telephone = txtTelephone->text();
    s.address = txtAddress->toPlainText();
    s.postcode = txtPostcode->text();
    s.country = txtCountry->text();
    s.customerid = txtCustomerid->text();
    // The boxes keep their text after a successful save; only the grid is emptied, because its
    // rows may no longer match what was stored.
    if (m_store.Save(s))
        m_model->setRows({});
}

void frmSupplier::cmdDelete_Click()
{
    // An empty id box becomes 0 here; the boxes and grid are cleared only when Delete reports
    // true.
    if (m_store.Delete(txtSupplierid->text().toLongLong())) {
        m_model->setRows({});
        clearFields();
    }
}

void frmSupplier::cmdClear_Click()
{
    m_model->setRows({});
    clearFields();
}

void frmSupplier::cmdSetStaff_Click()
{
    // Nothing is sent until a supplier is loaded; the message asks the user to pick one first.
    if (txtSupplierid->text().isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Please select any supplier"));
        return;
    }
    // The id goes out as a signal on the till's shared events object; this form stays open and
    // unchanged.
    emit m_till.events.supplierChosen(txtSupplierid->text().toLongLong());
}

void frmSupplier::flexGridSupplier_Click(const QModelIndex& index)
{
    // An empty row (size 0) leaves the boxes as they were.
    const Row row = m_model->rowAt(index.row());
    if (row.size() == 0)
        return;
    txtSupplierid->setText(row.text(QStringLiteral("supplierid")));
    txtName->setText(row.text(QStringLiteral("name")));
    txtEmail->setText(row.text(QStringLiteral("email")));
    txtUrl->setText(row.text(QStringLiteral("url")));
    txtFax->setText(row.text(QStringLiteral("fax")));
    txtTelephone->setText(row.text(QStringLiteral("telephone")));
    txtAddress->setPlainText(row.text(QStringLiteral("address")));
    txtPostcode->setText(row.text(QStringLiteral("postcode")));
    txtCountry->setText(row.text(QStringLiteral("country")));
    txtCustomerid->setText(row.text(QStringLiteral("customerid")));
}
