/*
 * Appends one timestamped line per entry to a log file, opening the file afresh for each write.
 */
#include "core/errorlog.h"

#include <QDateTime>
#include <QFile>

ErrorLog::ErrorLog(QString filePath) : m_path(std::move(filePath)) {}

void ErrorLog::WriteErrorLog(const QString& text) const
{
    QFile f(m_path);
    // When the file cannot be opened, the entry is dropped without any report.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                         QLatin1Char('\t') + text + QLatin1Char('\n');
    f.write(line.toUtf8());
}
