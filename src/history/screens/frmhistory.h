#pragma once

#include "core/keypad.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class InvoiceHistory;
class Refunds;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class InvoiceReceipts;
class frmKeyboard;
struct Session;
struct TillContext;

/// The history screen: pick a day, list its invoices inside a time window,
/// step through them, see one in full and reprint it. It also carries the
/// three refund buttons, which the menu that opens it enables or disables.
/// Every button is one call on InvoiceHistory; the screen redraws when it
/// reports a change. "Close" only hides the screen, so the day, the time
/// boxes, the results and the invoice on display are there next time.
class frmHistory : public QWidget, public KeypadReceiver {
    Q_OBJECT

public:
    /// `receipts` prints the reprints; `keyboard` comes up for the time boxes
    /// while the VirtualKeyboard switch is on (either may be null).
    frmHistory(TillContext& till, InvoiceReceipts* receipts, Keypad& keypad, frmKeyboard* keyboard, QWidget* parent = nullptr);
    ~frmHistory() override;

    InvoiceHistory& history() { return *m_history; }
    /// The refunds of the invoice on display.
    Refunds& refunds() { return *m_refunds; }
    /// Where the refund buttons learn which sale the sales screen holds
    /// suspended (none until the app wires it).
    void setSuspendedInvoiceId(std::function<qint64()> suspendedInvoiceId);

    /// The three refund buttons.
    void RefundAll();
    void RefundItem();
    void RefundOffer();

    /// The day being browsed, year-month-day without leading zeros.
    QString SelectedDate() const;
    /// The invoice on display; refunds act on it.
    qint64 ShownInvoiceId() const;
    /// 0 normal, 1 cancelled, 2 refunded in full.
    int ShownInvoiceState() const;
    double ShownRefundTotal() const;
    /// Clears the display and shows ShownInvoiceId again if it is dated on
    /// the chosen day (refunds call it after committing).
    void ReloadInvoice();

    /// The numeric keypad's Enter for this screen (target 13): brings the
    /// screen forward and asks for the department refund through
    /// `departmentReturn`.
    void SKeyPadReturn() override;

    /// The screen's load steps; they run once, at the first opening.
    void LoadOnce();

signals:
    /// "Refund Item" (status 0) or "Refund Offer" (status 1) passed its
    /// guards: the refund dialog opens for the invoice.
    void refundDialogRequested(int status, qint64 invoiceId);
    /// The keypad's Enter came back to this screen: the department refund's
    /// quantity is in.
    void departmentReturn();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QPushButton* makeButton(const char* name, const char* caption, const char* role = "");
    QLineEdit* makeTimeBox(const char* name, const QString& accessibleName);
    QWidget* buildHeader();
    void refresh();
    /// The key filter of the time boxes while the on-screen keyboard is in use.
    static bool keyAllowedInTimeBox(const QString& text);

    TillContext& m_till;
    Keypad& m_keypad;
    frmKeyboard* m_keyboard;
    InvoiceHistory* m_history;
    std::function<qint64()> m_suspendedInvoiceId;
    std::unique_ptr<Refunds> m_refunds;
    bool m_loaded = false;

    QPushButton* cmdDate = nullptr;
    QCalendarWidget* calHistory = nullptr;
    QLineEdit* txtStarthh = nullptr;
    QLineEdit* txtStartmm = nullptr;
    QLineEdit* txtEndhh = nullptr;
    QLineEdit* txtEndmm = nullptr;
    QTableView* flexGridResults = nullptr;
    QTableView* flexGridHistory = nullptr;
    QLabel* lblCancel = nullptr;
    QLabel* lblInvoice = nullptr;
    QLabel* lblStaff = nullptr;
    QLabel* lblDatetime = nullptr;
    QLabel* lblCustomerid = nullptr;
    QLabel* lblDiscount = nullptr;
    QLabel* lblCardcharge = nullptr;
    QLabel* lblCash = nullptr;
    QLabel* lblCard = nullptr;
    QLabel* lblCoupon = nullptr;
    QLabel* lblLayaway = nullptr;
    QLabel* lblSubtotal = nullptr;
    QLabel* lblNettotal = nullptr;
    QList<QLineEdit*> m_timeBoxes;
};
