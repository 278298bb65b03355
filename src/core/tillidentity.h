#pragma once

#include <QString>

/// The name a till goes by on the shop's server. It is the `tillname` value
/// of till.ini in the application folder (each till PC has its own folder),
/// or the machine's host name when that is not set.
namespace TillIdentity {
constexpr int MaxLength = 64;

/// Reads the name from the given till.ini; the host name when the file or
/// the value is missing or blank. Never empty, at most MaxLength characters.
QString read(const QString& iniPath);
} // namespace TillIdentity
