#pragma once

#include "core/keypad.h"

#include <QList>
#include <QWidget>

struct GridRow;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class Sale;
class ScreenRegistry;

/// The sales screen: the sale grid and the two display labels on the left,
/// the departments and the digit keys in the middle, the tenders on the
/// right. It holds no rule of its own: every key is one call on the Sale, and
/// the screen redraws itself when the Sale reports a change.
///
/// Controls carry their names as objectName; the members of a control array
/// are named with their index, as cmdmnu(0)..cmdmnu(24) and cmdNote(0)..
/// cmdNote(3). A key pressed anywhere on the screen goes to the scanner
/// buffer (ProcessBarcode).
class frmSales : public QWidget, public KeypadReceiver {
    Q_OBJECT

public:
    frmSales(Sale& sale, Keypad& keypad, ScreenRegistry* screens, QWidget* parent = nullptr);
    ~frmSales() override;

    Sale& sale() { return m_sale; }

    /// The screen's load steps, once per run (the main menu's first load
    /// runs them while the screen is still hidden).
    void LoadOnce();
    bool isLoaded() const { return m_loaded; }
    /// Opens the pole display through this screen, loading it first.
    void IniPoleDisplay();
    /// Point of Sale: shows the screen (loading it first if need be).
    void ShowSales();

    // KeypadReceiver: the numeric keypad's Enter for target 0.
    void SKeyPadReturn() override;
    /// The keypad's percent Enter: a discount in per cent.
    void SKeypadPercentageReturn() override;

    /// Buttons of the tender and line-operation keys, for the pieces that
    /// connect them.
    QPushButton* button(const QString& name) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QPushButton* makeButton(const QString& name, const QString& caption, const char* role);
    QWidget* buildDisplayAndGrid();
    QWidget* buildDepartments();
    QWidget* buildDigits();
    QWidget* buildTenders();
    QWidget* buildOperations();
    bool routeKeys(QKeyEvent* event);
    /// NET TOTAL, Payment Due, the tenders, the adjustments and %.
    void connectTenderKeys();
    void refresh();
    /// Units of an item or department row of the grid; 0 for other rows.
    static int unitsOf(const GridRow& row);
    /// What the keypad asks for, from the pending keypad action.
    QString keypadTitle() const;
    /// Void, Suspend, Resume, Cancel, No Sale, RECEIPT, Home and the grid's
    /// row selection (frmsaleslineops.cpp).
    void connectLineOperations();

    Sale& m_sale;
    Keypad& m_keypad;
    ScreenRegistry* m_screens;
    bool m_loaded = false;

    QLabel* lblDisplay1 = nullptr;
    QLabel* lblDisplay2 = nullptr;
    QLabel* lblMode = nullptr;
    QLabel* lblSaleSummary = nullptr;
    QTableView* flexGridSale = nullptr;
    QStackedWidget* m_departmentPages = nullptr;
    QFrame* fraDepartments = nullptr;
    QList<QPushButton*> cmdmnu;
    QList<QPushButton*> cmdNote;
    QPushButton* cmdItems = nullptr;
    QPushButton* cmdCashBack = nullptr;
    QList<QPushButton*> m_tenderKeys;
};
