/*
 * Gives the application folder, from TILLORA_HOME or else a fixed path under the home directory.
 * It also gives the password scrambling key: the environment value when it is exactly 11 bytes
 * long, otherwise the built-in one.
 */
#include "core/appfolder.h"

#include <QDir>
#include <QStandardPaths>

namespace AppFolder {

QString path()
{
    const QString env = qEnvironmentVariable("TILLORA_HOME");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share/tillora");
}

QString filePath(const QString& name)
{
    return QDir(path()).filePath(name);
}

QByteArray scrambleKey()
{
    const QByteArray env = qgetenv("TILLORA_SCRAMBLE_KEY");
    if (env.size() == 11)
        return env;
    return QByteArrayLiteral("Qz7#Lm2@Xv9");
}

} // namespace AppFolder
