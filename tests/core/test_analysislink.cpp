/*
 * Exercises AnalysisLink, which sends one-line commands to an analysis tool over a local TCP port
 * and, when nothing answers, starts the tool through a ProcessLauncher. RecordingLauncher records
 * each command line instead of running it and can be set to fail. ToolListener accepts connections
 * and keeps each one's bytes apart. The tests check the bytes sent, when the launcher is called
 * after a refused connection, the busy state and its signal, and that closing waits a fixed time.
 */
#include "core/analysislink.h"
#include "core/processlauncher.h"
#include "recordingmessages.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
/// Keeps the command lines it was asked to start.
class RecordingLauncher : public ProcessLauncher {
public:
    bool Launch(const QString& program, const QStringList& arguments, const QString& folder, QString* error) override
    {
        // Recorded as the folder, then the program, then the arguments, all joined by single
        // spaces.
        launches << (QStringList{folder, program} + arguments).join(QLatin1Char(' '));
        // The error text is filled in only when the caller passes a pointer for it.
        if (fail && error)
            *error = QStringLiteral("java could not be started: not found");
        return !fail;
    }
    QStringList launches;
    bool fail = false;
};

/// A stand-in for the analysis tool: one line per connection.
class ToolListener : public QObject {
public:
    ToolListener()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Each connection gets its own entry in received. The captured index i keeps later
            // reads going to that entry even after more connections arrive.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                received.append(QByteArray());
                const qsizetype i = received.size() - 1;
                connect(s, &QTcpSocket::readyRead, this, [this, s, i] { received[i] += s->readAll(); });
            }
        });
    }
    QTcpServer server;
    QList<QByteArray> received;
};

// A port nobody listens on.
quint16 closedPort()
{
    // Binding port 0 lets the system pick a free port. Closing it leaves a port where connections
    // are normally refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

/// The analysis-tool link against a local listener and against nothing.
class TestAnalysisLink : public QObject {
    Q_OBJECT

private slots:
    void startAppReachesRunningTool()
    {
        ToolListener tool;
        RecordingMessages messages;
        RecordingLauncher launcher;
        AnalysisLink link(messages, launcher, QStringLiteral("/app"), tool.server.serverPort());
        QSignalSpy busy(&link, &AnalysisLink::busyChanged);

        link.StartApp();
        QVERIFY(link.busy());
        QTRY_COMPARE(tool.received.size(), 1);
        QTRY_COMPARE(tool.received.first(), QByteArray("startapp\r\n"));
        QTRY_VERIFY(!link.busy());
        // Two signals: busy goes on when StartApp begins and off once the command has been sent.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
        // The guard is off: no second copy is started later.
        QTest::qWait(AnalysisLink::StartGuardMs + 500);
        QVERIFY(launcher.launches.isEmpty());
        QCOMPARE(tool.received.size(), 1);
        QVERIFY(messages.shown.isEmpty());
    }

    void startAppStartsToolWhenNothingListens()
    {
        RecordingMessages messages;
        RecordingLauncher launcher;
        AnalysisLink link(messages, launcher, QStringLiteral("/app"), closedPort());
        QElapsedTimer clock;
        clock.start();
        link.StartApp();
        QTest::qWait(1000);
        // A second in, nothing has been launched yet; the launch waits for the start guard,
        // checked below against StartGuardMs with 50 ms of slack.
        QVERIFY(launcher.launches.isEmpty());
        QVERIFY(link.busy());
        QTRY_COMPARE_WITH_TIMEOUT(launcher.launches.size(), 1, AnalysisLink::StartGuardMs + 2000);
        QVERIFY(clock.elapsed() >= AnalysisLink::StartGuardMs - 50);
        QCOMPARE(launcher.launches.first(), QStringLiteral("/app java -jar tallyscope.jar"));
        QVERIFY(!link.busy());
        QVERIFY(messages.shown.isEmpty()); // a refused connection is expected, not reported
    }

    void productHandOverAndFailedStart()
    {
        RecordingMessages messages;
        RecordingLauncher launcher;
        launcher.fail = true;
        ToolListener tool;
        {
            // This inner scope destroys the first link before the second one is made.
            AnalysisLink link(messages, launcher, QStringLiteral("/app"), tool.server.serverPort());
            link.AnalyseProduct(QStringLiteral("5012345"), QStringLiteral("Milk 1L"));
            QTRY_COMPARE(tool.received.size(), 1);
            // A product is sent as code@name followed by CR LF.
            QTRY_COMPARE(tool.received.first(), QByteArray("5012345@Milk 1L\r\n"));
        }
        AnalysisLink link(messages, launcher, QStringLiteral("/app"), closedPort());
        link.AnalyseProduct(QStringLiteral("5012345"), QStringLiteral("Milk 1L"));
        QTRY_COMPARE_WITH_TIMEOUT(launcher.launches.size(), 1, AnalysisLink::StartGuardMs + 2000);
        // With nothing listening, the code and name become extra launch arguments, and the
        // launcher's failure text is the one error shown.
        QCOMPARE(launcher.launches.first(), QStringLiteral("/app java -jar tallyscope.jar 5012345 Milk 1L"));
        QCOMPARE(messages.errors(), QStringList{QStringLiteral("java could not be started: not found")});
    }

    void closeAlwaysWaitsTheFullTime_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("tool running") << true;
        QTest::newRow("nothing listening") << false;
    }
    void closeAlwaysWaitsTheFullTime()
    {
        QFETCH(bool, listening);
        ToolListener tool;
        RecordingMessages messages;
        RecordingLauncher launcher;
        AnalysisLink link(messages, launcher, QStringLiteral("/app"),
                          listening ? tool.server.serverPort() : closedPort());
        QElapsedTimer clock;
        clock.start();
        link.CloseTallyscope();
        // Closing blocks for at least CloseWaitMs whether or not the tool is reached, with 50 ms
        // of slack for timer granularity.
        QVERIFY(clock.elapsed() >= AnalysisLink::CloseWaitMs - 50);
        if (listening) {
            QTRY_COMPARE(tool.received.size(), 1);
            QCOMPARE(tool.received.first(), QByteArray("closeapp\r\n"));
        }
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(launcher.launches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnalysisLink)
#include "test_analysislink.moc"
