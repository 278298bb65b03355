/*
 * Builds a private database on the test server from the creation script, renamed to this fixture's
 * name, and wires a Database, recording messages, a fixed clock, a session and an error log into a
 * TillContext. The constructor stops at the first step that fails and keeps the reason in
 * m_failure. m_ok is set only when every step has succeeded, and reset() and the destructor do
 * nothing without it. reset() empties the tables between test functions. exec() and value() run
 * statements on the fixture's own connection.
 */
#include "testdatabase.h"

#include "core/schemarunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

ConnectionSettings TestDatabase::serverSettings()
{
    ConnectionSettings cs;
    const QString host = qEnvironmentVariable("TILLORA_TEST_DB_HOST", QStringLiteral("127.0.0.1"));
    const QString port = qEnvironmentVariable("TILLORA_TEST_DB_PORT", QStringLiteral("3307"));
    cs.server = host + QLatin1Char(':') + port;
    cs.user = qEnvironmentVariable("TILLORA_TEST_DB_USER", QStringLiteral("tillora"));
    cs.password = qEnvironmentVariable("TILLORA_TEST_DB_PASSWORD");
    const QString pwFile = qEnvironmentVariable("TILLORA_TEST_DB_PASSWORD_FILE");
    if (cs.password.isEmpty() && !pwFile.isEmpty()) {
        QFile f(pwFile);
        if (f.open(QIODevice::ReadOnly))
            cs.password = QString::fromUtf8(f.readAll()).trimmed();
    }
    cs.driverVersion = QStringLiteral("5.1");
    // A server set up as the shop's takes TCP connections over TLS only.
    cs.tlsCa = qEnvironmentVariable("TILLORA_TEST_DB_TLS_CA");
    return cs;
}

// Any character other than a letter, digit or underscore becomes an underscore, and t_ is put in
// front, so "sale-flow" gives the database name t_sale_flow.
TestDatabase::TestDatabase(const QString& name)
    : m_name(QStringLiteral("t_") + QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_")))
{
    // The log is made first because both the Database and the TillContext are handed it.
    m_log = std::make_unique<ErrorLog>(m_dir.filePath(QStringLiteral("Errorlog.log")));
    m_db = std::make_unique<Database>(m_session, &m_messages, m_log.get());
    m_till = std::make_unique<TillContext>(TillContext{*m_db, m_messages, m_session, m_clock, *m_log, m_events});

    const QString schemaPath = qEnvironmentVariable("TILLORA_SCHEMA");
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        m_failure = QStringLiteral("cannot read the creation script (TILLORA_SCHEMA=%1)").arg(schemaPath);
        return;
    }
    // The script creates and selects retaildb itself; each test program gets
    // a database of its own so they can run side by side.
    QString text = QString::fromUtf8(schema.readAll());
    // The word boundaries leave longer names that only contain retaildb unchanged;
    // retaildbstructure, for example, is not rewritten.
    text.replace(QRegularExpression(QStringLiteral("\\bretaildb\\b")), m_name);
    const QString copy = m_dir.filePath(QStringLiteral("retaildbstructure.sql"));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) {
        m_failure = QStringLiteral("cannot write %1").arg(copy);
        return;
    }
    out.close();

    // The runner reports through its own recording messages, so nothing from setup shows up in
    // m_messages, which the tests inspect.
    RecordingMessages setupMessages;
    SchemaRunner runner(&setupMessages, m_log.get());
    const auto result = runner.SetupDatabase(serverSettings(), copy, false);
    if (result.failed) {
        m_failure = QStringLiteral("creating the test database failed: ") + result.errors.join(QStringLiteral("; "));
        return;
    }
    QString error;
    if (!m_db->ConnectDatabase(serverSettings(), m_name, &error)) {
        m_failure = QStringLiteral("cannot connect to the test database: ") + error;
        return;
    }
    // schemaversion is left out of m_tables, so reset() never empties or renumbers it.
    for (const Row& r : m_db->query(QStringLiteral("select table_name as t from information_schema.tables "
                                                   "where table_schema = ? and table_name <> 'schemaversion'"),
                                    {m_name})) {
        m_tables << r.text(QStringLiteral("t"));
    }
    m_ok = true;
}

TestDatabase::~TestDatabase()
{
    // Only a fixture that finished setup drops its database. Errors are swallowed because an
    // exception escaping a destructor would end the program.
    if (m_ok) {
        try {
            m_db->ExecuteSql(QStringLiteral("drop database if exists ") + m_name);
        } catch (...) {
        }
    }
}

QString TestDatabase::logText() const
{
    QFile f(m_log->filePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TestDatabase::reset()
{
    if (!m_ok)
        return;
    // A transaction left open by a failed test is rolled back first, so the deletes below are not
    // made inside it.
    if (m_db->inTransaction())
        m_db->RollbackTransaction();
    // TRUNCATE recreates each table's file and is slow on a busy disk; empty
    // only the tables a test wrote to and restart their ids.
    QStringList counts;
    // One query counts every table at once, each count aliased by its table name, e.g. "(select
    // count(*) from sale) as sale". used therefore holds a single row that is read by table name.
    for (const QString& t : m_tables)
        counts << QStringLiteral("(select count(*) from %1) as %1").arg(t);
    const Rows used = m_db->query(QStringLiteral("select ") + counts.join(QStringLiteral(", ")));
    // A table whose auto_increment has moved past 1 has handed out ids even if its rows were
    // deleted since, so its counter is reset too.
    QSet<QString> idsMoved;
    for (const Row& r : m_db->query(QStringLiteral("select table_name as t from information_schema.tables "
                                                   "where table_schema = ? and auto_increment > 1"),
                                    {m_name}))
        idsMoved.insert(r.text(QStringLiteral("t")));
    for (const QString& t : m_tables) {
        const bool hasRows = used.first().integer(t) != 0;
        if (hasRows)
            m_db->ExecuteSql(QStringLiteral("delete from ") + t);
        // A table with no rows and an unmoved counter is left alone, so in the common case it
        // costs only its count.
        if (hasRows || idsMoved.contains(t))
            m_db->ExecuteSql(QStringLiteral("alter table %1 auto_increment = 1").arg(t));
    }
    // Each test starts with a fresh session marked connected, Tester signed in, no messages, and
    // the clock pinned to the same moment.
    m_session = Session();
    m_session.DbConnected = true;
    m_session.CurrentStaff = QStringLiteral("Tester");
    m_messages.clear();
    m_clock.set(QDateTime(QDate(2012, 5, 9), QTime(14, 7, 0)));
    // With the file gone, logText() then shows only what the current test wrote, and it returns an
    // empty string until something is logged.
    QFile::remove(m_log->filePath());
}

std::unique_ptr<Database> TestDatabase::openSecondConnection(Session& session)
{
    // The second Database shares this fixture's messages and log but uses the caller's Session. A
    // failed connect only prints a warning, and the unconnected object is still returned.
    auto db = std::make_unique<Database>(session, &m_messages, m_log.get());
    QString error;
    if (!db->ConnectDatabase(serverSettings(), m_name, &error))
        qWarning("second connection failed: %s", qPrintable(error));
    return db;
}

void TestDatabase::exec(const QString& sql, const QVariantList& params)
{
    try {
        m_db->ExecuteSql(sql, params);
    } catch (const DbError& e) {
        // qFail records the failure together with the statement text. The rethrow then stops the
        // calling test function, so it cannot go on against data that was never loaded.
        QTest::qFail(qPrintable(QStringLiteral("fixture statement failed: %1 (%2)").arg(e.text(), sql)), __FILE__,
                     __LINE__);
        throw;
    }
}

QVariant TestDatabase::value(const QString& sql, const QVariantList& params)
{
    return m_db->scalar(sql, params);
}
