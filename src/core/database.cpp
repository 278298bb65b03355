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

// The client library falls back to plain text when a server offers no TLS,
// even with a certificate to check it by: the till asks the server and
// drops a link that is not encrypted before it sends anything on it.
bool linkEncrypted(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("show session status like 'Ssl_cipher'")) && q.next()
           && !q.value(1).toString().isEmpty();
}

QString notEncryptedText()
{
    return QStringLiteral("The database server did not encrypt the connection (TLS), which this till's settings "
                          "require; nothing was sent on it");
}

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (!e.driverText().isEmpty() && !t.contains(e.driverText()))
        t = e.driverText() + QStringLiteral(": ") + t;
    return t.trimmed();
}

// The client's and the server's codes for a connection that is gone: the
// server went away or restarted, the link broke, the connection was killed
// or timed out, the server is shutting down or cannot be reached.
bool isConnectionLost(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    switch (code) {
    case 2002: // cannot connect through the socket
    case 2003: // cannot connect to the server
    case 2006: // server has gone away
    case 2013: // lost connection during a query
    case 2055: // lost connection (system error)
    case 1053: // server shutdown in progress
    case 1927: // connection was killed
    case 4031: // disconnected for inactivity
        return true;
    default:
        return false;
    }
}

// Whether a statement that met a lost connection can be sent again as it
// is: a read, or any statement the server never received (it found the
// connection gone before sending). A write that may have run stays failed.
bool safeToRepeat(const QString& sql, const QSqlError& e)
{
    if (e.nativeErrorCode() == QLatin1String("2006"))
        return true;
    const QString head = sql.trimmed().left(8).toLower();
    return head.startsWith(QLatin1String("select")) || head.startsWith(QLatin1String("show"));
}
} // namespace

DbError::DbError(const QString& operation, const QString& text, bool connectionLost)
    : std::runtime_error(QString(operation + QStringLiteral(": ") + text).toStdString()), m_operation(operation),
      m_text(text), m_connectionLost(connectionLost)
{
}

QString Database::lostConnectionText()
{
    return QStringLiteral("The connection to the database server was lost, so the last action was not saved. "
                          "The sale is as it was: please do it again.");
}

QString Database::unreachableText()
{
    return QStringLiteral("The database server cannot be reached. Nothing was saved. Please check the server and "
                          "its network cable, then try again.");
}

struct Database::Impl {
    QSqlDatabase db;
    // The settings asked for TLS: every opening of the link checks it got it.
    bool tls = false;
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
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    if (!settings.tlsCa.isEmpty()) {
        // The driver splits its options at ';' and '='.
        if (settings.tlsCa.contains(QLatin1Char(';')) || settings.tlsCa.contains(QLatin1Char('='))) {
            if (error)
                *error = QStringLiteral("The server certificate's path may not hold ';' or '=': ") + settings.tlsCa;
            d->db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            return false;
        }
        options += QStringLiteral(";SSL_CA=") + settings.tlsCa;
    }
    d->db.setConnectOptions(options);
    if (!d->db.open()) {
        const QString text = errorText(d->db.lastError());
        if (error)
            *error = text.isEmpty() ? QStringLiteral("The database server could not be reached") : text;
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    d->tls = !settings.tlsCa.isEmpty();
    if (d->tls && !linkEncrypted(d->db)) {
        if (error)
            *error = notEncryptedText();
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    QSqlQuery q(d->db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    m_statements = 0;
    m_canReopen = true;
    m_connectionLost = false;
    m_unitLost = false;
    m_session.DbConnected = true;
    return true;
}

bool Database::reopen(QString* error)
{
    if (!m_canReopen) {
        *error = QStringLiteral("The database is not connected");
        return false;
    }
    // While the server stays away a burst of statements fails at once
    // instead of each waiting for its own attempt.
    if (m_lastReopenFailure.isValid() && m_lastReopenFailure.elapsed() < 1000) {
        *error = QStringLiteral("The database server cannot be reached");
        return false;
    }
    d->clearPrepared();
    d->db.close();
    const bool opened = d->db.open();
    if (opened && d->tls && !linkEncrypted(d->db)) {
        d->db.close();
        *error = notEncryptedText();
        m_lastReopenFailure.start();
        m_session.DbConnected = false;
        if (m_log)
            m_log->WriteErrorLog(QStringLiteral("Reconnecting to the database server failed: ") + *error);
        return false;
    }
    if (!opened) {
        *error = errorText(d->db.lastError());
        m_lastReopenFailure.start();
        m_session.DbConnected = false;
        if (m_log)
            m_log->WriteErrorLog(QStringLiteral("Reconnecting to the database server failed: ") + *error);
        return false;
    }
    QSqlQuery q(d->db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
    m_lastReopenFailure.invalidate();
    m_connectionLost = false;
    m_session.DbConnected = true;
    ++m_reconnects;
    if (m_log)
        m_log->WriteErrorLog(QStringLiteral("The connection to the database server was opened again"));
    return true;
}

void Database::lost(const QString& operation, const QString& driverText)
{
    d->clearPrepared();
    m_connectionLost = true;
    if (m_log)
        m_log->WriteErrorLog(QStringLiteral("%1: connection lost: %2").arg(operation, driverText));
    if (m_inTransaction)
        m_unitLost = true;
}

qint64 Database::connectionId()
{
    return scalar(QStringLiteral("select connection_id()")).toLongLong();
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
    m_canReopen = false;
    m_connectionLost = false;
    m_unitLost = false;
}

QString Database::rollbackOnlyText()
{
    return QStringLiteral("part of the work failed, so none of it was saved");
}

void Database::report(const QString& text) const
{
    if (m_log)
        m_log->WriteErrorLog(text);
    if (m_messages)
        m_messages->ShowError(text);
}

void Database::reportQueryFailure(const DbError& e, const QString& shown)
{
    m_session.QueryFailed = 1;
    reportFailure(e, shown);
}

void Database::reportFailure(const DbError& e, const QString& shown)
{
    if (m_log)
        m_log->WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
    if (!m_messages)
        return;
    if (!e.connectionLost()) {
        m_messages->ShowError(shown);
        return;
    }
    // While the server stays away the failures of one action after another
    // share one message (a reminder after a while); a connection that works
    // again in between makes the next loss worth its own message.
    if (m_lostShown.isValid() && m_lostShown.elapsed() < 10000)
        return;
    m_messages->ShowError(e.text());
    m_lostShown.start();
}

namespace {
QSqlQuery* prepare(QHash<QString, QSqlQuery*>& cache, QSqlDatabase& db, const QString& sql, QSqlError* error)
{
    auto it = cache.find(sql);
    if (it != cache.end())
        return *it;
    auto* q = new QSqlQuery(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        *error = q->lastError();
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
                               QSqlQuery& plain, QSqlError* error)
{
    ++counter;
    if (!d->db.isOpen()) {
        *error = QSqlError(QStringLiteral("The database is not connected"), QString(), QSqlError::ConnectionError);
        return nullptr;
    }
    if (params.isEmpty()) {
        plain = QSqlQuery(d->db);
        plain.setForwardOnly(true);
        if (!plain.exec(sql)) {
            *error = plain.lastError();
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
        *error = q->lastError();
        // A statement the server dropped (lost connection) must be prepared again.
        delete d->prepared.take(sql);
        return nullptr;
    }
    return q;
}

template <typename Use>
auto Database::run(const QString& operation, const QString& sql, const QVariantList& params, Use use)
{
    for (int attempt = 0;; ++attempt) {
        if (m_unitLost)
            throw DbError(operation, lostConnectionText(), true);
        if (m_connectionLost) {
            // Nothing of this statement was sent yet.
            QString why;
            if (!reopen(&why))
                throw DbError(operation, unreachableText(), true);
        }
        if (beforeStatement)
            beforeStatement(sql);
        if (onStatement)
            onStatement(sql, params);
        QSqlQuery plain;
        QSqlError error;
        QSqlQuery* q = runStatement(d.get(), m_statements, sql, params, plain, &error);
        if (q) {
            m_lostShown.invalidate();
            auto out = use(*q);
            q->finish();
            return out;
        }
        if (!m_canReopen || !isConnectionLost(error))
            throw DbError(operation, errorText(error));
        plain = QSqlQuery();
        lost(operation, errorText(error));
        if (m_unitLost)
            throw DbError(operation, lostConnectionText(), true);
        if (attempt > 0 || !safeToRepeat(sql, error)) {
            // Reopened now, so the next action finds the connection working.
            QString why;
            reopen(&why);
            throw DbError(operation, lostConnectionText(), true);
        }
    }
}

Rows Database::query(const QString& sql, const QVariantList& params)
{
    return run(QStringLiteral("Query"), sql, params, [](QSqlQuery& q) { return collect(q); });
}

Rows Database::RunQuery(const QString& sql, const QVariantList& params)
{
    try {
        return query(sql, params);
    } catch (const DbError& e) {
        reportQueryFailure(e, e.text());
        return {};
    }
}

int Database::ExecuteSql(const QString& sql, const QVariantList& params)
{
    return run(QStringLiteral("Statement"), sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    // The driver hands back LAST_INSERT_ID() of this very connection.
    return run(QStringLiteral("Insert"), sql, params, [](QSqlQuery& q) { return q.lastInsertId().toLongLong(); });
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
    try {
        beginOrThrow();
        return true;
    } catch (const DbError& e) {
        reportFailure(e, e.text());
        return false;
    }
}

bool Database::CommitTransaction()
{
    try {
        commitOrThrow();
        return true;
    } catch (const DbError& e) {
        reportFailure(e, e.text());
        return false;
    }
}

bool Database::RollbackTransaction()
{
    ++m_statements;
    m_inTransaction = false;
    m_rollbackOnly = false;
    if (m_unitLost || m_connectionLost) {
        // The server rolled the unit back when the connection went.
        m_unitLost = false;
        return true;
    }
    if (!d->db.rollback()) {
        report(errorText(d->db.lastError()));
        return false;
    }
    return true;
}

void Database::beginOrThrow()
{
    const QString operation = QStringLiteral("Start transaction");
    for (int attempt = 0;; ++attempt) {
        ++m_statements;
        m_unitLost = false;
        if (m_connectionLost) {
            QString why;
            if (!reopen(&why))
                throw DbError(operation, unreachableText(), true);
        }
        if (!d->db.isOpen())
            throw DbError(operation, QStringLiteral("The database is not connected"));
        if (beforeStatement)
            beforeStatement(QStringLiteral("start transaction"));
        if (d->db.transaction()) {
            m_lostShown.invalidate();
            m_inTransaction = true;
            m_rollbackOnly = false;
            return;
        }
        const QSqlError error = d->db.lastError();
        if (!m_canReopen || !isConnectionLost(error))
            throw DbError(operation, errorText(error));
        // Nothing of the unit was sent yet: open again and start it once more.
        lost(operation, errorText(error));
        if (attempt > 0) {
            QString why;
            reopen(&why);
            throw DbError(operation, lostConnectionText(), true);
        }
    }
}

void Database::commitOrThrow()
{
    ++m_statements;
    m_inTransaction = false;
    if (m_unitLost) {
        m_unitLost = false;
        m_rollbackOnly = false;
        throw DbError(QStringLiteral("Commit"), lostConnectionText(), true);
    }
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        d->db.rollback();
        throw DbError(QStringLiteral("Commit"), rollbackOnlyText());
    }
    if (beforeStatement)
        beforeStatement(QStringLiteral("commit"));
    if (!d->db.commit()) {
        const QSqlError error = d->db.lastError();
        if (m_canReopen && isConnectionLost(error)) {
            lost(QStringLiteral("Commit"), errorText(error));
            QString why;
            reopen(&why);
            throw DbError(QStringLiteral("Commit"), lostConnectionText(), true);
        }
        d->db.rollback();
        throw DbError(QStringLiteral("Commit"), errorText(error));
    }
}

void Database::rollbackQuietly()
{
    ++m_statements;
    m_inTransaction = false;
    m_rollbackOnly = false;
    if (m_unitLost || m_connectionLost) {
        m_unitLost = false;
        return;
    }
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
    if (m_done)
        return;
    if (!m_joined)
        m_db.rollbackQuietly();
    else if (m_db.m_inTransaction)
        // Our part failed: the outer commit must not write the rest of it.
        m_db.m_rollbackOnly = true;
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_joined)
        m_db.commitOrThrow();
}
