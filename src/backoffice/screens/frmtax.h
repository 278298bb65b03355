#pragma once

#include "backoffice/taxstore.h"
#include "core/keypad.h"
#include "core/screens/maintenanceform.h"

class QLineEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Tax: the taxes the sale charges, each a description and a rate (0.20
/// charges a fifth of the price). New makes or reuses the member of staff's
/// placeholder, the value comes from the numeric keypad, Find lists taxes by
/// description, a touched row is loaded for Save or Delete.
class frmTax : public MaintenanceForm, public KeypadReceiver {
    Q_OBJECT
public:
    frmTax(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
           QWidget* parent = nullptr);
    ~frmTax() override;

    // KeypadReceiver: target 10.
    void SKeyPadReturn() override;

private:
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdFind_Click();
    void cmdDelete_Click();
    void cmdClear_Click();
    void flexGridTax_Click(const QModelIndex& index);
    void clearFields();
    qint64 shownTaxid() const;

    TaxStore m_store;
    Keypad& m_keypad;
    QueryTableModel* m_model;
    QTableView* flexGridTax;
    QLineEdit* txtTaxid;
    QLineEdit* txtDescription;
    QLineEdit* txtValue;
};
