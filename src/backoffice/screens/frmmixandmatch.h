#pragma once

#include "backoffice/offerstore.h"
#include "core/keypad.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QueryTableModel;
class ScreenRegistry;
class frmKeyboard;
struct TillContext;

/// Mix And Match: the offers the sale applies. Three titled frames: the
/// offer (name, switch, number of groups), the rule of one group and the
/// products of each group; the offers found and the offer's products are
/// listed under them. Numbers come from the numeric keypad (target 9),
/// products from the scanner or a 4-digit code.
class frmMixandMatch : public QWidget, public KeypadReceiver {
    Q_OBJECT
public:
    /// What the keypad's Enter fills.
    enum Action { NoAction = 0, UnitsAction = 1, AmountAction = 2, GroupsAction = 3, CodeAction = 4 };

    frmMixandMatch(TillContext& till, ScreenRegistry& screens, Keypad& keypad, frmKeyboard* keyboard,
                   QWidget* parent = nullptr);
    ~frmMixandMatch() override;

    // KeypadReceiver: target 9.
    void SKeyPadReturn() override;

    /// Fills the product list with the shown offer's products.
    void LoadProducts();
    /// Empties every field and both lists.
    void ClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdFind_Click();
    void cmdDelete_Click();
    void cmdSaveGroup_Click();
    void cmdRemoveGroup_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmbGroup_Click();
    void flexGridMixandMatch_Click(const QModelIndex& index);
    void flexGridProducts_Click(const QModelIndex& index);
    void productScanned(const QString& barcode);
    void askKeypad(Action action, const QString& title, bool money);
    void fillGroupLists(int groups);
    qint64 shownOffer() const;
    QGroupBox* frame(const QString& name, const QString& caption);

    TillContext& m_till;
    ScreenRegistry& m_screens;
    Keypad& m_keypad;
    OfferStore m_store;
    Action m_action = NoAction;
    QueryTableModel* m_offers;
    QueryTableModel* m_products;

    QLineEdit* txtOfferid;
    QLineEdit* txtName;
    QComboBox* cmbActivate;
    QLineEdit* txtGroup;
    QComboBox* cmbGroup;
    QLineEdit* txtUnits;
    QLineEdit* txtAmount;
    QComboBox* cmbType;
    QLabel* lblPercent;
    QComboBox* cmbGroupNo;
    QLineEdit* txtProduct;
    QLineEdit* txtDescription;
    QPushButton* cmdBarcode;
    QTableView* flexGridMixandMatch;
    QTableView* flexGridProducts;
};
