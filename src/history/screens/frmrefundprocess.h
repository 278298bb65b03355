#pragma once

#include "core/keypad.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class RefundDialog;
class Refunds;
class ScreenRegistry;
struct TillContext;

/// The refund dialog: says what it wants, lists the invoice's department
/// lines or the offers of a scanned product, takes scanner keys (a line feed
/// ends a code), a keyed code and the quantity from the numeric keypad
/// (target 12). Each action is one call on RefundDialog.
class frmRefundProcess : public QWidget, public KeypadReceiver {
    Q_OBJECT

public:
    frmRefundProcess(TillContext& till, Keypad& keypad, Refunds& refunds, ScreenRegistry* screens,
                     QWidget* parent = nullptr);
    ~frmRefundProcess() override;

    RefundDialog& dialog() { return *m_dialog; }

    /// Opened by "Refund Item" (status 0) or "Refund Offer" (status 1) for
    /// invoice `invoiceno`.
    void open(int status, qint64 invoiceno);
    void SetItemRefund();
    void SetOfferRefund();
    void LoadCategory();
    void LoadOffer();
    void SKeyPadReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HandleRefundKey(QKeyEvent* event);
    void refresh();
    void backToHistory();

    Keypad& m_keypad;
    ScreenRegistry* m_screens;
    RefundDialog* m_dialog;
    QLabel* lblMessage = nullptr;
    QTableView* flexGridRefund = nullptr;
    QPushButton* cmdBarcode = nullptr;
    QPushButton* cmdEnter = nullptr;
    QPushButton* cmdClose = nullptr;
};
