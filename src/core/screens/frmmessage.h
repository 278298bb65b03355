#pragma once

#include "core/screens/waitingdialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The shared message window: an error or an information, closed with the
/// button at the top right, Enter or Escape. ShowError/ShowInfo wait,
/// processing events, until it is closed; a second message while one is
/// showing replaces the text.
class frmMessage : public WaitingDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    void ShowError(const QString& message);
    void ShowInfo(const QString& message);

    QString text() const;

protected:
    void enterPressed() override;
    void escapePressed() override;

private:
    void showMessage(const QString& message, bool error);
    void closeMessage();
    QLabel* lblMessage;
    QPlainTextEdit* txtMessage;
    QLabel* imgError;
    QLabel* imgInfo;
    QPushButton* cmdClose;
};
