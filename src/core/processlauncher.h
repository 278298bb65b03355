#pragma once

#include <QString>
#include <QStringList>

/// Starts an outside program (the analysis tool, the label tool) without
/// waiting for it. Tests record the command line instead.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// False with the reason in *error when the program could not be started.
    virtual bool Launch(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                        QString* error) = 0;
};
