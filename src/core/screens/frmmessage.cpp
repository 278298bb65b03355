/*
 * Builds the shared message window on WaitingDialog: a title and an X button on top, with error
 * and information icons beside a read-only message box. showMessage shows one of the two icons,
 * sets the text, clears Ready and then waits. Every way of closing the window goes through
 * closeMessage. That covers the X button, Enter and Escape. closeMessage sets Ready and hides the
 * window.
 */
#include "core/screens/frmmessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmMessage::frmMessage(QWidget* parent) : WaitingDialog(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    lblMessage = makeTitle(QStringLiteral("Tillora"));
    cmdClose = new QPushButton(QStringLiteral("X"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumSize(64, 56);
    cmdClose->setFocusPolicy(Qt::NoFocus);
    imgError = makeIcon(QStringLiteral("imgError"), QStyle::SP_MessageBoxCritical);
    imgInfo = makeIcon(QStringLiteral("imgInfo"), QStyle::SP_MessageBoxInformation);
    txtMessage = makeMessageBox(150);

    auto* top = new QHBoxLayout;
    top->addWidget(lblMessage, 1);
    top->addWidget(cmdClose);
    auto* body = new QHBoxLayout;
    body->addWidget(imgError, 0, Qt::AlignTop);
    body->addWidget(imgInfo, 0, Qt::AlignTop);
    body->addWidget(txtMessage, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 18);
    v->addLayout(top);
    v->addLayout(body, 1);

    connect(cmdClose, &QPushButton::clicked, this, &frmMessage::closeMessage);
}

QString frmMessage::text() const
{
    return txtMessage->toPlainText();
}

void frmMessage::ShowError(const QString& message)
{
    showMessage(message, true);
}

void frmMessage::ShowInfo(const QString& message)
{
    showMessage(message, false);
}

void frmMessage::showMessage(const QString& message, bool error)
{
    // Ready is cleared first, so the wait lasts until closeMessage sets it again. A second message
    // arriving meanwhile simply replaces the text and icon.
    Ready = false;
    imgError->setVisible(error);
    imgInfo->setVisible(!error);
    txtMessage->setPlainText(message);
    waitUntilReady();
}

void frmMessage::closeMessage()
{
    // Ready is set before hiding, so whichever showMessage call is waiting can return.
    Ready = true;
    hide();
}

void frmMessage::enterPressed()
{
    closeMessage();
}

void frmMessage::escapePressed()
{
    closeMessage();
}
