#pragma once

#include "core/messages.h"

#include <QStringList>
#include <optional>

/// Messages for the console: errors to stderr, information to stdout, and a
/// question asked on the terminal. Without a terminal (a script) nobody can
/// answer, and a question that guards data is refused.
class ConsoleMessages : public Messages {
public:
    void ShowError(const QString& m) override;
    void ShowInfo(const QString& m) override;
    /// Asks on the terminal; only "yes" is Yes. No without a terminal.
    int AskConfirm(const QString& m) override;
    virtual bool hasTerminal() const;
};

/// The program's non-interactive commands, used by the scripts and by
/// developers. Returns the exit code when the arguments named a command,
/// nothing when the till should start normally.
std::optional<int> RunCommandLine(const QStringList& args);
std::optional<int> RunCommandLine(const QStringList& args, ConsoleMessages& console);

/// True for the commands that lay out text (printing) and so need the
/// fonts of a GUI application, though they show no window.
bool CommandLineNeedsFonts(int argc, char** argv);
