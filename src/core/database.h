#pragma once

#include "core/rows.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

class ErrorLog;
class Messages;
struct Session;

/// A statement that failed. `operation` says what the program was doing,
/// `text` is the server's own message. `connectionLost()` marks a failure of
/// the connection rather than of the statement: `text` is then the message
/// for the cashier, and what the unit of work had sent was rolled back.
class DbError : public std::runtime_error {
public:
    DbError(const QString& operation, const QString& text, bool connectionLost = false);
    const QString& operation() const { return m_operation; }
    const QString& text() const { return m_text; }
    bool connectionLost() const { return m_connectionLost; }

private:
    QString m_operation;
    QString m_text;
    bool m_connectionLost = false;
};

/// Where the server is and who we are on it. `server` may carry host:port.
struct ConnectionSettings {
    QString server;
    QString user;
    QString password;
    QString driverVersion;
    /// The server's certificate (a PEM file) when the till reaches its server
    /// over TLS: the link is then encrypted and the server checked against
    /// it, and a server that offers no TLS is refused. Empty: no TLS.
    QString tlsCa = {};
};

/// The one shared connection to the shop's database. Every value goes in as a
/// bound parameter ("?"); no typed or scanned text is ever spliced into SQL.
///
/// A lost connection (the server restarted, a network blip, the server's idle
/// timeout) is reopened with the same settings. A statement that found the
/// connection gone before anything of it ran is sent again once, when it is
/// not part of a unit of work; inside a unit of work the server has rolled
/// the unit back, so every further statement of that unit fails until its
/// guard ends, and the next unit starts on the reopened connection.
class Database {
public:
    Database(Session& session, Messages* messages, const ErrorLog* log);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens the connection; false with the server's text in *error on failure.
    /// Marks Session::DbConnected.
    bool ConnectDatabase(const ConnectionSettings& settings, const QString& databaseName = QStringLiteral("retaildb"),
                         QString* error = nullptr);
    bool isOpen() const;
    void close();

    /// A SELECT whose failure is reported the house way: QueryFailed = 1, the
    /// error shown and logged, and no rows returned.
    Rows RunQuery(const QString& sql, const QVariantList& params = {});
    /// A SELECT that throws DbError on failure.
    Rows query(const QString& sql, const QVariantList& params = {});
    /// Any other statement; throws DbError on failure. Returns rows affected.
    int ExecuteSql(const QString& sql, const QVariantList& params = {});
    /// An INSERT; returns LAST_INSERT_ID() of this connection.
    qint64 insert(const QString& sql, const QVariantList& params = {});
    /// A single value from a SELECT (null when there is no row); throws.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    /// "start transaction", "commit", "rollback". A failure is shown and
    /// logged and reported as false.
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool inTransaction() const { return m_inTransaction; }
    /// A guard that joined the open unit of work ended without committing
    /// (its part failed): the whole unit can only be rolled back now.
    bool rollbackOnly() const { return m_rollbackOnly; }

    /// Statements sent to the server since the connection opened (benchmarks).
    qint64 statementCount() const { return m_statements; }

    /// Name of the underlying Qt connection (for the few places in core that
    /// need the driver itself).
    QString connectionName() const { return m_name; }

    Session& session() { return m_session; }
    Messages* messages() const { return m_messages; }
    const ErrorLog* errorLog() const { return m_log; }
    void setMessages(Messages* messages) { m_messages = messages; }

    /// Shows and logs a failure the house way.
    void report(const QString& text) const;
    /// Shows a failed action's message and logs the failure: `shown` for a
    /// failed statement; for a lost connection the clear message of the
    /// error, once for all the statements of one action.
    void reportFailure(const DbError& e, const QString& shown);
    /// A failed action the house way: QueryFailed = 1, then reportFailure.
    void reportQueryFailure(const DbError& e, const QString& shown);

    /// Times the connection was reopened after it was lost.
    int reconnectCount() const { return m_reconnects; }
    /// The server's id of this connection (what KILL takes).
    qint64 connectionId();

    /// Called with each statement's SQL just before it is sent (tests use it
    /// to break the connection at a chosen point).
    std::function<void(const QString& sql)> beforeStatement;
    /// Called with each statement and its values as it is sent (benchmarks
    /// use it to explain what a routine ran).
    std::function<void(const QString& sql, const QVariantList& params)> onStatement;

    /// The messages for a connection that was lost.
    static QString lostConnectionText();
    static QString unreachableText();
    /// Why a unit of work whose joined part failed was not committed.
    static QString rollbackOnlyText();

    struct Impl; // driver state, private to database.cpp

private:
    friend class Transaction;
    void beginOrThrow();
    void commitOrThrow();
    void rollbackQuietly();
    struct Sql; // one statement ready to run (database.cpp)
    template <typename Use>
    auto run(const QString& operation, const QString& sql, const QVariantList& params, Use use);
    bool reopen(QString* error);
    void lost(const QString& operation, const QString& driverText);

    std::unique_ptr<Impl> d;
    Session& m_session;
    Messages* m_messages;
    const ErrorLog* m_log;
    QString m_name;
    qint64 m_statements = 0;
    bool m_inTransaction = false;
    // What a lost connection is reopened with.
    ConnectionSettings m_settings;
    QString m_databaseName;
    bool m_canReopen = false;
    bool m_connectionLost = false; // the driver's connection is gone
    bool m_unitLost = false;       // the open unit of work went with it
    int m_reconnects = 0;
    QElapsedTimer m_lastReopenFailure;
    QElapsedTimer m_lostShown;
    bool m_rollbackOnly = false;
};

/// Scoped transaction: commits when asked, rolls back when it goes out of
/// scope otherwise (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Throws DbError when the commit fails (the work is then rolled back),
    /// also when a guard that joined this unit of work failed.
    void commit();

private:
    Database& m_db;
    bool m_done = false;
    // A guard opened inside another unit of work joins it: MySQL would
    // otherwise commit the outer work at the inner "start transaction".
    bool m_joined = false;
};
