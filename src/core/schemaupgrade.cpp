#include "core/schemaupgrade.h"

#include "core/database.h"

const QList<SchemaUpgrade::Step>& SchemaUpgrade::steps()
{
    static const QList<Step> all = {
        {2, QStringLiteral("which till opened each invoice"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS invoicetill ("
                         " invoiceid INT NOT NULL PRIMARY KEY,"
                         " till VARCHAR(64) NOT NULL DEFAULT '',"
                         " KEY ix_invoicetill_till (till, invoiceid)"
                         ") ENGINE=InnoDB")}},
    };
    return all;
}

int SchemaUpgrade::currentVersion()
{
    return steps().isEmpty() ? 1 : steps().last().version;
}

int SchemaUpgrade::version(Database& db)
{
    const bool hasTable =
        db.scalar(QStringLiteral("select count(*) from information_schema.tables "
                                 "where table_schema = database() and table_name = 'schemaversion'"))
            .toInt() > 0;
    if (!hasTable)
        return 0;
    return db.scalar(QStringLiteral("select coalesce(max(version), 0) from schemaversion")).toInt();
}

SchemaUpgrade::Result SchemaUpgrade::upgrade(Database& db)
{
    // A named lock rather than a transaction: table changes commit on their own.
    if (db.scalar(QStringLiteral("select get_lock('tillora-schema-upgrade', 60)")).toInt() != 1)
        throw DbError(QStringLiteral("Schema upgrade"), QStringLiteral("another till is upgrading the database"));
    struct Unlock {
        Database& db;
        ~Unlock()
        {
            try {
                db.scalar(QStringLiteral("select release_lock('tillora-schema-upgrade')"));
            } catch (const DbError&) {
                // A lost connection released it already.
            }
        }
    } unlock{db};

    Result result;
    result.from = result.to = version(db);
    if (result.from == 0)
        throw DbError(QStringLiteral("Schema upgrade"),
                      QStringLiteral("the database has no schema version; it was not made by this program"));
    if (result.from > currentVersion())
        throw DbError(QStringLiteral("Schema upgrade"),
                      QStringLiteral("the database is at version %1, newer than this program (%2)")
                          .arg(result.from)
                          .arg(currentVersion()));
    for (const Step& step : steps()) {
        if (step.version <= result.to)
            continue;
        for (const QString& sql : step.statements)
            db.ExecuteSql(sql);
        db.ExecuteSql(QStringLiteral("insert ignore into schemaversion values(?, now())"), {step.version});
        result.to = step.version;
        result.applied << QStringLiteral("version %1: %2").arg(step.version).arg(step.what);
    }
    return result;
}
