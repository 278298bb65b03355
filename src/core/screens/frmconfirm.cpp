#include "core/screens/frmconfirm.h"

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

frmConfirm::frmConfirm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmConfirm"));
    setWindowModality(Qt::ApplicationModal);
    resize(560, 300);
    lblMessage = new QLabel(QStringLiteral("Confirmation"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setProperty("role", QStringLiteral("title"));
    imgInfo = new QLabel(this);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(64, 64));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    cmdYes = new QPushButton(QStringLiteral("YES"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new QPushButton(QStringLiteral("NO"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    for (auto* b : {cmdYes, cmdNo})
        b->setMinimumSize(140, 64);

    auto* body = new QHBoxLayout;
    body->addWidget(imgInfo, 0, Qt::AlignTop);
    body->addWidget(txtMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblMessage);
    v->addLayout(body, 1);
    v->addLayout(buttons);

    connect(cmdYes, &QPushButton::clicked, this, [this] {
        Command = 6;
        Ready = true;
        hide();
    });
    connect(cmdNo, &QPushButton::clicked, this, [this] {
        Command = 7;
        Ready = true;
        hide();
    });
}

int frmConfirm::AskConfirm(const QString& message)
{
    txtMessage->setPlainText(message);
    Ready = false;
    Command = 7;
    if (QScreen* s = QApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    while (!Ready)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return Command;
}

void frmConfirm::closeEvent(QCloseEvent* event)
{
    // Closed by the window system instead of a button: the answer is NO, and
    // the waiting routine ends.
    Command = 7;
    Ready = true;
    QWidget::closeEvent(event);
}
