#pragma once

#include <QList>
#include <QPointer>
#include <QStyle>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;

/// What the message and confirmation windows share: a clear border over a
/// dimmed screen, a wait that keeps the program running until the window is
/// answered, Enter and Escape as answers, and the focus given back where it
/// was. Keys a scanner types while the window waits are kept and handed to
/// the window that had the focus once it closes, in the order they came.
class WaitingDialog : public QWidget {
    Q_OBJECT
public:
    explicit WaitingDialog(QWidget* parent = nullptr);
    ~WaitingDialog() override;

    bool Ready = true;
    /// The dimmed cover behind the window while it waits.
    QWidget* backdrop() const { return m_backdrop; }

protected:
    /// Shows the window centred on the screen in use and processes events
    /// until Ready. A second call while one waits only re-shows it.
    void waitUntilReady();
    /// The parts both windows show: the title "lblMessage", an icon, and
    /// the read-only message box "txtMessage".
    QLabel* makeTitle(const QString& text);
    QLabel* makeIcon(const QString& name, QStyle::StandardPixmap icon);
    QPlainTextEdit* makeMessageBox(int minimumHeight);
    /// Enter and Escape.
    virtual void enterPressed() = 0;
    virtual void escapePressed() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();

    QWidget* m_backdrop;
    int m_depth = 0;
    QPointer<QWidget> m_returnWindow;
    QPointer<QWidget> m_returnFocus;
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> m_keptKeys;
};
