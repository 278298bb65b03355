#pragma once

#include "core/keypadentry.h"

#include <QWidget>

class Keypad;
class Messages;
class QLineEdit;
class QPushButton;

/// The numeric keypad window. A screen sets Keypad::KeypadTarget and shows
/// it; Enter later calls that screen's SKeyPadReturn. Not modal: the caller
/// has returned long before.
class frmSmallKeypad : public QWidget {
    Q_OBJECT
public:
    frmSmallKeypad(Keypad& keypad, Messages& messages, QWidget* parent = nullptr);

    QString displayText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* key(const QString& name, const QString& caption);
    void refresh();
    void finish(bool hideNow);

    KeypadEntry m_entry;
    QLineEdit* txtDisplay;
};
