/*
 * Yes/No window built on WaitingDialog: AskConfirm shows the message, blocks in waitUntilReady
 * until Ready is set, and returns Command. Every route out sets Command, whether a button, Enter,
 * Escape or a close by the window system. Command is preset to NO, so any exit that does not
 * answer counts as NO.
 */
#include "core/screens/frmconfirm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmConfirm::frmConfirm(QWidget* parent) : WaitingDialog(parent)
{
    setObjectName(QStringLiteral("frmConfirm"));
    lblMessage = makeTitle(QStringLiteral("Confirmation"));
    imgInfo = makeIcon(QStringLiteral("imgInfo"), QStyle::SP_MessageBoxQuestion);
    txtMessage = makeMessageBox(120);
    cmdYes = new QPushButton(QStringLiteral("YES"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new QPushButton(QStringLiteral("NO"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    for (auto* b : {cmdYes, cmdNo}) {
        b->setMinimumSize(140, 64);
        // The buttons never take keyboard focus, so only a touch or click presses them.
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(imgInfo, 0, Qt::AlignTop);
    body->addWidget(txtMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 18);
    v->addWidget(lblMessage);
    v->addLayout(body, 1);
    v->addLayout(buttons);

    connect(cmdYes, &QPushButton::clicked, this, [this] { answer(6); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { answer(7); });
}

int frmConfirm::AskConfirm(const QString& message)
{
    txtMessage->setPlainText(message);
    // Ready must be false before the wait starts, or a flag left from the last answer would end
    // the wait at once.
    Ready = false;
    // NO is the default until something answers.
    Command = 7;
    waitUntilReady();
    return Command;
}

void frmConfirm::answer(int command)
{
    Command = command;
    // Command is set before Ready, so the waiting AskConfirm always reads the final answer.
    Ready = true;
    hide();
}

void frmConfirm::enterPressed()
{
    answer(6);
}

void frmConfirm::escapePressed()
{
    answer(7);
}

void frmConfirm::closeEvent(QCloseEvent* event)
{
    // Closed by the window system instead of a button: the answer is NO.
    Command = 7;
    // answer() uses hide(), which sends no close event, so a YES chosen by button or Enter is
    // never overwritten here.
    WaitingDialog::closeEvent(event);
}
