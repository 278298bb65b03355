/*
 * Runs a database creation script over a temporary connection. SetupDatabase can ask for
 * confirmation first, then connects through a Database built on its own Session, reads the script
 * file, splits it with statements and executes each statement in turn. Every failure is recorded
 * in the Result while the remaining statements still run. Either the Messages or the ErrorLog
 * pointer may be null, and showing or logging is then skipped. A missing end marker counts as a
 * failure, reported after all the statements found before it have run.
 */
#include "core/schemarunner.h"

#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"

#include <QFile>
#include <QTextStream>

SchemaRunner::SchemaRunner(Messages* messages, const ErrorLog* log) : m_messages(messages), m_log(log) {}

QStringList SchemaRunner::statements(const QString& scriptText, bool* sawEndOfFile)
{
    QStringList out;
    QString pending;
    *sawEndOfFile = false;
    QString text = scriptText;
    // readLine strips the line terminator, so joined lines meet with nothing between them: "CREATE
    // TABLE t" then "(a INT);" give "CREATE TABLE t(a INT)".
    QTextStream in(&text, QIODevice::ReadOnly);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The marker must match the whole line; everything after it is ignored, and a statement
        // still pending without ';' is dropped.
        if (line == QLatin1String("End Of File")) {
            *sawEndOfFile = true;
            break;
        }
        pending += line;
        if (line.contains(QLatin1Char(';'))) {
            // Every ';' in the gathered text is removed, not only the last one; a ';' alone on a
            // line with nothing pending yields no statement.
            pending.remove(QLatin1Char(';'));
            pending.remove(QLatin1Char('\n'));
            pending.remove(QLatin1Char('\r'));
            if (!pending.isEmpty())
                out.append(pending);
            pending.clear();
        }
    }
    return out;
}

SchemaRunner::Result SchemaRunner::SetupDatabase(const ConnectionSettings& settings, const QString& scriptPath,
                                                 bool ask)
{
    Result result;
    auto show = [this](const QString& t) {
        if (m_messages)
            m_messages->ShowError(t);
    };
    auto log = [this](const QString& t) {
        if (m_log)
            m_log->WriteErrorLog(t);
    };
    // Declining returns an untouched Result (connected and failed both false); without Messages no
    // question is asked.
    if (ask && m_messages &&
        m_messages->AskConfirm(QStringLiteral("If the database is already exists, all previous data will be lost. "
                                              "Would you like to continue ?")) != Messages::Yes)
        return result;

    Session tempSession; // the temporary connection keeps its own flags
    Database temp(tempSession, nullptr, nullptr);
    QString error;
    // A connection failure returns before the script is opened, with connected false and the
    // connection error as the only entry.
    if (!temp.ConnectDatabase(settings, QString(), &error)) {
        log(error);
        show(QStringLiteral("MySQL database not connected. Please enter valid MySQL server settings"));
        show(QStringLiteral("There is a problem occured in database connection"));
        result.failed = true;
        result.errors << error;
        return result;
    }
    result.connected = true;

    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString t = QStringLiteral("The database script %1 could not be opened: %2").arg(scriptPath, file.errorString());
        log(t);
        show(t);
        result.failed = true;
        result.errors << t;
    } else {
        bool sawEnd = false;
        const QStringList stmts = statements(QString::fromUtf8(file.readAll()), &sawEnd);
        file.close();
        for (const QString& s : stmts) {
            try {
                temp.ExecuteSql(s);
                ++result.statementsRun;
            } catch (const DbError& e) {
                result.failed = true;
                result.errors << e.text();
                log(e.text());
                show(e.text());
            }
        }
        if (!sawEnd) {
            // The script ran out before its last line: reading past the end is an error.
            const QString t = QStringLiteral("Input past end of file: the database script has no \"End Of File\" line");
            result.failed = true;
            result.errors << t;
            log(t);
            show(t);
        }
    }
    if (m_messages) {
        if (result.failed)
            m_messages->ShowError(QStringLiteral("There is a problem occured in database creation"));
        else
            m_messages->ShowInfo(QStringLiteral("Database created sucessfully"));
    }
    return result;
}
