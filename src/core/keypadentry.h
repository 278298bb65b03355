#pragma once

#include <QString>

class Keypad;
class Messages;

/// What the numeric keypad's keys do to its display and to the shared keypad
/// result. Entries are in hundredths: 1, 2, 5 and Enter give Value 1.25.
/// Each key returns whether the keypad window should now hide.
class KeypadEntry {
public:
    KeypadEntry(Keypad& keypad, Messages& messages) : m_keypad(keypad), m_messages(messages) {}

    const QString& display() const { return m_display; }

    void Digit(int digit);
    void DoubleZero();
    /// "<": the display's numeric value as text, less its last character
    /// (so 0, 0, 5 empties it; 1, 2, 0 leaves 12).
    void Backspace();
    /// "C": ResetKeypad and empty the display.
    void Clear();
    /// "Cancel": as "C"; hides.
    bool Cancel();
    /// "X": the display becomes the quantity (1 when 0 or less).
    void Times();
    /// "Enter": nothing while the display is empty; otherwise hands Text and
    /// Value to the target screen, resets and hides.
    bool Enter();
    /// "%": nothing while empty; above 100 % an error and the keypad stays;
    /// otherwise hands Percent to the sales screen and hides.
    bool Percent();

private:
    double number() const;
    Keypad& m_keypad;
    Messages& m_messages;
    QString m_display;
};
