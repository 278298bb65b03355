/*
 * Full-screen login window: a framed form with user name, password, Login and Exit buttons, both
 * boxes bound to the shared on-screen keyboard. The Login button and Return in the password box
 * both call LoginService::Login. Success emits loggedIn; when an administrator password is needed,
 * a child window asks for one. That window's submitted signal goes to CreateAdminPassword, and
 * only success there closes the child window and emits loggedIn. Exit only emits exitRequested.
 */
#include "core/screens/frmlogin.h"

#include "core/loginservice.h"
#include "core/screens/frmadminpassword.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/touchstyle.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(LoginService& login, Session& session, frmKeyboard& keyboard, QWidget* parent)
    : QWidget(parent), m_login(login)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    TouchStyle::makeFullScreenWindow(this);

    auto* fraLogin = new QFrame(this);
    fraLogin->setObjectName(QStringLiteral("fraLogin"));
    fraLogin->setProperty("role", QStringLiteral("frame"));
    auto* lblTitle = new QLabel(QStringLiteral("Login"), fraLogin);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setProperty("role", QStringLiteral("heading"));
    lblTitle->setAlignment(Qt::AlignCenter);

    txtUserName = new QLineEdit(fraLogin);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(fraLogin);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    for (auto* box : {txtUserName, txtPassword})
        box->setMinimumWidth(380);
    auto* lblUserName = new QLabel(QStringLiteral("User Name"), fraLogin);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setBuddy(txtUserName);
    auto* lblPassword = new QLabel(QStringLiteral("Password"), fraLogin);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setBuddy(txtPassword);

    auto* cmdLogin = new QPushButton(QStringLiteral("Login"), fraLogin);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    // As the default button, Login is the one pressed by Enter in the form.
    cmdLogin->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Exit"), fraLogin);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (auto* b : {cmdLogin, cmdCancel})
        b->setMinimumSize(180, 64);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setSpacing(16);
    form->addRow(lblUserName, txtUserName);
    form->addRow(lblPassword, txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLogin);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(fraLogin);
    v->setContentsMargins(40, 32, 40, 32);
    v->setSpacing(24);
    v->addWidget(lblTitle);
    v->addLayout(form);
    v->addLayout(buttons);

    // The frame stays in the middle of the screen whatever its size.
    auto* outer = new QGridLayout(this);
    // Rows 0 and 2 stretch 1 : 2, so spare height is split a third above and two thirds below;
    // with 300 px spare the frame starts 100 px down. The columns split the spare width evenly.
    outer->addWidget(fraLogin, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    // Both boxes share this login's session, so the session's VirtualKeyboard switch decides
    // whether touching them brings up the keyboard.
    keyboard.bindTextBox(txtUserName, session);
    keyboard.bindTextBox(txtPassword, session);

    // As a child of this screen with the Qt::Dialog flag, the window opens separately but is owned
    // and destroyed by the login screen.
    m_adminPassword = new frmAdminPassword(this);
    connect(m_adminPassword, &frmAdminPassword::submitted, this, &frmLogin::adminPasswordSubmitted);
    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    // Return is wired only on the password box; in the user name box it falls to the default
    // button.
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmLogin::cmdLogin_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::exitRequested);
}

void frmLogin::cmdLogin_Click()
{
    // The user name is never cleared here, so it stays filled after any outcome.
    switch (m_login.Login(txtUserName->text(), txtPassword->text())) {
    case LoginService::LoginOutcome::LoggedIn:
        // The password is cleared before loggedIn is emitted, so it is already empty when the
        // login screen is next shown.
        txtPassword->clear();
        emit loggedIn();
        break;
    case LoginService::LoginOutcome::AdminPasswordNeeded:
        // The typed password is cleared before the new-password window opens.
        txtPassword->clear();
        m_adminPassword->Ask();
        break;
    // A failed login leaves both boxes as they were; this screen shows nothing itself.
    case LoginService::LoginOutcome::Failed:
        break;
    }
}

void frmLogin::adminPasswordSubmitted(const QString& password, const QString& confirm)
{
    // On any outcome other than LoggedIn the window stays open with both texts, so the user can
    // correct them.
    if (m_login.CreateAdminPassword(password, confirm) != LoginService::LoginOutcome::LoggedIn)
        return;
    // The window is hidden before loggedIn is emitted, so it is not left over the main menu.
    m_adminPassword->hide();
    emit loggedIn();
}
