/*
 * Starts the card simulator program as a separate process and talks to it over TCP. Each run row
 * adds command-line arguments, sends one raw request through exchange, and parses the reply with
 * CardProtocol. It then reads the transcript file the process wrote before exiting. The
 * --exit-after 1 flag lets the test wait for a normal exit after its single exchange. badArguments
 * checks that rejected options end the process with exit code 2.
 */
#include "card/cardprotocol.h"

#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

/// The built tillora-card-sim as a person starts it: on a free port, with a
/// transcript, answering requests and refusing a malformed one.
class TestCardSimProgram : public QObject {
    Q_OBJECT

    static QByteArray exchange(quint16 port, const QByteArray& request)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForConnected(5000))
            return "no connection";
        socket.write(request);
        QByteArray reply;
        // Keeps reading until CardProtocol reports a whole reply or no data arrives within 5 s; a
        // partial or empty reply is returned as it stands and left for parse to reject.
        while (!CardProtocol::ReplyComplete(reply) && socket.waitForReadyRead(5000))
            reply += socket.readAll();
        return reply;
    }

private slots:
    void run_data()
    {
        // Columns are the extra arguments, the raw request bytes, the expected fields 3 and 39 of
        // the reply, and a text the transcript must contain; in the transcript a request appears
        // after an arrow, with its CR LF line ends shown as |.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("field39");
        QTest::addColumn<QString>("transcript");
        QTest::newRow("default approves")
            << QStringList{"--default", "approve,delay=10"} << QByteArray("1=1\r\n2=0\r\n3=12.5\r\n99=0") << "1" << ""
            << "<- 1=1|2=0|3=12.5|99=0";
        QTest::newRow("scripted decline, cash back")
            << QStringList{"--next", "decline:5"} << QByteArray("1=9\r\n2=0\r\n3=10\r\n4=5\r\n99=0") << "5" << "5"
            << "<- 1=9|2=0|3=10|4=5|99=0";
        // Line ends are LF only, so the simulator refuses the request, answering 25 in field 3 and
        // writing the reason into the transcript.
        QTest::newRow("malformed request")
            << QStringList{"--next", "approve"} << QByteArray("1=1\n2=0\n3=12.50\n99=0") << "25" << ""
            << "(bad request: the request does not end with CR LF and \"99=0\")";
        QTest::newRow("report") << QStringList{"--next", "approve"} << QByteArray("1=3\r\n2=36\r\n3=0\r\n99=0") << "1" << ""
                                << "<- 1=3|2=36|3=0|99=0";
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, request);
        QFETCH(QString, result);
        QFETCH(QString, field39);
        QFETCH(QString, transcript);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sim.txt"));
        QProcess sim;
        // Port 0 makes the program choose its own port and print it on the first line of standard
        // output.
        sim.start(QStringLiteral(TILLORA_CARD_SIM),
                  QStringList{"--port", "0", "--transcript", file, "--exit-after", "1"} + args);
        QVERIFY(sim.waitForStarted());
        QVERIFY(sim.waitForReadyRead(10000));
        const QString line = QString::fromUtf8(sim.readLine()).trimmed();
        QVERIFY2(line.startsWith(QLatin1String("listening on 127.0.0.1 port ")), qPrintable(line));
        const quint16 port = quint16(line.section(QLatin1Char(' '), -1).toUInt());
        QVERIFY(port > 0);

        CardProtocol::CardReply reply;
        QString error;
        QVERIFY(CardProtocol::CardReply::parse(exchange(port, request), &reply, &error));
        // Field 1 of the reply must echo the request's field 1. For "1=1\r\n..." the first newline
        // is at index 4, so mid(2, 2) is "1\r" and trimming leaves "1". For the LF-only request,
        // mid(2, 1) gives "1".
        QCOMPARE(reply.field(1), QString::fromLatin1(request.mid(2, request.indexOf('\n') - 2)).trimmed());
        QCOMPARE(reply.field(3), result);
        QCOMPARE(reply.field(39), field39);
        // A 2=36 request asks for a report, and its reply carries XML in field 48.
        if (request.contains("2=36"))
            QVERIFY(reply.field(48).startsWith(QLatin1String("<CardReport><ReportDate>")));

        QVERIFY(sim.waitForFinished(10000)); // --exit-after 1
        QCOMPARE(sim.exitCode(), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(transcript), qPrintable(text));
        // The full card-number digit run must never reach the transcript.
        QVERIFY2(!text.contains(QLatin1String("4761739001010010")), qPrintable(text));
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown script") << QStringList{"--next", "approve-ish"};
        QTest::newRow("unknown option") << QStringList{"--default", "approve,fast"};
        // 70000 is above 65535, the largest TCP port.
        QTest::newRow("port out of range") << QStringList{"--port", "70000"};
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QProcess sim;
        sim.start(QStringLiteral(TILLORA_CARD_SIM), args);
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCardSimProgram)
#include "test_cardsimprogram.moc"
