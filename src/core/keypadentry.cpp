/*
 * Turns keypad key presses into digits in m_display and, on X, Enter or %, into the shared Keypad
 * result. number() reads the display as a plain count, and Enter and % divide it by 100. Enter and
 * % pass the result to the registered screen through Keypad, and any std::exception that screen
 * throws becomes an error message.
 */
#include "core/keypadentry.h"

#include "core/keypad.h"
#include "core/messages.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {
// The display only ever holds digits; a digit string's numeric value as text
// is the string without its leading zeros ("" for zero).
QString valueText(const QString& digits)
{
    // Stops at the first non-zero digit, so "0050" gives "50" and "000" gives "0".
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    const QString rest = digits.mid(i);
    return rest.isEmpty() ? QStringLiteral("0") : rest;
}
} // namespace

double KeypadEntry::number() const
{
    return m_display.isEmpty() ? 0.0 : m_display.toDouble();
}

void KeypadEntry::Digit(int digit)
{
    if (digit >= 0 && digit <= 9)
        m_display += QChar(u'0' + digit);
}

void KeypadEntry::DoubleZero()
{
    m_display += QStringLiteral("00");
}

void KeypadEntry::Backspace()
{
    QString text = valueText(m_display);
    text.chop(1);
    m_display = text;
}

void KeypadEntry::Clear()
{
    m_keypad.ResetKeypad();
    m_display.clear();
}

bool KeypadEntry::Cancel()
{
    Clear();
    return true;
}

void KeypadEntry::Times()
{
    // Entering 3, 0 and then X gives quantity 30 and empties the display, and 0 then X gives
    // quantity 1.
    const double n = std::round(number());
    if (n > std::numeric_limits<int>::max()) {
        m_messages.ShowError(QStringLiteral("The quantity is too large"));
        Clear();
        return;
    }
    m_keypad.Result.Quantity = n <= 0 ? 1 : int(n);
    m_display.clear();
}

bool KeypadEntry::Enter()
{
    if (m_display.isEmpty())
        return false;
    m_keypad.Result.Text = m_display;
    // Text keeps the digits as typed, and Value is in hundredths, so 2, 5, 0 gives Value 2.5.
    m_keypad.Result.Value = number() / 100;
    try {
        m_keypad.KeypadEnter();
    } catch (const std::exception& e) {
        m_messages.ShowError(QString::fromLocal8Bit(e.what()));
    }
    // Runs whether the screen returned or threw, so a quantity set by X applies to this one entry
    // only.
    Clear();
    return true;
}

bool KeypadEntry::Percent()
{
    if (m_display.isEmpty())
        return false;
    // In hundredths as well: 1, 5, 0, 0 gives 15 %, while 1, 0, 0, 0, 1 gives 100.01 and is
    // refused.
    const double percent = number() / 100;
    if (percent > 100) {
        m_messages.ShowError(QStringLiteral("Error : Discount exceed 100%"));
        return false;
    }
    m_keypad.Result.Percent = percent;
    try {
        m_keypad.KeypadPercentEnter();
    } catch (const std::exception& e) {
        // Only a throwing screen clears here. On success, the display and Percent are left as they
        // are.
        Clear();
        m_messages.ShowError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}
