#pragma once

#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "recordingmessages.h"

#include <QTemporaryDir>
#include <memory>

/// A private database on the test server, created from the real creation
/// script for one test program, with a recording Messages, a fixed clock and
/// an error log in a temporary folder. reset() empties every table between
/// test functions so each starts from a fresh database.
class TestDatabase {
public:
    /// `name` must be unique per test program (it names the database).
    explicit TestDatabase(const QString& name);
    ~TestDatabase();

    /// The test server's connection settings (TILLORA_TEST_DB_* environment).
    static ConnectionSettings serverSettings();

    bool ok() const { return m_ok; }
    const QString& failure() const { return m_failure; }

    Database& db() { return *m_db; }
    RecordingMessages& messages() { return m_messages; }
    FixedClock& clock() { return m_clock; }
    Session& session() { return m_session; }
    ErrorLog& log() { return *m_log; }
    TillContext& till() { return *m_till; }
    TillEvents& events() { return m_events; }
    const QString& databaseName() const { return m_name; }
    QString logText() const;

    /// Empties every table, restarts their ids, clears the session's sale
    /// state, the recorded messages and the error log.
    void reset();

    /// A second connection to the same database (a second till).
    std::unique_ptr<Database> openSecondConnection(Session& session);

    /// Shorthand for tests: runs a statement and fails loudly if it fails.
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

private:
    bool m_ok = false;
    QString m_failure;
    QString m_name;
    QTemporaryDir m_dir;
    RecordingMessages m_messages;
    FixedClock m_clock;
    Session m_session;
    TillEvents m_events;
    std::unique_ptr<ErrorLog> m_log;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TillContext> m_till;
    QStringList m_tables;
};

/// Skips a test function cleanly when the fixture could not be created
/// (the reason is printed); a real fault still fails.
#define REQUIRE_DB(fixture) QVERIFY2((fixture).ok(), qPrintable((fixture).failure()))
