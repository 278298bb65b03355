#pragma once

#include "core/screens/waitingdialog.h"

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The shared Yes/No window. AskConfirm returns 6 for YES (the button or
/// Enter) and 7 for NO (the button, Escape, or the window closed).
class frmConfirm : public WaitingDialog {
    Q_OBJECT
public:
    explicit frmConfirm(QWidget* parent = nullptr);

    int AskConfirm(const QString& message);

    int Command = 7;

protected:
    void closeEvent(QCloseEvent* event) override;
    void enterPressed() override;
    void escapePressed() override;

private:
    void answer(int command);
    QLabel* lblMessage;
    QLabel* imgInfo;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
};
