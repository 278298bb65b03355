/*
 * Starts a program detached with QProcess, its standard streams on the null device, and returns
 * false with a reason when it fails to start.
 */
#include "core/detachedprocesslauncher.h"

#include <QProcess>

bool DetachedProcessLauncher::Launch(const QString& program, const QStringList& arguments,
                                     const QString& workingDirectory, QString* error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    // A null error pointer skips the message; the return value alone reports the failure.
    if (error)
        *error = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
    return false;
}
