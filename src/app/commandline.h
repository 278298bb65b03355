#pragma once

#include <QStringList>
#include <optional>

/// The program's non-interactive commands, used by the scripts and by
/// developers. Returns the exit code when the arguments named a command,
/// nothing when the till should start normally.
std::optional<int> RunCommandLine(const QStringList& args);
