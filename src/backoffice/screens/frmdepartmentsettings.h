#pragma once

#include "backoffice/departmentstore.h"
#include "core/screens/maintenanceform.h"

class QComboBox;
class QLineEdit;
struct TillContext;

/// Department Settings: renames the 25 fixed departments. Choosing one
/// reads its stored name; Save writes it and returns to the manager
/// functions menu.
class frmDepartmentSettings : public MaintenanceForm
{
    Q_OBJECT
public:
    frmDepartmentSettings(TillContext& till, ScreenRegistry& screens, frmKeyboard* keyboard,
                          QWidget* parent = nullptr);

    /// Whether the chosen department has a row (Save updates) or not (Save inserts).
    bool RowExists() const { return m_rowExists; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmbDepartment_Click();
    void cmdSave_Click();

    DepartmentStore m_store;
    bool m_rowExists = false;
    QComboBox* cmbDepartment;
    QLineEdit* txtName;
};
