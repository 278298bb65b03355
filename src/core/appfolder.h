#pragma once

#include <QString>

/// The application folder: settings file, error log, database script and the
/// outside tools live here. TILLORA_HOME, or ~/.local/share/tillora.
namespace AppFolder {
QString path();
QString filePath(const QString& name);
/// The key used to scramble the administrator password in the settings file.
/// TILLORA_SCRAMBLE_KEY overrides the shipped value (11 characters).
QByteArray scrambleKey();
} // namespace AppFolder
