#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QTcpServer>

class QFile;
class QTcpSocket;

/// A stand-in for the card terminal software: it listens on a local port,
/// reads one request per connection (numbered "n=v" lines joined by CR LF,
/// ending with "99=0"), checks its format and answers as scripted. Payments
/// are kept in a batch per card scheme, which an X report shows and a Z
/// report shows and closes. Tests run it in-process; tillora-card-sim runs it
/// for a demonstration.
class CardTerminalSimulator : public QObject {
    Q_OBJECT

public:
    /// What the simulator does with one connection's request.
    struct Script {
        enum class Action {
            Approve,  // answer with `result` (default "1")
            Decline,  // answer with `result` (default "4")
            Hang,     // read the request, never answer, keep the line open
            Drop,     // read the request and close without a word
            Garbage,  // answer with bytes that are no reply at all
            BadXml,   // a report whose XML does not parse
        };
        Action action = Action::Approve;
        QString result;               // empty: the action's default
        QString verification = QStringLiteral("2");
        QString scheme = QStringLiteral("004");
        /// Field 39: "auto" sets it when the request asked for cash back.
        enum class CashbackField { Auto, Always, Never } cashbackField = CashbackField::Auto;
        QString pan = QStringLiteral("4761739001010010");
        int delayMs = 0;     // before the answer
        bool pieces = false; // the answer in small pieces, split mid-line and mid-CR LF
        bool lfOnly = false; // lines ended by LF alone
        bool no99 = false;   // no closing "99=0": the close ends the reply
        /// Parses "approve", "decline:5", "hang", "drop", "garbage", "badxml",
        /// with ",delay=MS", ",pieces", ",lf", ",no99", ",pan=DIGITS",
        /// ",cvm=CODE", ",scheme=CODE", ",cashback=yes|no" after it. False on
        /// a spec it does not know.
        static bool parse(const QString& spec, Script* out, QString* error);
    };

    /// One request as received and what became of it.
    struct Exchange {
        QByteArray request;
        QString formatError; // empty when the request was well formed
        QMap<int, QString> fields;
    };

    explicit CardTerminalSimulator(QObject* parent = nullptr);
    ~CardTerminalSimulator() override;

    /// Listens on 127.0.0.1 (port 0: any free port). False with the reason.
    bool listen(quint16 port, QString* error = nullptr);
    quint16 port() const;
    void close();

    /// Scripts for the next connections, in order; once they run out every
    /// connection gets `defaultScript`.
    void enqueue(const Script& script) { m_scripts.enqueue(script); }
    Script defaultScript;
    /// The report date field 8 and the XML carry (default: today).
    QDate reportDate;

    /// Appends each exchange to this file (card numbers masked).
    bool setTranscript(const QString& path, QString* error = nullptr);

    const QList<Exchange>& exchanges() const { return m_exchanges; }
    int connectionsSeen() const { return m_connections; }

    /// Sends text on every connection still open (a late answer, for tests).
    void sendToOpenConnections(const QByteArray& bytes);

    /// Every card number but its last four digits as "*".
    static QString maskPan(const QString& pan);

signals:
    void requestReceived(int index);

private:
    struct SchemeTotals {
        int saleCount = 0;
        qint64 salePence = 0;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Script& script, const Exchange& exchange);
    QByteArray replyFor(const Script& script, const Exchange& exchange);
    QByteArray reportXml(bool close);
    void send(QTcpSocket* socket, const QByteArray& reply, const Script& script);
    void note(const QString& line);

    QTcpServer m_server;
    QQueue<Script> m_scripts;
    QHash<QTcpSocket*, Script> m_pending;
    QList<Exchange> m_exchanges;
    QMap<QString, SchemeTotals> m_batch; // by scheme code
    int m_batchNumber = 1;
    int m_sequence = 0;
    int m_connections = 0;
    QFile* m_transcript = nullptr;
};
