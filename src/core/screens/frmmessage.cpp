#include "core/screens/frmmessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

frmMessage::frmMessage(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowModality(Qt::ApplicationModal);
    resize(560, 300);
    lblMessage = new QLabel(QStringLiteral("Tillora"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setProperty("role", QStringLiteral("title"));
    cmdClose = new QPushButton(QStringLiteral("X"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumSize(64, 56);
    imgError = new QLabel(this);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(64, 64));
    imgInfo = new QLabel(this);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(64, 64));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lblMessage, 1);
    top->addWidget(cmdClose);
    auto* body = new QHBoxLayout;
    body->addWidget(imgError, 0, Qt::AlignTop);
    body->addWidget(imgInfo, 0, Qt::AlignTop);
    body->addWidget(txtMessage, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(body, 1);

    connect(cmdClose, &QPushButton::clicked, this, [this] {
        Ready = true;
        hide();
    });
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
    if (QScreen* s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    // Wait here while the rest of the program keeps running: timers, sockets
    // and other screens may still act, and may show another message.
    while (!Ready)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void frmMessage::closeEvent(QCloseEvent* event)
{
    // Closed by the window system instead of the button: the waiting routine
    // must still end.
    Ready = true;
    QWidget::closeEvent(event);
}
