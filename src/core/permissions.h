#pragma once

#include <QList>
#include <QString>

class Database;

/// The permission table: each permission name, when listed for a member of
/// staff in staffpermission, disables exactly one button (found by its
/// objectName on the named screen). Screens built later only need buttons
/// with these names.
class Permissions {
public:
    struct Entry {
        QString permission;
        QString screen;
        QString button;
    };
    struct Button {
        QString screen;
        QString button;
        bool operator==(const Button&) const = default;
    };

    /// All 27 entries.
    static const QList<Entry>& table();
    /// Every gated button, each once: what is shut when the denied list
    /// cannot be read.
    static QList<Button> allButtons();
    static QString readFailureMessage()
    {
        return QStringLiteral("The permissions of this member of staff could not be read, so the protected "
                              "buttons are disabled. Please log out and in again");
    }

    /// The buttons to disable for a member of staff (by display name). Names
    /// are compared exactly; unknown permission texts are skipped. Throws
    /// DbError.
    static QList<Button> DeniedButtons(Database& db, const QString& staff);
};
