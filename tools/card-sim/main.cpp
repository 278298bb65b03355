// tillora-card-sim: a card terminal stand-in for demonstrations and tests.

#include "cardsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

// Reads the command line into a CardTerminalSimulator's default script, queued scripts, transcript
// and port, then runs the event loop. Bad arguments exit with 2, and transcript or listen failures
// exit with 1. With --exit-after, the program quits a while after the counted request.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tillora-card-sim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Answers card payment and X/Z report requests on a local port as a card terminal would.\n"
        "Scripts (--next, in order, one per connection; then --default for every later one):\n"
        "  approve[:CODE] | decline[:CODE] | hang | drop | garbage | badxml\n"
        "  followed by options: ,delay=MS ,pieces ,lf ,no99 ,pan=DIGITS ,cvm=CODE ,scheme=CODE ,cashback=yes|no"));
    p.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port, printed)."),
                            QStringLiteral("port"), QStringLiteral("8050"));
    QCommandLineOption transcript(QStringLiteral("transcript"), QStringLiteral("Append every exchange to this file."),
                                  QStringLiteral("file"));
    QCommandLineOption next(QStringLiteral("next"), QStringLiteral("Script for the next connection (repeatable)."),
                            QStringLiteral("script"));
    QCommandLineOption fallback(QStringLiteral("default"), QStringLiteral("Script once the --next ones are used up."),
                                QStringLiteral("script"), QStringLiteral("approve,delay=1000"));
    QCommandLineOption once(QStringLiteral("exit-after"), QStringLiteral("Stop after this many requests."),
                            QStringLiteral("count"));
    p.addOptions({port, transcript, next, fallback, once});
    p.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    CardTerminalSimulator sim;
    QString error;
    // --default always has a value ("approve,delay=1000" unless given), so this parse always runs,
    // and a bad spec stops the program before it listens.
    if (!CardTerminalSimulator::Script::parse(p.value(fallback), &sim.defaultScript, &error)) {
        err << "tillora-card-sim: --default: " << error << Qt::endl;
        return 2;
    }
    // The exit timer waits out the slowest scripted answer: a default of 1000 ms and one --next
    // with delay=3000 give 3000.
    int longestDelay = sim.defaultScript.delayMs;
    for (const QString& spec : p.values(next)) {
        CardTerminalSimulator::Script s;
        if (!CardTerminalSimulator::Script::parse(spec, &s, &error)) {
            err << "tillora-card-sim: --next: " << error << Qt::endl;
            return 2;
        }
        longestDelay = std::max(longestDelay, s.delayMs);
        sim.enqueue(s);
    }
    bool ok = false;
    const uint portNumber = p.value(port).toUInt(&ok);
    // toUInt rejects negative or non-numeric text. A value such as 70000 parses but is refused
    // here rather than wrapped by the quint16 cast below.
    if (!ok || portNumber > 65535) {
        err << "tillora-card-sim: --port takes a number 0-65535" << Qt::endl;
        return 2;
    }
    // The transcript is opened before listening, so a bad path exits without ever taking the port.
    if (p.isSet(transcript) && !sim.setTranscript(p.value(transcript), &error)) {
        err << "tillora-card-sim: " << p.value(transcript) << ": " << error << Qt::endl;
        return 1;
    }
    if (!sim.listen(quint16(portNumber), &error)) {
        err << "tillora-card-sim: cannot listen on port " << portNumber << ": " << error << Qt::endl;
        return 1;
    }
    // This prints sim.port() rather than portNumber, so --port 0 shows the port actually chosen.
    out << "listening on 127.0.0.1 port " << sim.port() << Qt::endl;
    if (p.isSet(once)) {
        // toInt gives 0 for a non-number, and with a count of 0 the first request already meets
        // index + 1 >= count.
        const int count = p.value(once).toInt();
        // With count 3, the request with index 2 arms the timer, and any later request arms
        // another one.
        QObject::connect(&sim, &CardTerminalSimulator::requestReceived, &app, [count, longestDelay](int index) {
            // Leave time for the answer to go out.
            if (index + 1 >= count)
                QTimer::singleShot(longestDelay + 1000, qApp, &QCoreApplication::quit);
        });
    }
    return app.exec();
}
