/*
 * Lets a manager rename the fixed departments. The combo lists them by number, and choosing one
 * loads its stored name and whether a row exists. Save passes both back to the DepartmentStore
 * member, then returns to the manager menu.
 */
#include "backoffice/screens/frmdepartmentsettings.h"

#include "core/tillcontext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QString ManagerMenu = QStringLiteral("frmManagerFunction");
}

frmDepartmentSettings::frmDepartmentSettings(TillContext& till, ScreenRegistry& screens,
                                             frmKeyboard* keyboard, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmDepartmentSettings"), QStringLiteral("Department Settings"), screens,
                      parent),
      m_store(till)
{
    QStringList departments;
    // Departments are numbered from 1, so combo index i stands for department i + 1.
    for (int n = 1; n <= DepartmentStore::DepartmentCount; ++n)
        departments << QStringLiteral("Department %1").arg(n);
    cmbDepartment = addChoice(QStringLiteral("cmbDepartment"), QStringLiteral("Department"), departments);
    txtName = addField(QStringLiteral("txtName"), QStringLiteral("Name"), Entry::Keyboard);
    connect(addButton(QStringLiteral("cmdSave"), QStringLiteral("Save")), &QPushButton::clicked, this,
            &frmDepartmentSettings::cmdSave_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(ManagerMenu); });
    connect(cmbDepartment, &QComboBox::activated, this, &frmDepartmentSettings::cmbDepartment_Click);
    setKeyboard(keyboard, till.session);
}

void frmDepartmentSettings::showEvent(QShowEvent* event)
{
    // The department on show is read, so Save never inserts over a stored name.
    cmbDepartment_Click();
    MaintenanceForm::showEvent(event);
}

void frmDepartmentSettings::cmbDepartment_Click()
{
    const auto loaded = m_store.Load(cmbDepartment->currentIndex() + 1);
    // If the store gives nothing, the name box and m_rowExists keep what the previous department
    // left.
    if (!loaded)
        return;
    m_rowExists = loaded->rowExists;
    txtName->setText(loaded->name);
}

void frmDepartmentSettings::cmdSave_Click()
{
    // The form stays open when the store reports failure.
    if (m_store.Save(cmbDepartment->currentIndex() + 1, txtName->text(), m_rowExists))
        closeTo(ManagerMenu);
}
