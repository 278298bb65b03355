#pragma once

#include "core/keypad.h"
#include "core/screens/maintenanceform.h"
#include "stock/pricechange.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QueryTableModel;
struct TillContext;

/// Price Change: list a department's products by price and/or keywords and
/// give them all one new price.
class frmPriceChange : public MaintenanceForm, public KeypadReceiver
{
    Q_OBJECT
public:
    frmPriceChange(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                   QWidget* parent = nullptr);

    QueryTableModel& gridModel() { return *m_grid; }
    /// 1 current price, 2 new price.
    int KeypadField() const;
    void SKeyPadReturn() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdFind_Click();
    void cmdSetPrice_Click();

    TillContext& m_till;
    PriceChange m_change;
    bool m_loaded = false;
    Keypad& m_keypad;
    QueryTableModel* m_grid;
    QComboBox* cmbCategory;
    QLineEdit* txtKeywords;
    QLineEdit* txtCurrentPrice;
    QLineEdit* txtNewPrice;
};
