#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The shared message window: an error or an information, closed with the
/// button at the top right. ShowError/ShowInfo wait, processing events, until
/// it is closed; a second message while one is showing replaces the text.
class frmMessage : public QWidget {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    void ShowError(const QString& message);
    void ShowInfo(const QString& message);

    bool Ready = true;
    QString text() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showMessage(const QString& message, bool error);
    QLabel* lblMessage;
    QPlainTextEdit* txtMessage;
    QLabel* imgError;
    QLabel* imgInfo;
    QPushButton* cmdClose;
};
