#pragma once

#include <QWidget>

class LoginService;
class QLineEdit;
class QPushButton;
class frmAdminPassword;
class frmKeyboard;
struct Session;

/// The login screen: user name and password, Login and Exit. A successful
/// login emits `loggedIn`; the app then shows the main menu.
class frmLogin : public QWidget {
    Q_OBJECT
public:
    frmLogin(LoginService& login, Session& session, frmKeyboard& keyboard, QWidget* parent = nullptr);

    frmAdminPassword* adminPasswordWindow() const { return m_adminPassword; }

signals:
    void loggedIn();
    void exitRequested();

private:
    void cmdLogin_Click();
    void adminPasswordSubmitted(const QString& password, const QString& confirm);

    LoginService& m_login;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    frmAdminPassword* m_adminPassword;
};
