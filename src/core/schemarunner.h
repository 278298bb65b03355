#pragma once

#include "core/database.h"

#include <QString>
#include <QStringList>

class ErrorLog;
class Messages;

/// Creates the shop's database from the creation script, statement by
/// statement: lines are joined with nothing between them, a line holding ";"
/// ends the statement (every ";", CR and LF removed), "End Of File" stops the
/// reading. A failing statement is shown and logged and the reading goes on.
class SchemaRunner {
public:
    struct Result {
        bool connected = false;
        bool failed = false;        // a statement failed, or the file could not be read
        int statementsRun = 0;
        QStringList errors;
    };

    SchemaRunner(Messages* messages, const ErrorLog* log);

    /// The "Setup Database" action: asks first, connects with the given
    /// settings (no database named), runs the script and reports the outcome.
    Result SetupDatabase(const ConnectionSettings& settings, const QString& scriptPath, bool ask = true);

    /// Splits a script as the runner reads it; `sawEndOfFile` tells whether the
    /// "End Of File" line was there.
    static QStringList statements(const QString& scriptText, bool* sawEndOfFile);

private:
    Messages* m_messages;
    const ErrorLog* m_log;
};
