#pragma once

#include <QStringList>
#include <optional>

/// The program's non-interactive commands, used by the scripts and by
/// developers. Returns the exit code when the arguments named a command,
/// nothing when the till should start normally.
std::optional<int> RunCommandLine(const QStringList& args);

/// True for the commands that lay out text (printing) and so need the
/// fonts of a GUI application, though they show no window.
bool CommandLineNeedsFonts(int argc, char** argv);
