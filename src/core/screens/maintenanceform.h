#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class Keypad;
class QAbstractItemModel;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ScreenRegistry;
class frmKeyboard;
struct Session;

/// The shape most back-office screens share, as a kit: a heading, an
/// optional list grid, labelled edit fields that bring up the on-screen
/// keyboard or the numeric keypad when touched, and a row of buttons
/// (New / Save / Delete / Close, by the names the screen gives). A screen
/// derives from it, adds its controls by name and connects each button to
/// one call on its store. Permission gating needs nothing more: it finds the
/// buttons by their objectName.
class MaintenanceForm : public QWidget {
    Q_OBJECT
public:
    /// How a text field takes its text on a touch screen.
    enum class Entry {
        /// The on-screen keyboard when the VirtualKeyboard switch is on.
        Keyboard,
        /// The on-screen keyboard on every touch.
        KeyboardAlways,
        /// Locked; the numeric keypad fills it (the screen's SKeyPadReturn).
        Keypad,
        /// An ordinary box: typed, or filled by the scanner.
        Plain,
    };

    /// `name` is the form name (objectName), `heading` the title shown.
    MaintenanceForm(const QString& name, const QString& heading, ScreenRegistry& screens, QWidget* parent = nullptr);

    /// The keyboard and the session whose switch it follows.
    void setKeyboard(frmKeyboard* keyboard, const Session& session);
    /// The keypad, and this screen's target number for its Enter.
    void setKeypad(Keypad& keypad, int target);

    /// A list grid over `model`, whole rows selected one at a time.
    QTableView* addListGrid(const QString& name, QAbstractItemModel* model);
    /// A labelled drop-down list (the label is its buddy).
    QComboBox* addChoice(const QString& name, const QString& caption, const QStringList& items);
    /// A labelled text box; a Keypad field asks with `keypadTitle`, as an
    /// amount of money when `money`.
    QLineEdit* addField(const QString& name, const QString& caption, Entry entry, const QString& keypadTitle = {},
                        bool money = true);
    /// A button in the bottom row.
    QPushButton* addButton(const QString& name, const QString& caption);
    /// A labelled box of a few lines (an address) that brings up the
    /// on-screen keyboard like a Keyboard field.
    QPlainTextEdit* addTextArea(const QString& name, const QString& caption, int lines = 2);

    /// Fields added from now on go into a new column beside the last one
    /// (a screen with many fields).
    void startFieldColumn();
    /// Buttons added from now on go into a new row below the last one.
    void startButtonRow();

    /// The field the keypad is filling (null when none).
    QLineEdit* keypadField() const { return m_keypadField; }
    /// Hides this screen and shows `returnTo` (the menu it was opened from).
    void closeTo(const QString& returnTo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    ScreenRegistry& screens() { return m_screens; }

private:
    void openKeypadFor(QLineEdit* field);

    struct KeypadField {
        QLineEdit* field;
        QString title;
        bool money;
    };

    ScreenRegistry& m_screens;
    frmKeyboard* m_keyboard = nullptr;
    const Session* m_session = nullptr;
    Keypad* m_keypad = nullptr;
    int m_keypadTarget = -1;
    QList<QLineEdit*> m_keyboardFields;
    QList<QLineEdit*> m_alwaysKeyboardFields;
    QList<QWidget*> m_keyboardAreas;
    QList<KeypadField> m_keypadFields;
    QLineEdit* m_keypadField = nullptr;
    QWidget* m_body;
    QHBoxLayout* m_columns;
    QFormLayout* m_fields;
    QHBoxLayout* m_buttons;
};
