#pragma once

class Clock;
class Database;
class ErrorLog;
class Messages;
struct Session;
class TillEvents;

/// What every subsystem is handed at start: the shared connection, the
/// dialogs, the session, the clock, the error log and the events that
/// subsystems send each other.
struct TillContext {
    Database& db;
    Messages& messages;
    Session& session;
    const Clock& clock;
    const ErrorLog& log;
    TillEvents& events;
};
