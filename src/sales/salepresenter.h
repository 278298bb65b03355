#pragma once

#include <QObject>
#include <QString>

class PoleDisplay;

/// What the sale shows: the two display labels of the sales screen, the
/// pole display, and whether the tender keys and Cash Back may be pressed.
/// changed() tells the screen to redraw; keypadRequested() to show the
/// numeric keypad.
class SalePresenter : public QObject {
    Q_OBJECT

public:
    explicit SalePresenter(PoleDisplay& pole, QObject* parent = nullptr) : QObject(parent), m_pole(pole) {}

    PoleDisplay& pole() { return m_pole; }
    const QString& display1() const { return m_display1; }
    const QString& display2() const { return m_display2; }

    void setDisplay(const QString& caption, const QString& amount);
    /// An amount typed on the screen's digit keys.
    void showTyped(double pounds);
    /// A line added: its text and amount on the display and on the pole's
    /// first line, the sub total on the second.
    void showLine(const QString& text, const QString& amount, double subTotal);
    /// A tender, total or adjustment: on the display and the pole.
    void showTender(const QString& caption, const QString& poleCaption, double amount);

    bool tenderKeysEnabled() const { return m_tenderKeysEnabled; }
    void enableTenderKeys();
    void disableTenderKeys();
    bool cashBackKeyEnabled() const { return m_cashBackKeyEnabled; }
    void setCashBackKeyEnabled(bool on);

    void refresh() { emit changed(); }
    void requestKeypad() { emit keypadRequested(); }

signals:
    void changed();
    void keypadRequested();

private:
    PoleDisplay& m_pole;
    QString m_display1 = QStringLiteral("SUB TOTAL");
    QString m_display2 = QStringLiteral("0.00");
    bool m_tenderKeysEnabled = false;
    bool m_cashBackKeyEnabled = false;
};
