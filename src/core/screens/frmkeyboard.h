#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
struct Session;

/// The on-screen keyboard: types into the text box it is given (TextBox), at
/// the caret, as a real keyboard would. Shown by screens whose text box is
/// touched while VirtualKeyboard is on.
class frmKeyboard : public QWidget {
    Q_OBJECT
public:
    static constexpr int LowerCase = 32;
    static constexpr int UpperCase = 0;

    explicit frmKeyboard(QWidget* parent = nullptr);

    QWidget* TextBox() const { return m_textBox; }
    void setTextBox(QWidget* textBox) { m_textBox = textBox; }
    int caseOffset() const { return m_caseOffset; }

    /// Along the bottom of the given area (the main menu's), centred, as
    /// wide as the area allows.
    void SetLocation(const QRect& area);
    /// On the screen of the text box, along its bottom or top edge, wherever
    /// it leaves the box in view.
    void placeFor(QWidget* textBox);

    /// Makes touching or typing into `textBox` bring up this keyboard for it
    /// while the session's VirtualKeyboard switch is on.
    void bindTextBox(QWidget* textBox, const Session& session);

    /// Keys by number (frmAlphabet(0..43)); tests press them by name.
    QPushButton* alphabetKey(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// As wide as the area allows (up to a comfortable width), and no
    /// taller than `room`, but never with keys under 48 px.
    QSize sizeFor(const QRect& area, int room) const;
    void press(int index);
    void typeKey(int key, const QString& text);
    void clearText();
    void copyText();
    void pasteText();

    QPointer<QWidget> m_textBox;
    int m_caseOffset = LowerCase;
    QList<QPushButton*> m_keys;
    struct Binding {
        QPointer<QWidget> box;
        QPointer<QWidget> viewport; // of a multi-line box
        const Session* session;
    };
    QList<Binding> m_bindings;
};
