#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The shared Yes/No window. AskConfirm returns 6 for YES and 7 for NO.
class frmConfirm : public QWidget {
    Q_OBJECT
public:
    explicit frmConfirm(QWidget* parent = nullptr);

    int AskConfirm(const QString& message);

    bool Ready = true;
    int Command = 7;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblMessage;
    QLabel* imgInfo;
    QPlainTextEdit* txtMessage;
    QPushButton* cmdYes;
    QPushButton* cmdNo;
};
