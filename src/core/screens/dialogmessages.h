#pragma once

#include "core/messages.h"

class frmConfirm;
class frmMessage;

/// Messages shown through the program's two shared dialogs.
class DialogMessages : public Messages {
public:
    DialogMessages(frmMessage& message, frmConfirm& confirm) : m_message(message), m_confirm(confirm) {}
    void ShowError(const QString& message) override;
    void ShowInfo(const QString& message) override;
    int AskConfirm(const QString& message) override;

private:
    frmMessage& m_message;
    frmConfirm& m_confirm;
};

/// Keeps a window above all ordinary windows (on) or returns it to normal
/// stacking (off), without moving or resizing it.
class QWidget;
void KeepOnTop(QWidget* window, bool on);
