#pragma once

#include <QCommandLineOption>
#include <QStringList>
#include <optional>

class ConsoleMessages;
class QCommandLineParser;

/// The commands that put several tills on one shop server:
///   --server-cert FILE           this till checks its server by FILE (TLS)
///   --add-till NAME              prints a one-time join code for till NAME
///   --join HOST:PORT --server-cert FILE
///                                makes this folder's till from a join code
///                                (TILLORA_JOIN_CODE, or a line on stdin)
/// scripts/run --join fetches the server's certificate and calls --join.
class TillCommands {
public:
    TillCommands();
    void addTo(QCommandLineParser& parser) const;
    /// The exit code when one of these commands was given; nothing otherwise.
    std::optional<int> run(const QCommandLineParser& parser, ConsoleMessages& messages) const;

    /// Minutes a join code lasts unless --join-minutes says otherwise.
    static constexpr int DefaultMinutes = 30;

private:
    QCommandLineOption m_addTill;
    QCommandLineOption m_join;
    QCommandLineOption m_serverCert;
    QCommandLineOption m_minutes;
};
