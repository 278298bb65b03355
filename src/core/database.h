#pragma once

#include "core/rows.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <stdexcept>

class ErrorLog;
class Messages;
struct Session;

/// A statement that failed. `operation` says what the program was doing,
/// `text` is the server's own message.
class DbError : public std::runtime_error {
public:
    DbError(const QString& operation, const QString& text);
    const QString& operation() const { return m_operation; }
    const QString& text() const { return m_text; }

private:
    QString m_operation;
    QString m_text;
};

/// Where the server is and who we are on it. `server` may carry host:port.
struct ConnectionSettings {
    QString server;
    QString user;
    QString password;
    QString driverVersion;
};

/// The one shared connection to the shop's database. Every value goes in as a
/// bound parameter ("?"); no typed or scanned text is ever spliced into SQL.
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

    struct Impl; // driver state, private to database.cpp

private:
    friend class Transaction;
    void beginOrThrow();
    void commitOrThrow();
    void rollbackQuietly();

    std::unique_ptr<Impl> d;
    Session& m_session;
    Messages* m_messages;
    const ErrorLog* m_log;
    QString m_name;
    qint64 m_statements = 0;
    bool m_inTransaction = false;
};

/// Scoped transaction: commits when asked, rolls back when it goes out of
/// scope otherwise (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    /// Throws DbError when the commit fails (the work is then rolled back).
    void commit();

private:
    Database& m_db;
    bool m_done = false;
    // A guard opened inside another unit of work joins it: MySQL would
    // otherwise commit the outer work at the inner "start transaction".
    bool m_joined = false;
};
