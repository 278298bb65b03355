/*
 * Implements the Messages interface with the two shared windows: errors and information go to the
 * message window, and confirmations go to the Yes/No window, whose answer is returned unchanged.
 */
#include "core/screens/dialogmessages.h"

#include "core/screens/frmconfirm.h"
#include "core/screens/frmmessage.h"

void DialogMessages::ShowError(const QString& message)
{
    m_message.ShowError(message);
}

void DialogMessages::ShowInfo(const QString& message)
{
    m_message.ShowInfo(message);
}

int DialogMessages::AskConfirm(const QString& message)
{
    return m_confirm.AskConfirm(message);
}

void KeepOnTop(QWidget* window, bool on)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing a window flag can hide the window, so the code saves the geometry and visibility
    // before the change and restores both afterwards.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geometry);
    if (wasVisible)
        window->show();
}
