/*
 * Reads and writes fixed-offset fields of a binary settings file in place: four connection values,
 * whose two-digit lengths sit together at LengthsOffset, and an XOR-scrambled administrator
 * password with its own two-digit length. Every write goes through writeAt, which grows a short
 * file with spaces to FileSize and, for a file it creates, first stores the "no password"
 * administrator field. Reading the connection values also picks up the TLS certificate path from
 * till.ini in the same folder. Fields are written padded to 35 bytes, but only 30 are ever read
 * back, so saves refuse longer values.
 */
#include "core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// 4099 + 35 = 4134 bytes: the file must reach the end of the administrator password field, the
// last field written.
constexpr qint64 FileSize = SettingsFile::AdminPasswordOffset + SettingsFile::FieldWritten;

QByteArray latin1(const QString& s)
{
    return s.toLatin1();
}
} // namespace

SettingsFile::SettingsFile(QString path, QByteArray scrambleKey) : m_path(std::move(path)), m_key(std::move(scrambleKey))
{
}

// Pads with '0' up to 35 bytes; longer input comes back unchanged, not cut. Because of the
// padding, the saved lengths are needed to read a value back.
QByteArray SettingsFile::PadText(const QByteArray& text)
{
    QByteArray out = text;
    while (out.size() < FieldWritten)
        out.append('0');
    return out;
}

// XOR with an 11-byte rolling key: after each use a key byte grows by 17 modulo 256, and the key
// repeats every 11 bytes. For example, a text byte 0x41 met by key byte 0x10 becomes 0x51, and
// that key byte is 0x21 when it comes round again. Applying it twice with the same key gives the
// input back, so one function both scrambles and unscrambles. Key bytes past the eleventh are
// ignored, and a shorter key is filled with zeros.
QByteArray SettingsFile::ScrambleText(const QByteArray& text, const QByteArray& key)
{
    unsigned char k[11];
    for (int i = 0; i < 11; ++i)
        k[i] = static_cast<unsigned char>(i < key.size() ? key.at(i) : 0);
    QByteArray out = text;
    int j = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(static_cast<unsigned char>(out.at(i)) ^ k[j]);
        k[j] = static_cast<unsigned char>((k[j] + 17) & 255);
        j = (j + 1) % 11;
    }
    return out;
}

bool SettingsFile::ReadConnectionSettings(ConnectionSettings* out, QString* error) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The settings file %1 could not be opened: %2").arg(m_path, f.errorString());
        return false;
    }
    // The size check covers only the last connection field; the administrator fields beyond it are
    // not needed here.
    if (f.size() < DriverOffset + FieldRead) {
        *error = QStringLiteral("The settings file %1 is too short").arg(m_path);
        return false;
    }
    // The lengths are four two-digit decimals in the order server, user, password, driver:
    // "09050812" gives 9, 5, 8 and 12.
    f.seek(LengthsOffset);
    const QByteArray lengths = f.read(8);
    int len[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const QByteArray part = lengths.mid(i * 2, 2);
        len[i] = part.toInt(&ok);
        // The first character must be a digit, so a leading sign or space counts as damage; a
        // length over 30 is cut to what a field read holds.
        if (!ok || part.size() != 2 || len[i] < 0 || !std::isdigit(static_cast<unsigned char>(part.at(0)))) {
            *error = QStringLiteral("The settings file %1 is damaged (lengths)").arg(m_path);
            return false;
        }
        len[i] = std::min(len[i], int(FieldRead));
    }
    const qint64 offsets[4] = {ServerOffset, UserOffset, PasswordOffset, DriverOffset};
    QString values[4];
    for (int i = 0; i < 4; ++i) {
        f.seek(offsets[i]);
        const QByteArray field = f.read(FieldRead);
        // Only the saved length is kept, which drops the '0' padding that PadText wrote.
        values[i] = QString::fromLatin1(field.left(len[i]));
    }
    out->server = values[0];
    out->user = values[1];
    out->password = values[2];
    out->driverVersion = values[3];
    // Whether the till reaches its server over TLS is the till's own
    // setting, in till.ini beside this file: the certificate to check the
    // server by (a path relative to the folder, or absolute).
    const QDir folder = QFileInfo(m_path).absoluteDir();
    const QString ca = QSettings(folder.filePath(QStringLiteral("till.ini")), QSettings::IniFormat)
                           .value(QStringLiteral("sslca"))
                           .toString()
                           .trimmed();
    // A relative sslca such as "certs/ca.pem" is resolved against the settings folder; an empty or
    // missing value leaves tlsCa empty.
    out->tlsCa = ca.isEmpty() ? QString() : QDir::cleanPath(folder.absoluteFilePath(ca));
    return true;
}

bool SettingsFile::writeAt(const QList<QPair<qint64, QByteArray>>& parts, QString* error) const
{
    QFile f(m_path);
    // Whether the file existed decides below whether the administrator password field is set up.
    const bool existed = f.exists();
    // It holds the server password: created private to its owner.
    if (!f.open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("The settings file %1 could not be written: %2").arg(m_path, f.errorString());
        return false;
    }
    // Also applied to a file that already existed, because the permissions given to open() apply
    // only when it creates the file.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QList<QPair<qint64, QByteArray>> all;
    // A missing or short file is grown with spaces up to FileSize, so every offset written below
    // lies inside it; the bytes already there are kept.
    if (!existed || f.size() < FileSize) {
        f.seek(f.size());
        f.write(QByteArray(int(FileSize - f.size()), ' '));
    }
    // A new file holds no administrator password (rather than a damaged one),
    // so the administrator can still choose one at the next login.
    if (!existed)
        all = {{AdminLengthOffset, QByteArrayLiteral("00")}, {AdminPasswordOffset, ScrambleText(PadText({}), m_key)}};
    // The caller's parts come after the defaults, so they win where the two overlap, as when
    // SaveAdminPassword creates the file.
    all += parts;
    for (const auto& [offset, bytes] : all) {
        // A failed seek or a short write stops at once; parts already written stay in the file.
        if (!f.seek(offset) || f.write(bytes) != bytes.size()) {
            *error = QStringLiteral("The settings file %1 could not be written: %2").arg(m_path, f.errorString());
            return false;
        }
    }
    return true;
}

bool SettingsFile::SaveConnectionSettings(const ConnectionSettings& s, QString* error) const
{
    const QString values[4] = {s.server, s.user, s.password, s.driverVersion};
    for (const QString& v : values) {
        // Each value may be at most 30 characters, since only 30 bytes of a field are read back.
        if (v.size() > FieldRead) {
            *error = QStringLiteral("A setting may be at most %1 characters long").arg(FieldRead);
            return false;
        }
        for (const QChar c : v) {
            // Only Latin-1 characters are allowed, because the file holds one byte per character.
            if (c.unicode() > 255) {
                *error = QStringLiteral("Settings may only use plain letters, digits and signs");
                return false;
            }
        }
    }
    QByteArray lengths;
    for (const QString& v : values)
        lengths += QByteArray::number(v.size()).rightJustified(2, '0');
    return writeAt({{LengthsOffset, lengths},
                    {ServerOffset, PadText(latin1(s.server))},
                    {UserOffset, PadText(latin1(s.user))},
                    {PasswordOffset, PadText(latin1(s.password))},
                    {DriverOffset, PadText(latin1(s.driverVersion))}},
                   error);
}

bool SettingsFile::ReadAdminPassword(QString* out, bool* stored, QString* error) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The settings file %1 could not be opened: %2").arg(m_path, f.errorString());
        return false;
    }
    if (f.size() < AdminPasswordOffset + FieldWritten) {
        *error = QStringLiteral("The settings file %1 is too short").arg(m_path);
        return false;
    }
    f.seek(AdminLengthOffset);
    const QByteArray lenText = f.read(2);
    f.seek(AdminPasswordOffset);
    const QByteArray plain = ScrambleText(f.read(FieldWritten), m_key);
    bool ok = false;
    const int len = lenText.toInt(&ok);
    // A length is valid only from 1 to 35.
    const bool lengthSet = ok && len >= 1 && len <= FieldWritten;
    // The padding is "0" as well, so a field of zeros is only "no password"
    // when no length was saved with it; otherwise "000000" would let anyone
    // set a new administrator password.
    if (plain == QByteArray(FieldWritten, '0') && !lengthSet) {
        *stored = false;
        out->clear();
        return true;
    }
    // Any field that is not all zeros needs a valid length.
    if (!lengthSet) {
        *error = QStringLiteral("The settings file %1 is damaged (administrator password)").arg(m_path);
        return false;
    }
    *stored = true;
    *out = QString::fromLatin1(plain.left(len));
    return true;
}

bool SettingsFile::SaveAdminPassword(const QString& password, QString* error) const
{
    const QByteArray bytes = latin1(password);
    // The length is stored unscrambled beside the scrambled, '0'-padded field; ReadAdminPassword
    // needs it to tell a password from padding.
    return writeAt({{AdminLengthOffset, QByteArray::number(bytes.size()).rightJustified(2, '0')},
                    {AdminPasswordOffset, ScrambleText(PadText(bytes), m_key)}},
                   error);
}

bool SettingsFile::Create(const ConnectionSettings& s, QString* error) const
{
    // Any old file is removed first, so nothing from it survives outside the fields written here.
    QFile::remove(m_path);
    if (!SaveConnectionSettings(s, error))
        return false;
    // No administrator password yet: the field unscrambles to 35 "0".
    return writeAt({{AdminLengthOffset, QByteArrayLiteral("00")},
                    {AdminPasswordOffset, ScrambleText(PadText(QByteArray()), m_key)}},
                   error);
}
