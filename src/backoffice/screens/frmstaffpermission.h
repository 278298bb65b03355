#pragma once

#include "backoffice/staffpermissionstore.h"
#include "core/screens/maintenanceform.h"

class QComboBox;
struct TillContext;

/// Staff Permissions: denies or allows one permission for one member of
/// staff. The names are read again each time the screen is shown, so a
/// person renamed or added meanwhile is listed under their name of now.
class frmStaffPermission : public MaintenanceForm {
    Q_OBJECT
public:
    frmStaffPermission(TillContext& till, ScreenRegistry& screens, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdSave_Click();

    StaffPermissionStore m_store;
    QComboBox* cmbStaff;
    QComboBox* cmbPermission;
    QComboBox* cmbDenied;
};
