#pragma once

#include "history/refunds.h"

#include <QAbstractTableModel>
#include <QStringList>

class Keypad;
struct KeypadResult;
struct TillContext;

/// A list of the refund dialog: departments or offers, with their headings
/// and column widths, each row keeping the values a refund takes from it.
class RefundListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Line {
        QStringList cells;
        QString department; // department lines: the stored name
        double unitPrice = 0; // department lines: the stored unit price
    };
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_headings.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    /// Empties the list down to its headings.
    void clear();
    /// New headings and widths (twips) and their rows.
    void setLines(const QStringList& headings, const QList<int>& widths, const QList<Line>& lines, int leftColumn = -1);
    const QList<Line>& lines() const { return m_lines; }
    const QList<int>& widths() const { return m_widths; }

private:
    QStringList m_headings;
    QList<int> m_widths;
    QList<Line> m_lines;
    int m_leftColumn = -1;
};

/// The refund dialog's logic: what it asks for, the code collected from
/// the scanner or the keypad, the department and offer lists, and what its
/// Enter and the keypad's Enter mean. The refunds themselves are Refunds'.
class RefundDialog : public QObject {
    Q_OBJECT
public:
    static QString itemPrompt() { return QStringLiteral("Please scan barcode or select department and press enter"); }
    static QString offerPrompt()
    {
        return QStringLiteral("Please scan product included in offer and select the offer from list and press enter");
    }
    static QString selectOfferText() { return QStringLiteral("Please select product from offer"); }
    static QString selectDepartmentText() { return QStringLiteral("Please select department"); }
    static QString fourDigitsText() { return QStringLiteral("Barcode should 4 digits"); }

    /// What the next keypad Enter means.
    enum EntryModes { NoEntry = 0, DepartmentQuantity = 1, ProductQuantity = 2, KeyedCode = 3 };

    RefundDialog(TillContext& till, Keypad& keypad, Refunds& refunds, QObject* parent = nullptr);

    RefundRequest values; // the dialog's public values
    int EntryMode = NoEntry;
    QString message() const { return m_message; }
    RefundListModel& list() { return m_list; }

    void SetItemRefund();
    void SetOfferRefund();
    void LoadCategory();
    void LoadOffer();
    /// A key typed while the dialog has the focus: line feed ends a code.
    void HandleRefundKey(int key, const QString& text);
    /// The keypad button: a product code keyed in.
    void cmdBarcode();
    /// "Enter" with `selectedRow` chosen in the list (-1 for none).
    void cmdEnter(int selectedRow);
    /// The keypad's Enter for target 12.
    void SKeyPadReturn(const KeypadResult& result);

signals:
    /// The numeric keypad should open.
    void keypadRequested();
    /// The dialog should hide and the history screen come forward.
    void closeRequested();
    /// The dialog should be shown again (after a keyed code).
    void showRequested();

private:
    void askQuantity(int mode);
    void codeEnded();

    TillContext& m_till;
    Keypad& m_keypad;
    Refunds& m_refunds;
    QString m_message;
    RefundListModel m_list;
    // A line feed ends a code; the next key starts a new one.
    bool m_codeEnded = false;
};
