#pragma once

#include <QString>
#include <array>
#include <functional>

/// The numeric keypad's result: Quantity (1 when none entered), Value (the
/// typed number / 100), Percent (set only by the % key), Text (as typed).
struct KeypadResult {
    int Quantity = 1;
    double Value = 0;
    double Percent = 0;
    QString Text;
};

/// What the keypad is asking for: its title ("Quantity", "Discount", a
/// department's name) and whether the entry is an amount of money, shown as
/// "1.45" while 1, 4, 5 are typed, or a whole number shown as typed.
struct KeypadPrompt {
    QString title;
    bool money = true;
};

/// A screen that takes the keypad's Enter.
class KeypadReceiver {
public:
    virtual ~KeypadReceiver() = default;
    virtual void SKeyPadReturn() = 0;
    /// Only the sales screen takes the % key.
    virtual void SKeypadPercentageReturn() {}
};

/// The shared keypad state: which screen receives the next Enter
/// (KeypadTarget 0..17) and what was typed. Screens register themselves
/// under their target number when they are built; a target with no screen
/// registered calls nobody.
class Keypad {
public:
    enum Target {
        Sales = 0, Customer = 1, Paidinout = 2, DepartmentSettings = 3, CurrencySettings = 4, Stock = 5,
        AddUpdateStock = 6, Staff = 7, Order = 8, MixandMatch = 9, Tax = 10, ExpireItems = 11,
        RefundProcess = 12, History = 13, WasteReturn = 14, Settings = 15, PriceChange = 16, PaperAllocation = 17,
        TargetCount = 18
    };

    int KeypadTarget = -1;
    KeypadResult Result;
    KeypadPrompt Prompt;

    /// Sets what the keypad asks for; the keypad window follows at once.
    void Ask(KeypadPrompt prompt)
    {
        Prompt = std::move(prompt);
        if (m_promptChanged)
            m_promptChanged();
    }
    /// The keypad window's way of following Ask.
    void onPromptChanged(std::function<void()> listener) { m_promptChanged = std::move(listener); }

    void ResetKeypad() { Result = KeypadResult(); }
    void registerTarget(int target, KeypadReceiver* receiver)
    {
        if (target >= 0 && target < TargetCount)
            m_receivers[size_t(target)] = receiver;
    }
    KeypadReceiver* receiver(int target) const
    {
        return target >= 0 && target < TargetCount ? m_receivers[size_t(target)] : nullptr;
    }
    /// Calls the SKeyPadReturn of the screen named by KeypadTarget.
    void KeypadEnter()
    {
        if (KeypadReceiver* r = receiver(KeypadTarget))
            r->SKeyPadReturn();
    }
    /// Only when Percent is above 0 and the target is the sales screen.
    void KeypadPercentEnter()
    {
        if (Result.Percent > 0 && KeypadTarget == Sales)
            if (KeypadReceiver* r = receiver(Sales))
                r->SKeypadPercentageReturn();
    }

private:
    std::array<KeypadReceiver*, TargetCount> m_receivers{};
    std::function<void()> m_promptChanged;
};
