#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

/// Asks for the first administrator password, typed twice, while none is
/// stored. `submitted` carries the two texts; the login screen checks them.
class frmAdminPassword : public QWidget {
    Q_OBJECT
public:
    explicit frmAdminPassword(QWidget* parent = nullptr);

    /// Empties both boxes and shows the window.
    void Ask();
    QLineEdit* passwordBox() const { return txtNewPassword; }
    QLineEdit* confirmBox() const { return txtConfirmPassword; }

signals:
    void submitted(const QString& password, const QString& confirm);

private:
    QLineEdit* txtNewPassword;
    QLineEdit* txtConfirmPassword;
};
