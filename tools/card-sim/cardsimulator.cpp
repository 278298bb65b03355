/*
 * Acts as a card terminal on a local TCP port for tests. Each accepted connection takes the next
 * queued Script, or defaultScript, and buffers bytes until a request ending in 99=0 arrives. The
 * request is kept as an Exchange with any format error, then answered as the script says. Approved
 * payments add to per-scheme batch totals, which report requests of type 36 or 37 read back; a 37
 * also clears the batch and advances the batch number. Requests and replies can be appended to a
 * transcript file with card numbers masked.
 */
#include "cardsimulator.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A request never grows past this; anything longer is not one.
constexpr qsizetype MaxRequest = 64 * 1024;

// Matches 0, 12, 12.5 and 12.05 but not 012, -1, 12.50 or 12.0. The fraction has one or two
// digits, and its last digit is not zero.
QString amountPattern()
{
    // Plain number text: no sign, no leading zeros, no trailing zeros.
    return QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]?[1-9])?$");
}

bool requestComplete(const QByteArray& buffer)
{
    // The bare "99=0" covers a request with nothing before it. A bare LF is also accepted here, so
    // a malformed request still ends the wait and checkRequest then judges it.
    return buffer == "99=0" || buffer.endsWith("\r\n99=0") || buffer.endsWith("\n99=0");
}

qint64 pence(const QString& amount)
{
    // Goes through a double, so "12.35" gives qRound64(1235.0) = 1235; an empty or unreadable
    // amount gives 0.
    return qRound64(amount.toDouble() * 100);
}

// Fills fields from every readable line first, so the reply can echo field 1 even for a bad
// request. It then returns the first rule broken, or an empty string when there is none.
QString checkRequest(const QByteArray& bytes, QMap<int, QString>* fields)
{
    // What can be read of it, for the answer, before it is judged.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        bool ok = false;
        const int number = eq > 0 ? line.left(eq).toInt(&ok) : -1;
        // Only field numbers 0 to 100 are kept. A repeated number overwrites the earlier one, so
        // the later line wins.
        if (ok && number >= 0 && number <= 100)
            fields->insert(number, QString::fromLatin1(line.mid(eq + 1)));
    }
    if (!bytes.endsWith("\r\n99=0"))
        return QStringLiteral("the request does not end with CR LF and \"99=0\"");
    const QList<QByteArray> lines = bytes.split('\n');
    QList<int> order;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        const bool last = i == lines.size() - 1;
        if (!last) {
            if (!line.endsWith('\r'))
                return QStringLiteral("line %1 is not ended by CR LF").arg(i + 1);
            line.chop(1);
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return QStringLiteral("line %1 has no field number").arg(i + 1);
        bool ok = false;
        const int number = line.left(eq).toInt(&ok);
        // The text must be the number's own decimal form, so "01=5" is refused as having no field
        // number.
        if (!ok || QByteArray::number(number) != line.left(eq))
            return QStringLiteral("line %1 has no field number").arg(i + 1);
        order << number;
    }
    const QString type = fields->value(2);
    const bool payment = type == QLatin1String("0");
    // A payment (type 0) must be fields 1, 2, 3, an optional 4, then 99. A report must be 1, 2, 3,
    // 99, so a field 4 on a report fails the order check.
    QList<int> expected{1, 2, 3};
    if (payment && fields->contains(4))
        expected << 4;
    expected << 99;
    if (order != expected)
        return QStringLiteral("fields out of order or missing");
    if (!QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(fields->value(1)).hasMatch())
        return QStringLiteral("field 1 is not a transaction number");
    if (!payment && type != QLatin1String("36") && type != QLatin1String("37"))
        return QStringLiteral("field 2 is not a known transaction type");
    const QRegularExpression amount(amountPattern());
    if (!amount.match(fields->value(3)).hasMatch())
        return QStringLiteral("field 3 is not an amount");
    if (payment && fields->value(3) == QLatin1String("0"))
        return QStringLiteral("a payment of nothing");
    if (!payment && fields->value(3) != QLatin1String("0"))
        return QStringLiteral("a report with an amount");
    if (fields->contains(4) && (!amount.match(fields->value(4)).hasMatch() || fields->value(4) == QLatin1String("0")))
        return QStringLiteral("field 4 is not a cash back amount");
    if (fields->value(99) != QLatin1String("0"))
        return QStringLiteral("the last line is not \"99=0\"");
    return QString();
}
} // namespace

// The first part is action[:result]; "approve:2" gives Approve with result 2. Each later
// comma-separated part is an option. *out is written only when every part is understood.
bool CardTerminalSimulator::Script::parse(const QString& spec, Script* out, QString* error)
{
    Script s;
    const QStringList parts = spec.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        *error = QStringLiteral("empty script");
        return false;
    }
    const QString head = parts.first().section(QLatin1Char(':'), 0, 0);
    const QString code = parts.first().section(QLatin1Char(':'), 1);
    static const QMap<QString, Action> actions{{QStringLiteral("approve"), Action::Approve},
                                               {QStringLiteral("decline"), Action::Decline},
                                               {QStringLiteral("hang"), Action::Hang},
                                               {QStringLiteral("drop"), Action::Drop},
                                               {QStringLiteral("garbage"), Action::Garbage},
                                               {QStringLiteral("badxml"), Action::BadXml}};
    if (!actions.contains(head)) {
        *error = QStringLiteral("unknown action \"%1\"").arg(head);
        return false;
    }
    s.action = actions.value(head);
    s.result = code;
    for (const QString& option : parts.mid(1)) {
        const QString key = option.section(QLatin1Char('='), 0, 0);
        const QString value = option.section(QLatin1Char('='), 1);
        bool ok = true;
        if (key == QLatin1String("delay"))
            s.delayMs = value.toInt(&ok);
        else if (key == QLatin1String("pieces"))
            s.pieces = true;
        else if (key == QLatin1String("lf"))
            s.lfOnly = true;
        else if (key == QLatin1String("no99"))
            s.no99 = true;
        else if (key == QLatin1String("pan"))
            s.pan = value;
        else if (key == QLatin1String("cvm"))
            s.verification = value;
        else if (key == QLatin1String("scheme"))
            s.scheme = value;
        else if (key == QLatin1String("cashback") && (value == QLatin1String("yes") || value == QLatin1String("no")))
            s.cashbackField = value == QLatin1String("yes") ? CashbackField::Always : CashbackField::Never;
        else
            ok = false;
        // delay must be a non-negative integer. cashback accepts only yes or no, and any other
        // value is reported as an unknown option.
        if (!ok || s.delayMs < 0) {
            *error = QStringLiteral("unknown option \"%1\"").arg(option);
            return false;
        }
    }
    *out = s;
    return true;
}

CardTerminalSimulator::CardTerminalSimulator(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CardTerminalSimulator::onNewConnection);
}

// Cutting the sockets' connections to this object keeps their readyRead and disconnected lambdas
// from running against a simulator that is already partly destroyed while m_server tears the
// sockets down.
CardTerminalSimulator::~CardTerminalSimulator()
{
    // The connections go with the server, after this object's own members.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

bool CardTerminalSimulator::listen(quint16 port, QString* error)
{
    // Only the loopback address is bound. Port 0 lets the system pick a port, which port() then
    // reports.
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

quint16 CardTerminalSimulator::port() const
{
    return m_server.serverPort();
}

void CardTerminalSimulator::close()
{
    m_server.close();
}

bool CardTerminalSimulator::setTranscript(const QString& path, QString* error)
{
    // The file is parented to this object, which frees it. A failed open deletes it at once and
    // leaves any earlier transcript in place.
    auto* file = new QFile(path, this);
    if (!file->open(QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = file->errorString();
        delete file;
        return false;
    }
    m_transcript = file;
    return true;
}

QString CardTerminalSimulator::maskPan(const QString& pan)
{
    QString out = pan;
    int kept = 0;
    // Walks from the end, keeping the last four digits and starring the rest. Separators stay, so
    // "4111 1111 1111 1111" becomes "**** **** **** 1111".
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (!out[i].isDigit())
            continue;
        if (kept < 4)
            ++kept;
        else
            out[i] = QLatin1Char('*');
    }
    return out;
}

void CardTerminalSimulator::note(const QString& line)
{
    if (!m_transcript)
        return;
    // Each line is stamped with the local time in ISO form and flushed at once, so the file can be
    // read while the simulator is running.
    m_transcript->write(QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + line.toUtf8() + '\n');
    m_transcript->flush();
}

void CardTerminalSimulator::sendToOpenConnections(const QByteArray& bytes)
{
    // The sockets are found as children of m_server, which is how QTcpServer parents the
    // connections it accepts. Only those still connected are written to.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(bytes);
}

void CardTerminalSimulator::onNewConnection()
{
    // The loop drains every pending connection in one signal. Each connection takes its script
    // now, in arrival order, and keeps its partial request in the socket's buffer property.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_pending.insert(socket, m_scripts.isEmpty() ? defaultScript : m_scripts.dequeue());
        socket->setProperty("buffer", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A connection that closes before its request is taken drops its unused script along with
        // the socket.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void CardTerminalSimulator::onReadyRead(QTcpSocket* socket)
{
    // A socket missing from m_pending has already had its one request taken. Later bytes are read
    // and thrown away so they do not pile up.
    if (!m_pending.contains(socket)) {
        socket->readAll(); // one request per connection
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // A request is judged as soon as it is complete or reaches MaxRequest bytes, whichever comes
    // first. Until then the bytes wait in the property.
    if (!requestComplete(buffer) && buffer.size() < MaxRequest) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const Script script = m_pending.take(socket);
    Exchange exchange;
    exchange.request = buffer;
    exchange.formatError = buffer.size() >= MaxRequest ? QStringLiteral("the request is too long")
                                                       : checkRequest(buffer, &exchange.fields);
    m_exchanges.append(exchange);
    // The transcript shows each CR LF as | and keeps at most 200 characters of the request.
    QString shown = QString::fromLatin1(buffer);
    shown.replace(QLatin1String("\r\n"), QLatin1String("|"));
    note(QStringLiteral("<- ") + shown.left(200) +
         (exchange.formatError.isEmpty() ? QString() : QStringLiteral("  (bad request: %1)").arg(exchange.formatError)));
    // The signal carries the index of the exchange just appended.
    emit requestReceived(int(m_exchanges.size() - 1));

    if (script.delayMs > 0) {
        // The QPointer lets a delayed answer skip a socket that was deleted during the wait.
        // Script and exchange are copied into the lambda because the locals are gone by the time
        // it runs.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(script.delayMs, this, [this, guard, script, exchange] {
            if (guard)
                answer(guard, script, exchange);
        });
    } else {
        answer(socket, script, exchange);
    }
}

void CardTerminalSimulator::answer(QTcpSocket* socket, const Script& script, const Exchange& exchange)
{
    // Hang and Drop send nothing, and Garbage sends fixed bytes and then closes. Every other
    // action, including BadXml, builds its reply with replyFor.
    switch (script.action) {
    case Script::Action::Hang:
        note(QStringLiteral("-- no answer, line held open"));
        return;
    case Script::Action::Drop:
        note(QStringLiteral("-- dropped unanswered"));
        socket->disconnectFromHost();
        return;
    case Script::Action::Garbage: {
        note(QStringLiteral("-> garbage"));
        Script raw = script;
        raw.no99 = true; // the close ends it
        send(socket, QByteArray("\x16\x03\x01\x02\x00 ~~~ not a reply ~~~\r\n\xff\xfe", 29), raw);
        return;
    }
    default:
        break;
    }
    const QByteArray reply = replyFor(script, exchange);
    // The transcript never holds a whole card number.
    QStringList shown = QString::fromUtf8(reply).split(QLatin1Char('\n'));
    for (QString& line : shown) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Field 5 carries the card number from the script, so only that line is masked.
        if (line.startsWith(QLatin1String("5=")))
            line = QStringLiteral("5=") + maskPan(line.mid(2));
    }
    note(QStringLiteral("-> ") + shown.join(QLatin1Char('|')));
    send(socket, reply, script);
}

QByteArray CardTerminalSimulator::replyFor(const Script& script, const Exchange& exchange)
{
    const QMap<int, QString>& request = exchange.fields;
    const QDateTime now = QDateTime::currentDateTime();
    // reportDate, when set, fixes the date a report gives; otherwise today's date is used. Payment
    // replies and the time of day always use the current clock.
    const QDate day = reportDate.isValid() ? reportDate : now.date();
    QList<QPair<int, QString>> fields;
    fields << qMakePair(1, request.value(1));
    const QString type = request.value(2);
    // A malformed request gets only field 1 echoed and field 3 set to 25, whatever the script
    // says.
    if (!exchange.formatError.isEmpty()) {
        fields << qMakePair(3, QStringLiteral("25"));
    } else if (type == QLatin1String("36") || type == QLatin1String("37")) {
        const bool close = type == QLatin1String("37");
        int count = 0;
        qint64 total = 0;
        // A report's count and total sum every scheme in the batch.
        for (const SchemeTotals& t : std::as_const(m_batch)) {
            count += t.saleCount;
            total += t.salePence;
        }
        fields << qMakePair(3, QStringLiteral("1")) << qMakePair(8, day.toString(QStringLiteral("ddMMyyyy")))
               << qMakePair(9, now.time().toString(QStringLiteral("HHmmss"))) << qMakePair(16, QString::number(count))
               << qMakePair(17, QStringLiteral("0")) << qMakePair(18, QString::number(total))
               << qMakePair(19, QStringLiteral("0")) << qMakePair(25, QString::number(m_batchNumber));
        // BadXml cuts field 48 off after the opening tags; every other action sends the whole
        // report.
        const QByteArray xml = script.action == Script::Action::BadXml ? QByteArray("<CardReport><ReportDate>")
                                                                         : reportXml(close);
        fields << qMakePair(48, QString::fromUtf8(xml));
        // Only a close (37) empties the batch and moves the batch number on, and it does so after
        // the reply has used them. A 36 leaves both unchanged, so two 36s in a row report the same
        // totals.
        if (close) {
            m_batch.clear();
            ++m_batchNumber;
        }
    } else {
        const bool decline = script.action == Script::Action::Decline;
        // A result set in the script wins; otherwise Decline gives 4 and every other action gives
        // 1. Results 1, 2 and 3 count as approved, so "decline:2" is still approved and added to
        // the batch.
        const QString result = !script.result.isEmpty() ? script.result : decline ? QStringLiteral("4") : QStringLiteral("1");
        const bool approved = result == QLatin1String("1") || result == QLatin1String("2") || result == QLatin1String("3");
        // Auto sends field 39 only when the request had a field 4. Always sends it even without
        // one, as 0.
        const bool cashback = script.cashbackField == Script::CashbackField::Always
            || (script.cashbackField == Script::CashbackField::Auto && request.contains(4));
        // m_sequence rises on every payment reply, approved or not. An approved reply at sequence
        // 7 carries A100007 in field 4 and 000007 in field 21.
        ++m_sequence;
        fields << qMakePair(3, result) << qMakePair(4, approved ? QStringLiteral("A%1").arg(100000 + m_sequence) : QString())
               << qMakePair(5, script.pan) << qMakePair(8, now.date().toString(QStringLiteral("ddMMyyyy")))
               << qMakePair(9, now.time().toString(QStringLiteral("HHmmss")))
               << qMakePair(12, QStringLiteral("21234567")) << qMakePair(13, QStringLiteral("22345678"))
               << qMakePair(14, script.verification) << qMakePair(21, QString::number(m_sequence).rightJustified(6, QLatin1Char('0')))
               << qMakePair(22, QStringLiteral("Card Terminal Simulator"))
               << qMakePair(23, QStringLiteral("TILLORA TEST SHOP")) << qMakePair(29, QStringLiteral("A0000000031010"))
               << qMakePair(34, QStringLiteral("Please debit my account as shown")) << qMakePair(37, QStringLiteral("1228"));
        if (cashback)
            fields << qMakePair(39, request.value(4, QStringLiteral("0")));
        fields << qMakePair(60, script.scheme);
        if (approved) {
            SchemeTotals& t = m_batch[script.scheme];
            ++t.saleCount;
            // The batch adds the amount and the cash back in pence, e.g. 12.35 with 5 cash back
            // adds 1235 + 500 = 1735.
            t.salePence += pence(request.value(3)) + pence(request.value(4));
        }
    }
    // lfOnly ends each line with LF alone. no99 leaves out the closing 99=0, and send() then
    // closes the connection to mark the end of the reply.
    const QByteArray eol = script.lfOnly ? QByteArray("\n") : QByteArray("\r\n");
    QByteArray out;
    for (const auto& [number, value] : std::as_const(fields))
        out += QByteArray::number(number) + '=' + value.toUtf8() + eol;
    if (!script.no99)
        out += "99=0";
    return out;
}

QByteArray CardTerminalSimulator::reportXml(bool close)
{
    Q_UNUSED(close)
    const QDate day = reportDate.isValid() ? reportDate : QDate::currentDate();
    // One line: the reply is read line by line.
    QString xml = QStringLiteral("<CardReport><ReportDate>%1</ReportDate>").arg(day.toString(QStringLiteral("ddMMyyyy")));
    // One Report element is written per scheme in the batch, with the scheme name HTML-escaped and
    // the credit fields always 0.
    for (auto it = m_batch.cbegin(); it != m_batch.cend(); ++it)
        xml += QStringLiteral("<Report><CardScheme>%1</CardScheme><CreditCount>0</CreditCount><DebitCount>%2</DebitCount>"
                              "<CreditTotals>0</CreditTotals><DebitTotals>%3</DebitTotals></Report>")
                   .arg(it.key().toHtmlEscaped())
                   .arg(it->saleCount)
                   .arg(it->salePence);
    xml += QStringLiteral("</CardReport>");
    return xml.toUtf8();
}

void CardTerminalSimulator::send(QTcpSocket* socket, const QByteArray& reply, const Script& script)
{
    // A whole reply goes out in one write. With no99 the connection is closed afterwards;
    // disconnectFromHost sends pending data before it closes.
    if (!script.pieces) {
        socket->write(reply);
        if (script.no99)
            socket->disconnectFromHost();
        return;
    }
    // Small pieces, one of them ending between a CR and its LF.
    QList<QByteArray> chunks;
    // The first piece ends right after the first CR, so its LF arrives in the next piece, and the
    // rest is cut into 11-byte pieces. For "1=7\r\n3=1\r\n…" the pieces are "1=7\r", then 11-byte
    // runs starting with "\n3=1\r\n".
    const qsizetype cr = reply.indexOf('\r');
    qsizetype at = 0;
    if (cr >= 0) {
        chunks << reply.left(cr + 1);
        at = cr + 1;
    }
    while (at < reply.size()) {
        chunks << reply.mid(at, 11);
        at += 11;
    }
    QPointer<QTcpSocket> guard(socket);
    int delay = 0;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const bool last = i == chunks.size() - 1;
        // Pieces go out 5 ms apart, in order. Each timer holds a guard so that a socket closed in
        // the meantime is skipped. Only the last piece closes the connection, and only when no99
        // is set.
        QTimer::singleShot(delay, this, [guard, chunk = chunks[i], last, close = script.no99] {
            if (!guard)
                return;
            guard->write(chunk);
            guard->flush();
            if (last && close)
                guard->disconnectFromHost();
        });
        delay += 5;
    }
}
