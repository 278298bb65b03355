#pragma once

#include "core/database.h"

#include <QString>

class DbError;
struct TillContext;

/// How the engines report a failing statement: the server's text shown and
/// logged, QueryFailed set, then the action's "Code n" summary.
class EngineFailure {
public:
    static void report(TillContext& till, const DbError& error, int code);
    static QString codeText(int code);

    /// An engine's answer after `error`: the failure reported, then the rows
    /// the database still holds (`reload`; none when even they cannot be
    /// read), marked not ok.
    template <typename Result, typename Reload>
    static Result failedResult(TillContext& till, const DbError& error, int code, Reload&& reload)
    {
        report(till, error, code);
        Result failed;
        try {
            failed = reload();
        } catch (const DbError&) {
            failed = Result();
        }
        failed.ok = false;
        return failed;
    }
};
