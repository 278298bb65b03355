#pragma once

#include "core/processlauncher.h"

/// Starts the program detached with QProcess: it outlives the till and has no
/// console.
class DetachedProcessLauncher : public ProcessLauncher {
public:
    bool Launch(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                QString* error) override;
};
