/*
 * Sets one permission for one staff member. Three choice boxes feed StaffPermissionStore::Save.
 * The staff list is refilled from the store on every show, keeping the name chosen before, and
 * Close returns to frmManagerFunction.
 */
#include "backoffice/screens/frmstaffpermission.h"

#include "core/tillcontext.h"

#include <QComboBox>
#include <QPushButton>

frmStaffPermission::frmStaffPermission(TillContext& till, ScreenRegistry& screens, QWidget* parent)
    : MaintenanceForm(QStringLiteral("frmStaffPermission"), QStringLiteral("Staff Permissions"), screens, parent),
      m_store(till)
{
    // Empty here; showEvent fills it before the screen first appears.
    cmbStaff = addChoice(QStringLiteral("cmbStaff"), QStringLiteral("Staff"), {});
    cmbPermission =
        addChoice(QStringLiteral("cmbPermission"), QStringLiteral("Permission"), StaffPermissionStore::PermissionNames());
    cmbDenied = addChoice(QStringLiteral("cmbDenied"), QStringLiteral("Denied"), {QStringLiteral("Yes"), QStringLiteral("No")});
    connect(addButton(QStringLiteral("cmdSave"), QStringLiteral("Save")), &QPushButton::clicked, this,
            &frmStaffPermission::cmdSave_Click);
    connect(addButton(QStringLiteral("cmdClose"), QStringLiteral("Close")), &QPushButton::clicked, this,
            [this] { closeTo(QStringLiteral("frmManagerFunction")); });
}

void frmStaffPermission::showEvent(QShowEvent* event)
{
    const QString shown = cmbStaff->currentText();
    cmbStaff->clear();
    cmbStaff->addItems(m_store.StaffNames());
    // findText gives -1 when the earlier name is no longer listed, which leaves no staff member
    // selected.
    cmbStaff->setCurrentIndex(cmbStaff->findText(shown));
    MaintenanceForm::showEvent(event);
}

void frmStaffPermission::cmdSave_Click()
{
    m_store.Save(cmbStaff->currentText(), cmbPermission->currentText(), cmbDenied->currentText());
}
