#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

/// Brings an existing shop database up to the schema this program works on,
/// in place, keeping every row. The creation script makes the current
/// version directly; each later version adds one step here, and the
/// schemaversion table records the steps a database has had.
class SchemaUpgrade {
public:
    struct Step {
        int version;
        QString what;
        /// Each statement is safe to run again (a step cut short by a lost
        /// connection is simply repeated).
        QStringList statements;
    };

    static const QList<Step>& steps();
    static int currentVersion();

    /// The database's version (the highest recorded step); 0 when it has no
    /// schemaversion table. Throws DbError.
    static int version(Database& db);

    struct Result {
        int from = 0;
        int to = 0;
        QStringList applied; // what each applied step did
    };
    /// Applies the missing steps in order on the connected shop database.
    /// Refuses (DbError) a database without a version, or one newer than this
    /// program. Two tills starting at once take turns.
    static Result upgrade(Database& db);
};
