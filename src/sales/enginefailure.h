#pragma once

#include <QString>

class DbError;
struct TillContext;

/// How the engines report a failing statement: the server's text shown and
/// logged, QueryFailed set, then the action's "Code n" summary.
class EngineFailure {
public:
    static void report(TillContext& till, const DbError& error, int code);
    static QString codeText(int code);
};
