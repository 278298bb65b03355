/*
 * Defines the ordered schema upgrade steps and applies the ones a database lacks. steps builds the
 * list once as a function-local static, and currentVersion is the version of its last step.
 * version reads the highest row of schemaversion. upgrade takes a server-side named lock and runs
 * every step above the database's version, recording each step in schemaversion as soon as all of
 * its statements have run.
 */
#include "core/schemaupgrade.h"

#include "core/database.h"

namespace {

/// The tables of past days' report figures and the triggers that mark a day
/// stale when a row the reports read changes. The triggers are one statement
/// each (no BEGIN ... END), the same as in the creation script.
QStringList dayTotalsStatements()
{
    // The tables come first, so the triggers and the backfill insert built below have a
    // daytotalstale table to write into.
    QStringList s = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS daytotalstale (date DATE NOT NULL PRIMARY KEY) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS daytotalinvoice ("
                       " date DATE NOT NULL, staff VARCHAR(100) NOT NULL DEFAULT '',"
                       " netunits BIGINT NOT NULL DEFAULT 0, net BIGINT NULL,"
                       " ndiscount BIGINT NOT NULL DEFAULT 0, sdiscount BIGINT NULL,"
                       " ncardcharge BIGINT NOT NULL DEFAULT 0, scardcharge BIGINT NULL,"
                       " nrefund BIGINT NOT NULL DEFAULT 0, srefund BIGINT NULL,"
                       " ncash BIGINT NOT NULL DEFAULT 0, scash BIGINT NULL,"
                       " ncard BIGINT NOT NULL DEFAULT 0, scard BIGINT NULL,"
                       " ncoupon BIGINT NOT NULL DEFAULT 0, scoupon BIGINT NULL,"
                       " nlayaway BIGINT NOT NULL DEFAULT 0, slayaway BIGINT NULL,"
                       " ncashback BIGINT NOT NULL DEFAULT 0, scashback BIGINT NULL,"
                       " drawer BIGINT NULL, profitdiscount BIGINT NULL,"
                       " PRIMARY KEY (date, staff)) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS daytotalsale ("
                       " date DATE NOT NULL, category VARCHAR(100) NOT NULL DEFAULT '',"
                       " voidcancel INT NOT NULL DEFAULT 0, n BIGINT NOT NULL DEFAULT 0,"
                       " units BIGINT NULL, amount BIGINT NULL, profit BIGINT NULL,"
                       " PRIMARY KEY (date, category, voidcancel)) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS daytotaltax ("
                       " date DATE NOT NULL, taxname VARCHAR(150) NOT NULL DEFAULT '',"
                       " amount DECIMAL(60,20) NULL, totalunits BIGINT NULL,"
                       " PRIMARY KEY (date, taxname)) ENGINE=InnoDB"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS daytotalother ("
                       " date DATE NOT NULL, what VARCHAR(16) NOT NULL,"
                       " n BIGINT NOT NULL DEFAULT 0, amount BIGINT NULL,"
                       " PRIMARY KEY (date, what)) ENGINE=InnoDB"),
    };
    // How a watched row yields its day: Day rows have a DATE column, Time rows a date-time column
    // cut to its date, and ByInvoice rows no date, so the day is looked up in invoice through the
    // row's invoiceid.
    enum Kind { Day, Time, ByInvoice };
    struct Watched {
        const char* table;
        Kind kind;
    };
    // Seven tables are watched; the backfill below covers only the five with date columns, since a
    // ByInvoice row's day is an invoice date that the backfill already includes.
    static const Watched watched[] = {{"invoice", Day},       {"sale", Day},         {"paperallocation", Day},
                                      {"wastereturn", Time},  {"paidinout", Time},   {"invoicetaxes", ByInvoice},
                                      {"invoiceoffer", ByInvoice}};
    // Builds the SELECT giving the day of OLD or NEW; e.g. Time with NEW gives "SELECT
    // DATE(NEW.date) FROM DUAL WHERE NEW.date IS NOT NULL", so a null date marks nothing.
    const auto day = [](Kind kind, const QString& row) {
        const QString d = row + QStringLiteral(".date");
        switch (kind) {
        case Day:
            return QStringLiteral("SELECT %1 FROM DUAL WHERE %1 IS NOT NULL").arg(d);
        case Time:
            return QStringLiteral("SELECT DATE(%1) FROM DUAL WHERE %1 IS NOT NULL").arg(d);
        case ByInvoice:
            break;
        }
        return QStringLiteral("SELECT date FROM invoice WHERE invoiceid = %1.invoiceid AND date IS NOT NULL").arg(row);
    };
    for (const Watched& w : watched) {
        const QString table = QString::fromLatin1(w.table);
        // An update can move a row to another day, so both days are marked: for ByInvoice the IN
        // list covers both invoice ids in one query; for the others a UNION joins the two selects
        // and collapses them when the day is unchanged.
        const QString onUpdate =
            w.kind == ByInvoice
                ? QStringLiteral("SELECT date FROM invoice WHERE invoiceid IN (OLD.invoiceid, NEW.invoiceid) AND date IS NOT NULL")
                : day(w.kind, QStringLiteral("OLD")) + QStringLiteral(" UNION ") + day(w.kind, QStringLiteral("NEW"));
        const QList<std::pair<QString, QString>> events = {{QStringLiteral("INSERT"), day(w.kind, QStringLiteral("NEW"))},
                                                           {QStringLiteral("UPDATE"), onUpdate},
                                                           {QStringLiteral("DELETE"), day(w.kind, QStringLiteral("OLD"))}};
        for (const auto& [event, days] : events) {
            // Trigger names join the table and an event code, e.g. daytotals_sale_au; CREATE OR
            // REPLACE lets a repeated step redefine them.
            const QString code = event == QLatin1String("INSERT") ? QStringLiteral("ai")
                                 : event == QLatin1String("UPDATE") ? QStringLiteral("au")
                                                                     : QStringLiteral("ad");
            // INSERT IGNORE stops a day already marked stale from raising a duplicate-key error on
            // daytotalstale's primary key.
            s << QStringLiteral("CREATE OR REPLACE TRIGGER daytotals_%1_%2 AFTER %3 ON %1 FOR EACH ROW "
                                "INSERT IGNORE INTO daytotalstale (date) %4")
                     .arg(table, code, event, days);
        }
    }
    // Every day that already has rows is worked out on first use.
    s << QStringLiteral("INSERT IGNORE INTO daytotalstale (date)"
                        " SELECT date FROM invoice WHERE date IS NOT NULL"
                        " UNION SELECT date FROM sale WHERE date IS NOT NULL"
                        " UNION SELECT date FROM paperallocation WHERE date IS NOT NULL"
                        " UNION SELECT DATE(date) FROM wastereturn WHERE date IS NOT NULL"
                        " UNION SELECT DATE(date) FROM paidinout WHERE date IS NOT NULL");
    // The list runs in order: five tables, then 21 triggers (seven tables by three events), then
    // the backfill of days already present.
    return s;
}

} // namespace

const QList<SchemaUpgrade::Step>& SchemaUpgrade::steps()
{
    // Versions must rise along the list, because upgrade skips every step at or below the
    // database's version and currentVersion takes the last entry.
    static const QList<Step> all = {
        {2, QStringLiteral("which till opened each invoice"),
         {QStringLiteral("CREATE TABLE IF NOT EXISTS invoicetill ("
                         " invoiceid INT NOT NULL PRIMARY KEY,"
                         " till VARCHAR(64) NOT NULL DEFAULT '',"
                         " KEY ix_invoicetill_till (till, invoiceid)"
                         ") ENGINE=InnoDB")}},
        {3, QStringLiteral("report figures kept per day"), dayTotalsStatements()},
        // Each member of staff's unfinished tax is a 'temp' row: the
        // descriptions of real taxes only are unique.
        {4, QStringLiteral("placeholder taxes of several staff"),
         {QStringLiteral("ALTER TABLE tax ADD COLUMN IF NOT EXISTS realdescription VARCHAR(150) "
                         "AS (IF(description = 'temp', NULL, description)) STORED"),
          QStringLiteral("ALTER TABLE tax DROP INDEX IF EXISTS ux_tax_description"),
          QStringLiteral("ALTER TABLE tax ADD UNIQUE INDEX IF NOT EXISTS ux_tax_realdescription (realdescription)")}},
        // The reports read the newest Z marker by invoice and time.
        {5, QStringLiteral("Z markers found by invoice"),
         {QStringLiteral("CREATE INDEX IF NOT EXISTS ix_zreport_invoice ON zreport (invoiceid, date)")}},
        // Each member of staff's unfinished supplier is a 'temp' row too.
        {6, QStringLiteral("placeholder suppliers of several staff"),
         {QStringLiteral("ALTER TABLE supplier ADD COLUMN IF NOT EXISTS realname VARCHAR(150) "
                         "AS (IF(name = 'temp', NULL, name)) STORED"),
          QStringLiteral("ALTER TABLE supplier DROP INDEX IF EXISTS ux_supplier_name"),
          QStringLiteral("ALTER TABLE supplier ADD UNIQUE INDEX IF NOT EXISTS ux_supplier_realname (realname)")}},
        // One paper-round row per day. A day that already has several
        // (two tills opening it at once) keeps them: each further row carries
        // its own invoice id in a column that positional inserts and
        // "select *" do not see.
        {7, QStringLiteral("one paper round allocation per day"),
         {QStringLiteral("ALTER TABLE paperallocation ADD COLUMN IF NOT EXISTS dayextra INT NOT NULL DEFAULT 0 INVISIBLE"),
          QStringLiteral("UPDATE paperallocation p JOIN (SELECT date, MIN(invoiceid) AS first FROM paperallocation "
                         "GROUP BY date) f ON f.date = p.date SET p.dayextra = p.invoiceid "
                         "WHERE p.invoiceid <> f.first AND p.dayextra = 0"),
          QStringLiteral("ALTER TABLE paperallocation ADD UNIQUE INDEX IF NOT EXISTS ux_paperallocation_day (date, dayextra)")}},
    };
    return all;
}

int SchemaUpgrade::currentVersion()
{
    // With no steps the version is 1; with steps 2 to 7 it is 7.
    return steps().isEmpty() ? 1 : steps().last().version;
}

int SchemaUpgrade::version(Database& db)
{
    // Checking information_schema first lets a database without the table report 0 instead of
    // failing the select on schemaversion.
    const bool hasTable =
        db.scalar(QStringLiteral("select count(*) from information_schema.tables "
                                 "where table_schema = database() and table_name = 'schemaversion'"))
            .toInt() > 0;
    if (!hasTable)
        return 0;
    // coalesce turns an empty schemaversion into 0, which upgrade refuses just like a missing
    // table.
    return db.scalar(QStringLiteral("select coalesce(max(version), 0) from schemaversion")).toInt();
}

// get_lock waits up to 60 seconds; any result but 1 (a timeout, or a null reading as 0) aborts
// before anything is changed.
SchemaUpgrade::Result SchemaUpgrade::upgrade(Database& db)
{
    // A named lock rather than a transaction: table changes commit on their own.
    if (db.scalar(QStringLiteral("select get_lock('tillora-schema-upgrade', 60)")).toInt() != 1)
        throw DbError(QStringLiteral("Schema upgrade"), QStringLiteral("another till is upgrading the database"));
    // The guard releases the lock on every exit from here on, including the throws below and any
    // DbError raised by a statement.
    struct Unlock {
        Database& db;
        ~Unlock()
        {
            try {
                // The DbError is swallowed because a destructor that throws while another DbError
                // is unwinding would end the program.
                db.scalar(QStringLiteral("select release_lock('tillora-schema-upgrade')"));
            } catch (const DbError&) {
                // A lost connection released it already.
            }
        }
    } unlock{db};

    Result result;
    // to follows each applied step; when no step is missing, from equals to and applied stays
    // empty.
    result.from = result.to = version(db);
    if (result.from == 0)
        throw DbError(QStringLiteral("Schema upgrade"),
                      QStringLiteral("the database has no schema version; it was not made by this program"));
    // E.g. a database at 8 against a program whose last step is 7 is refused rather than run
    // backwards.
    if (result.from > currentVersion())
        throw DbError(QStringLiteral("Schema upgrade"),
                      QStringLiteral("the database is at version %1, newer than this program (%2)")
                          .arg(result.from)
                          .arg(currentVersion()));
    for (const Step& step : steps()) {
        // Only steps above the database's version run, in list order: a database at 5 gets 6 and
        // then 7.
        if (step.version <= result.to)
            continue;
        for (const QString& sql : step.statements)
            db.ExecuteSql(sql);
        // The version row is written only after all of the step's statements, so a step cut short
        // records nothing and runs again whole; insert ignore keeps a version already present from
        // failing.
        db.ExecuteSql(QStringLiteral("insert ignore into schemaversion values(?, now())"), {step.version});
        result.to = step.version;
        // E.g. "version 7: one paper round allocation per day".
        result.applied << QStringLiteral("version %1: %2").arg(step.version).arg(step.what);
    }
    return result;
}
