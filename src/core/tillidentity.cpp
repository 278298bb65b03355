/*
 * Picks the till's name: tillname from till.ini, else the host name, else "till", cut to 64
 * characters.
 */
#include "core/tillidentity.h"

#include <QSettings>
#include <QSysInfo>

QString TillIdentity::read(const QString& iniPath)
{
    QString name = QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("tillname")).toString().trimmed();
    if (name.isEmpty())
        name = QSysInfo::machineHostName().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("till");
    return name.left(MaxLength);
}
