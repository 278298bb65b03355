#pragma once

#include <QString>

/// Errorlog.log: one line per entry, the date and time, a tab, the text.
class ErrorLog {
public:
    explicit ErrorLog(QString filePath);
    /// Appends an entry; a failure to log is ignored.
    void WriteErrorLog(const QString& text) const;
    const QString& filePath() const { return m_path; }

private:
    QString m_path;
};
