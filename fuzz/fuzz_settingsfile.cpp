// The settings file as found on disk: any bytes at all. Reading must never
// crash, and whatever reads back as valid must survive being saved and read
// again unchanged.
#include "core/settingsfile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstdint>

namespace {

// Every SettingsFile here, input and copy alike, uses this one key, so a saved copy is read back
// as the input was.
const QByteArray Key = QByteArrayLiteral("Qz7#Lm2@Xv9");

// Created once per process and reused by every fuzz iteration; each iteration overwrites the files
// in it.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A short or failed write aborts, so a write problem is never taken for a reading result.
void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = folder().filePath(QStringLiteral("quendal.dll"));
    const QString copy = folder().filePath(QStringLiteral("copy.dll"));
    writeFile(path, data, size);
    SettingsFile file(path, Key);

    ConnectionSettings settings;
    QString error;
    if (file.ReadConnectionSettings(&settings, &error)) {
        // The copy is removed first, so the save does not start from the previous iteration's
        // file.
        QFile::remove(copy);
        SettingsFile again(copy, Key);
        check(again.SaveConnectionSettings(settings, &error));
        ConnectionSettings back;
        check(again.ReadConnectionSettings(&back, &error));
        // Each of the four connection fields must read back as it was saved.
        check(back.server == settings.server && back.user == settings.user && back.password == settings.password
              && back.driverVersion == settings.driverVersion);
    }

    QString password;
    bool stored = false;
    if (file.ReadAdminPassword(&password, &stored, &error) && stored) {
        // The copy starts as the input bytes, so the password save rewrites a file that holds
        // whatever else the input held.
        writeFile(copy, data, size);
        SettingsFile again(copy, Key);
        check(again.SaveAdminPassword(password, &error));
        QString back;
        bool backStored = false;
        check(again.ReadAdminPassword(&back, &backStored, &error));
        check(backStored && back == password);
    }
    return 0;
}
