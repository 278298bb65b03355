#pragma once

#include "core/database.h"

#include <QByteArray>
#include <QString>

/// The binary settings file quendal.dll: the connection settings and the
/// scrambled administrator password at fixed byte offsets. Everything else in
/// the file is left alone. The file is kept private to its owner (0600).
class SettingsFile {
public:
    static constexpr qint64 LengthsOffset = 3199;
    static constexpr qint64 ServerOffset = 3299;
    static constexpr qint64 UserOffset = 3399;
    static constexpr qint64 PasswordOffset = 3599;
    static constexpr qint64 DriverOffset = 3699;
    static constexpr qint64 AdminLengthOffset = 3899;
    static constexpr qint64 AdminPasswordOffset = 4099;
    static constexpr int FieldWritten = 35;
    static constexpr int FieldRead = 30;

    explicit SettingsFile(QString path, QByteArray scrambleKey);

    const QString& path() const { return m_path; }

    /// Reads the four connection values; false with a reason on any error
    /// (missing, short or garbled file).
    bool ReadConnectionSettings(ConnectionSettings* out, QString* error) const;
    /// Writes the four values at their offsets (creating the file when
    /// missing). Values over 30 characters are refused, since they would not
    /// read back.
    bool SaveConnectionSettings(const ConnectionSettings& s, QString* error) const;

    /// The administrator password; empty when none is stored.
    bool ReadAdminPassword(QString* out, bool* stored, QString* error) const;
    bool SaveAdminPassword(const QString& password, QString* error) const;

    /// Creates the file with the given connection settings and no
    /// administrator password (first start).
    bool Create(const ConnectionSettings& s, QString* error) const;

    static QByteArray PadText(const QByteArray& text);
    static QByteArray ScrambleText(const QByteArray& text, const QByteArray& key);

private:
    bool writeAt(const QList<QPair<qint64, QByteArray>>& parts, QString* error) const;
    QString m_path;
    QByteArray m_key;
};
