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
    lblMessage = new QLabel(QStringLiteral("Tillora"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setProperty("role", QStringLiteral("title"));
    cmdClose = new QPushButton(QStringLiteral("X"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumSize(64, 56);
    cmdClose->setFocusPolicy(Qt::NoFocus);
    imgError = new QLabel(this);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(64, 64));
    imgInfo = new QLabel(this);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFocusPolicy(Qt::NoFocus);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setMinimumSize(420, 150);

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
    Ready = false;
    imgError->setVisible(error);
    imgInfo->setVisible(!error);
    txtMessage->setPlainText(message);
    waitUntilReady();
}

void frmMessage::closeMessage()
{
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
