#include "core/database.h"

#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (!e.driverText().isEmpty() && !t.contains(e.driverText()))
        t = e.driverText() + QStringLiteral(": ") + t;
    return t.trimmed();
}
} // namespace

DbError::DbError(const QString& operation, const QString& text)
    : std::runtime_error(QString(operation + QStringLiteral(": ") + text).toStdString()), m_operation(operation), m_text(text)
{
}

struct Database::Impl {
    QSqlDatabase db;
    // Prepared statements are kept per SQL text; the same few statements run
    // over and over at the till.
    QHash<QString, QSqlQuery*> prepared;

    ~Impl() { clearPrepared(); }
    void clearPrepared()
    {
        qDeleteAll(prepared);
        prepared.clear();
    }
};

Database::Database(Session& session, Messages* messages, const ErrorLog* log)
    : d(std::make_unique<Impl>()), m_session(session), m_messages(messages), m_log(log)
{
    m_name = QStringLiteral("tillora-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
}

Database::~Database()
{
    close();
}

bool Database::ConnectDatabase(const ConnectionSettings& settings, const QString& databaseName, QString* error)
{
    m_session.DbConnected = false;
    close();
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    QString host = settings.server.trimmed();
    int port = 3306;
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int p = host.mid(colon + 1).toInt(&ok);
        if (ok) {
            port = p;
            host = host.left(colon);
        }
    }
    d->db.setHostName(host);
    d->db.setPort(port);
    d->db.setUserName(settings.user);
    d->db.setPassword(settings.password);
    if (!databaseName.isEmpty())
        d->db.setDatabaseName(databaseName);
    d->db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
    if (!d->db.open()) {
        const QString text = errorText(d->db.lastError());
        if (error)
            *error = text.isEmpty() ? QStringLiteral("The database server could not be reached") : text;
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    QSqlQuery q(d->db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    m_statements = 0;
    m_session.DbConnected = true;
    return true;
}

bool Database::isOpen() const
{
    return d->db.isValid() && d->db.isOpen();
}

void Database::close()
{
    d->clearPrepared();
    if (d->db.isValid()) {
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_inTransaction = false;
}

void Database::report(const QString& text) const
{
    if (m_log)
        m_log->WriteErrorLog(text);
    if (m_messages)
        m_messages->ShowError(text);
}

namespace {
QSqlQuery* prepare(QHash<QString, QSqlQuery*>& cache, QSqlDatabase& db, const QString& sql, QString* error)
{
    auto it = cache.find(sql);
    if (it != cache.end())
        return *it;
    auto* q = new QSqlQuery(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        *error = errorText(q->lastError());
        delete q;
        return nullptr;
    }
    if (cache.size() > 256) {
        qDeleteAll(cache);
        cache.clear();
    }
    cache.insert(sql, q);
    return q;
}

Rows collect(QSqlQuery& q)
{
    Rows rows;
    const QSqlRecord rec = q.record();
    auto index = QSharedPointer<QHash<QString, int>>::create();
    for (int i = 0; i < rec.count(); ++i)
        index->insert(rec.fieldName(i).toLower(), i);
    QSharedPointer<const QHash<QString, int>> shared = index;
    while (q.next()) {
        QVariantList values;
        values.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            values.append(q.value(i));
        rows.append(Row(shared, std::move(values)));
    }
    return rows;
}
} // namespace

// Runs one statement; on success the query is left positioned before its
// first row. Parameterless statements go as plain text (any statement works
// that way, DDL included); the rest are prepared once and reused.
static QSqlQuery* runStatement(Database::Impl* d, qint64& counter, const QString& sql, const QVariantList& params,
                               QSqlQuery& plain, QString* error)
{
    ++counter;
    if (!d->db.isOpen()) {
        *error = QStringLiteral("The database is not connected");
        return nullptr;
    }
    if (params.isEmpty()) {
        plain = QSqlQuery(d->db);
        plain.setForwardOnly(true);
        if (!plain.exec(sql)) {
            *error = errorText(plain.lastError());
            return nullptr;
        }
        return &plain;
    }
    QSqlQuery* q = prepare(d->prepared, d->db, sql, error);
    if (!q)
        return nullptr;
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, params.at(i));
    if (!q->exec()) {
        *error = errorText(q->lastError());
        // A statement the server dropped (lost connection) must be prepared again.
        delete d->prepared.take(sql);
        return nullptr;
    }
    return q;
}

Rows Database::query(const QString& sql, const QVariantList& params)
{
    QSqlQuery plain;
    QString error;
    QSqlQuery* q = runStatement(d.get(), m_statements, sql, params, plain, &error);
    if (!q)
        throw DbError(QStringLiteral("Query"), error);
    Rows rows = collect(*q);
    q->finish();
    return rows;
}

Rows Database::RunQuery(const QString& sql, const QVariantList& params)
{
    try {
        return query(sql, params);
    } catch (const DbError& e) {
        m_session.QueryFailed = 1;
        report(e.text());
        return {};
    }
}

int Database::ExecuteSql(const QString& sql, const QVariantList& params)
{
    QSqlQuery plain;
    QString error;
    QSqlQuery* q = runStatement(d.get(), m_statements, sql, params, plain, &error);
    if (!q)
        throw DbError(QStringLiteral("Statement"), error);
    const int affected = q->numRowsAffected();
    q->finish();
    return affected;
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    QSqlQuery plain;
    QString error;
    QSqlQuery* q = runStatement(d.get(), m_statements, sql, params, plain, &error);
    if (!q)
        throw DbError(QStringLiteral("Insert"), error);
    // The driver hands back LAST_INSERT_ID() of this very connection.
    const qint64 id = q->lastInsertId().toLongLong();
    q->finish();
    return id;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    const Rows rows = query(sql, params);
    if (rows.isEmpty() || rows.first().size() == 0)
        return {};
    return rows.first().at(0);
}

bool Database::BeginTransaction()
{
    ++m_statements;
    if (!d->db.isOpen() || !d->db.transaction()) {
        report(d->db.isOpen() ? errorText(d->db.lastError()) : QStringLiteral("The database is not connected"));
        return false;
    }
    m_inTransaction = true;
    return true;
}

bool Database::CommitTransaction()
{
    ++m_statements;
    m_inTransaction = false;
    if (!d->db.commit()) {
        report(errorText(d->db.lastError()));
        return false;
    }
    return true;
}

bool Database::RollbackTransaction()
{
    ++m_statements;
    m_inTransaction = false;
    if (!d->db.rollback()) {
        report(errorText(d->db.lastError()));
        return false;
    }
    return true;
}

void Database::beginOrThrow()
{
    ++m_statements;
    if (!d->db.isOpen())
        throw DbError(QStringLiteral("Start transaction"), QStringLiteral("The database is not connected"));
    if (!d->db.transaction())
        throw DbError(QStringLiteral("Start transaction"), errorText(d->db.lastError()));
    m_inTransaction = true;
}

void Database::commitOrThrow()
{
    ++m_statements;
    m_inTransaction = false;
    if (!d->db.commit()) {
        const QString text = errorText(d->db.lastError());
        d->db.rollback();
        throw DbError(QStringLiteral("Commit"), text);
    }
}

void Database::rollbackQuietly()
{
    ++m_statements;
    m_inTransaction = false;
    if (!d->db.rollback() && m_log)
        m_log->WriteErrorLog(QStringLiteral("Rollback: ") + errorText(d->db.lastError()));
}

Transaction::Transaction(Database& db) : m_db(db)
{
    if (m_db.inTransaction())
        m_joined = true;
    else
        m_db.beginOrThrow();
}

Transaction::~Transaction()
{
    if (!m_done && !m_joined)
        m_db.rollbackQuietly();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_joined)
        m_db.commitOrThrow();
}
