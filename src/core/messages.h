#pragma once

#include <QString>

/// How logic talks to the person at the till: an error, an information, or a
/// Yes/No question. The screens provide the real dialogs; tests record them.
class Messages {
public:
    static constexpr int Yes = 6;
    static constexpr int No = 7;

    virtual ~Messages() = default;
    virtual void ShowError(const QString& message) = 0;
    virtual void ShowInfo(const QString& message) = 0;
    /// Returns Yes (6) or No (7).
    virtual int AskConfirm(const QString& message) = 0;
};
