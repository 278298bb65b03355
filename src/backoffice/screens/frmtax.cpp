/*
 * Builds the tax maintenance screen: a grid of taxes over a QueryTableModel, boxes for id,
 * description and value, and two rows of buttons. The value box takes its input from the numeric
 * keypad, which calls SKeyPadReturn on this form as its Tax target; the destructor unhooks it.
 * Find lists taxes by the typed description, and a clicked row loads one. New, Save and Delete act
 * on the id in the read-only Tax ID box, which shownTaxid reads. Close returns to the manager
 * function menu.
 */
#include "backoffice/screens/frmtax.h"

#include "core/formatting.h"
#include "core/querytablemodel.h"
#include "core/tillcontext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace
{
// The screen that Close returns to through closeTo.
const QString ManagerMenu = QStringLiteral("frmManagerFunction");
}

frmTax::frmTax(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmTax"), QStringLiteral("Tax"), screens, parent), m_store(till),
      m_keypad(keypad)
{
    m_model = new QueryTableModel({{QStringLiteral("Tax ID"), QStringLiteral("taxid"), ColumnSpec::Format::Integer},
                                   {QStringLiteral("Description"), QStringLiteral("description")},
                                   {QStringLiteral("Value"), QStringLiteral("value")}},
                                  this);
    flexGridTax = addListGrid(QStringLiteral("flexGridTax"), m_model);
    connect(flexGridTax, &QTableView::clicked, this, &frmTax::flexGridTax_Click);

    txtTaxid = addField(QStringLiteral("txtTaxid"), QStringLiteral("Tax ID"), Entry::Plain);
    // The box is read-only, so the id only comes from New or a grid row.
    txtTaxid->setReadOnly(true);
    txtDescription = addField(QStringLiteral("txtDescription"), QStringLiteral("Description"), Entry::Keyboard);
    txtValue = addField(QStringLiteral("txtValue"), QStringLiteral("Value"), Entry::Keypad, QStringLiteral("Value"));

    const auto button = [this](const char* name, const char* caption, void (frmTax::*slot)()) {
        connect(addButton(QString::fromLatin1(name), QString::fromLatin1(caption)), &QPushButton::clicked, this, slot);
    };
    button("cmdNew", "New", &frmTax::cmdNew_Click);
    button("cmdSave", "Save", &frmTax::cmdSave_Click);
    button("cmdFind", "Find", &frmTax::cmdFind_Click);
    startButtonRow();
    button("cmdDelete", "Delete", &frmTax::cmdDelete_Click);
    button("cmdClear", "Clear", &frmTax::cmdClear_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(ManagerMenu); });

    setKeyboard(keyboard, till.session);
    setKeypad(m_keypad, Keypad::Tax);
    // Registers this form as the keypad's Tax receiver; the destructor removes it again.
    m_keypad.registerTarget(Keypad::Tax, this);
}

frmTax::~frmTax()
{
    // The Tax slot is cleared only while it still points here, so a receiver registered later is
    // left in place.
    if (m_keypad.receiver(Keypad::Tax) == this)
        m_keypad.registerTarget(Keypad::Tax, nullptr);
}

qint64 frmTax::shownTaxid() const
{
    // An empty or non-numeric box gives 0, which every caller here treats as no tax loaded.
    return txtTaxid->text().toLongLong();
}

void frmTax::clearFields()
{
    txtTaxid->clear();
    txtDescription->clear();
    txtValue->clear();
}

void frmTax::SKeyPadReturn()
{
    // A keypad result is taken only when it is positive and a tax is loaded. For example, with the
    // id box empty shownTaxid is 0, so the typed value is dropped.
    if (m_keypad.Result.Value > 0 && shownTaxid() > 0)
        txtValue->setText(Fmt::Money(m_keypad.Result.Value));
}

void frmTax::cmdNew_Click()
{
    clearFields();
    m_model->setRows({});
    if (const qint64 taxid = m_store.New())
        txtTaxid->setText(QString::number(taxid));
}

void frmTax::cmdSave_Click()
{
    const qint64 taxid = shownTaxid();
    // With no tax loaded nothing is saved, and the grid stays as it is.
    if (taxid <= 0)
        return;
    m_store.Save(taxid, txtDescription->text(), txtValue->text());
    m_model->setRows({});
}

void frmTax::cmdFind_Click()
{
    m_model->setRows({});
    m_model->setRows(m_store.Find(txtDescription->text()));
}

void frmTax::cmdDelete_Click()
{
    // Delete gets the shown id (0 when none); boxes and grid are cleared only when it reports
    // true.
    if (m_store.Delete(shownTaxid())) {
        m_model->setRows({});
        clearFields();
    }
}

void frmTax::cmdClear_Click()
{
    clearFields();
    m_model->setRows({});
}

void frmTax::flexGridTax_Click(const QModelIndex& index)
{
    // An empty row (size 0) leaves the boxes unchanged; otherwise each box takes the field named
    // in the model's column list.
    const Row row = m_model->rowAt(index.row());
    if (row.size() == 0)
        return;
    txtTaxid->setText(row.text(QStringLiteral("taxid")));
    txtDescription->setText(row.text(QStringLiteral("description")));
    txtValue->setText(row.text(QStringLiteral("value")));
}
