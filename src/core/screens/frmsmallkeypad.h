#pragma once

#include "core/keypadentry.h"

#include <QWidget>

class Keypad;
class Messages;
class QLabel;
class QLineEdit;
class QPushButton;

/// The numeric keypad window. A screen sets Keypad::KeypadTarget (and what
/// it asks for, Keypad::Ask) and shows it; Enter later calls that screen's
/// SKeyPadReturn. Not modal: the caller has returned long before. It sits
/// beside the text box it fills, or at the right of the screen, and scales
/// with the display.
class frmSmallKeypad : public QWidget {
    Q_OBJECT
public:
    frmSmallKeypad(Keypad& keypad, Messages& messages, QWidget* parent = nullptr);
    ~frmSmallKeypad() override;

    /// The digits as typed (the entry's Text).
    QString displayText() const;
    /// What the display shows: money as "1.45", whole numbers as typed.
    QString shownText() const;
    QString title() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* key(const QString& name, const QString& caption);
    void refresh();
    void finish(bool hideNow);
    void place();

    Keypad& m_keypad;
    KeypadEntry m_entry;
    QLabel* lblTitle;
    QLabel* lblQuantity;
    QLineEdit* txtDisplay;
};
