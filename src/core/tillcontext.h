#pragma once

class Clock;
class Database;
class ErrorLog;
class Messages;
struct Session;

/// What every subsystem is handed at start: the shared connection, the
/// dialogs, the session, the clock and the error log.
struct TillContext {
    Database& db;
    Messages& messages;
    Session& session;
    const Clock& clock;
    const ErrorLog& log;
};
