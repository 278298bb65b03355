/*
 * Runs one request and reply with the card terminal, each over a fresh TCP connection. A request
 * goes through start, which takes a transaction number from the database, records the exchange in
 * the member fields and connects. onConnected sends the request and starts the reply timer. The
 * exchange ends on a complete reply, a close by the terminal, a socket error or a timeout.
 * endExchange copies and clears the state before any handler runs, so busy() is already false when
 * outcomes, messages and exchangeFinished go out. Payment replies go to the outcomes object and
 * the receipt printer; report replies become a CardReport kept for the Print key.
 */
#include "card/cardterminal.h"

#include "card/cardprintouts.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <QTcpSocket>

using CardProtocol::CardReply;

CardTerminal::CardTerminal(TillContext& till, CardPrintouts* printouts, QObject* parent)
    : QObject(parent), m_till(till), m_printouts(printouts)
{
    m_connectTimer.setSingleShot(true);
    m_connectTimer.setInterval(10 * 1000);
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setInterval(180 * 1000);
    // Both timeouts go through giveUp, which does nothing once the exchange has ended.
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        giveUp(QStringLiteral("no connection to the card terminal within %1 seconds").arg(m_connectTimer.interval() / 1000.0));
    });
    connect(&m_replyTimer, &QTimer::timeout, this, [this] {
        giveUp(QStringLiteral("no answer from the card terminal within %1 seconds").arg(m_replyTimer.interval() / 1000.0));
    });
}

CardTerminal::~CardTerminal()
{
    // Detaching first keeps the signals that abort raises from reaching this object's handlers
    // while it is being destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QString CardTerminal::busyMessage()
{
    return QStringLiteral("Already a Credit/Debit card transaction is in process");
}

void CardTerminal::setTimeouts(int connectMs, int replyMs)
{
    m_connectTimer.setInterval(connectMs);
    m_replyTimer.setInterval(replyMs);
}

qint64 CardTerminal::NextTransactionNumber(TillContext& till)
{
    // One statement: the row is made at 1 or raised by one, and this
    // connection's LAST_INSERT_ID() holds the result either way.
    till.db.ExecuteSql(QStringLiteral("insert into sysdatatext(property,value) values('yespaytransactionid', LAST_INSERT_ID(1)) "
                                      "on duplicate key update value = LAST_INSERT_ID(value + 1)"));
    // LAST_INSERT_ID() is kept per connection, so this read returns the number set by the
    // statement above on this connection, not one set by another till.
    return till.db.scalar(QStringLiteral("select LAST_INSERT_ID()")).toLongLong();
}

void CardTerminal::RequestCardPayment(double amount)
{
    start(Kind::Payment, amount, 0);
}

void CardTerminal::RequestCardCashbackPayment(double amount, double cashback)
{
    start(Kind::CashbackPayment, amount, cashback);
}

void CardTerminal::RequestCardXReport()
{
    start(Kind::XReport, 0, 0);
}

void CardTerminal::RequestCardZReport()
{
    start(Kind::ZReport, 0, 0);
}

void CardTerminal::start(Kind kind, double amount, double cashback)
{
    const bool payment = kind == Kind::Payment || kind == Kind::CashbackPayment;
    if (busy()) {
        // This request is refused; the one under way goes on.
        if (payment && m_outcomes)
            m_outcomes->CardPaymentUnanswered();
        m_till.messages.ShowError(busyMessage());
        return;
    }
    // The number is taken before any member changes: if the database fails, the terminal stays
    // idle and the next request may start.
    qint64 number = 0;
    try {
        number = NextTransactionNumber(m_till);
    } catch (const DbError& e) {
        m_till.log.WriteErrorLog(QStringLiteral("Card terminal: transaction number: ") + e.text());
        if (payment && m_outcomes)
            m_outcomes->CardPaymentUnanswered();
        m_till.messages.ShowError(
            QStringLiteral("Yespay connection error : the transaction number could not be read, so nothing was sent to "
                           "the card terminal. Please try again."));
        return;
    }
    // Both payment kinds go to the terminal as a Payment; the cash back travels as its own amount
    // in the request.
    const CardProtocol::TransactionType type = kind == Kind::XReport ? CardProtocol::XReport
        : kind == Kind::ZReport                                       ? CardProtocol::ZReport
                                                                      : CardProtocol::Payment;
    m_kind = kind;
    m_amount = amount;
    // A plain payment always carries 0 cash back, whatever was passed.
    m_cashback = kind == Kind::CashbackPayment ? cashback : 0;
    m_sent = false;
    m_replyText.clear();
    // The request is kept until the connection is made; onConnected writes it.
    m_request = CardProtocol::BuildRequest(number, type, amount, m_cashback);
    ConnectCardTerminal();
}

void CardTerminal::ConnectCardTerminal()
{
    // A fresh connection per request: nothing the terminal sends on an
    // earlier one can reach this exchange.
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    // Each handler checks that this socket is still the current one. Once endExchange clears
    // m_socket, or a new request replaces it, late signals from this socket are dropped.
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket == m_socket)
            onConnected();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_socket)
            onReadyRead();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == m_socket)
            onDisconnected();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // A close by the terminal is handled as the end of its reply.
        if (socket == m_socket && error != QAbstractSocket::RemoteHostClosedError)
            giveUp(socket->errorString());
    });
    bool ok = false;
    // The port setting is trimmed before parsing: " 8020 " gives 8020, while "abc" or "70000"
    // falls back to port 0.
    const uint port = m_till.session.YespayPort.trimmed().toUInt(&ok);
    m_connectTimer.start();
    socket->connectToHost(m_till.session.YespayHost.trimmed(), quint16(ok && port <= 65535 ? port : 0));
}

void CardTerminal::onConnected()
{
    m_connectTimer.stop();
    m_socket->write(m_request);
    // Set only after the write, so unanswered can tell the cashier whether the card may have been
    // charged.
    m_sent = true;
    m_replyTimer.start();
}

void CardTerminal::onReadyRead()
{
    m_replyText += m_socket->readAll();
    // The size is checked before completeness, so an oversized reply is refused even if it is
    // complete.
    if (m_replyText.size() > CardProtocol::MaxReplySize) {
        giveUp(QStringLiteral("the card terminal's reply is far too long"));
        return;
    }
    if (!CardProtocol::ReplyComplete(m_replyText))
        return;
    // Copied first, because endExchange clears m_replyText.
    const QByteArray text = m_replyText;
    const Exchange exchange = endExchange();
    HandleCardTerminalReply(exchange, text);
}

void CardTerminal::onDisconnected()
{
    // The terminal closed the line: what came so far is its reply.
    m_replyText += m_socket->readAll();
    // A close with nothing received is a failure. Any bytes that did arrive are parsed as the
    // whole reply, and the parse decides whether they are usable.
    if (m_replyText.isEmpty()) {
        giveUp(QStringLiteral("the card terminal closed the connection without answering"));
        return;
    }
    const QByteArray text = m_replyText;
    const Exchange exchange = endExchange();
    HandleCardTerminalReply(exchange, text);
}

CardTerminal::Exchange CardTerminal::endExchange()
{
    // The snapshot is returned so that handlers can act on the exchange after the members are
    // reset.
    const Exchange done{m_kind, m_amount, m_cashback, m_sent};
    m_connectTimer.stop();
    m_replyTimer.stop();
    if (QTcpSocket* socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        // deleteLater, since this may run inside one of this socket's own signals.
        socket->deleteLater();
    }
    m_kind = Kind::None;
    m_amount = m_cashback = 0;
    m_sent = false;
    m_request.clear();
    m_replyText.clear();
    return done;
}

void CardTerminal::giveUp(const QString& reason)
{
    // A timer or socket error that arrives after the exchange has ended is ignored here.
    if (!busy())
        return;
    const Exchange exchange = endExchange();
    unanswered(exchange, QStringLiteral("Yespay connection error : ") + reason);
}

void CardTerminal::unanswered(const Exchange& exchange, const QString& text)
{
    const bool payment = exchange.kind == Kind::Payment || exchange.kind == Kind::CashbackPayment;
    QString shown = text;
    // For example, a connect timeout sends nothing, so the cashier reads that nothing was charged;
    // a reply timeout comes after the request was written, so the cashier is told to check the
    // terminal.
    if (payment)
        shown += exchange.sent ? QStringLiteral(". The request had reached the card terminal, so the card may have been "
                                                "charged: check the terminal before trying again.")
                               : QStringLiteral(". The request was not sent; nothing has been charged.");
    m_till.log.WriteErrorLog(QStringLiteral("Card terminal: ") + text);
    // The sale is free again before the message waits for the cashier.
    if (payment && m_outcomes)
        m_outcomes->CardPaymentUnanswered();
    m_till.messages.ShowError(shown);
    // This is emitted last, after the outcome and the message, so a waiting loop sees the whole
    // result before it quits.
    emit exchangeFinished();
}

void CardTerminal::HandleCardTerminalReply(const Exchange& exchange, const QByteArray& CardReplyText)
{
    CardReply reply;
    QString error;
    if (!CardReply::parse(CardReplyText, &reply, &error)) {
        // The reply is cleared on a failed parse as on success, so nothing of a half-read reply
        // stays in it.
        reply.clear();
        if (exchange.kind == Kind::XReport || exchange.kind == Kind::ZReport)
            unanswered(exchange, QStringLiteral("Card report error : ") + error);
        else
            unanswered(exchange, QStringLiteral("Yespay connection error : ") + error);
        return;
    }
    // The reply is taken as an answer to what was asked, whatever it holds.
    switch (exchange.kind) {
    case Kind::Payment:
        CompleteCardPayment(exchange, reply);
        break;
    case Kind::CashbackPayment:
        CompleteCardCashbackPayment(exchange, reply);
        break;
    case Kind::XReport:
    case Kind::ZReport:
        ShowCardReport(exchange, reply);
        break;
    // Not reached in practice: the socket handlers only run while m_socket is set, and that holds
    // only while an exchange is under way.
    case Kind::None:
        break;
    }
    reply.clear();
    emit exchangeFinished();
}

void CardTerminal::CompleteCardPayment(const Exchange& exchange, CardReply& reply)
{
    // The result field decides between approval, which passes on the amounts and the terminal's
    // codes, and refusal, which is shown with its result text.
    const QString result = reply.field(3);
    if (CardProtocol::IsApproved(result)) {
        CardPaymentOutcomes::Approval approval;
        approval.amount = exchange.amount;
        approval.cashback = exchange.cashback;
        approval.authorisationCode = reply.field(4);
        approval.eftSequence = reply.field(21);
        if (m_outcomes)
            m_outcomes->CardPaymentApproved(approval);
    } else {
        if (m_outcomes)
            m_outcomes->CardPaymentRefused();
        m_till.messages.ShowError(QStringLiteral("Credit/Debit card payment failed : ") + CardProtocol::CardResultText(result));
    }
    // A receipt is printed for a refusal as well as for an approval.
    if (m_printouts)
        m_printouts->PrintCardReceipt(reply, exchange.amount, exchange.cashback);
    // The card number is forgotten once printed.
    reply.clear();
}

void CardTerminal::CompleteCardCashbackPayment(const Exchange& exchange, CardReply& reply)
{
    // The sale adds the cash back with the approval and keeps it pending on
    // a refusal; the receipts show the three amounts.
    CompleteCardPayment(exchange, reply);
}

void CardTerminal::ShowCardReport(const Exchange& exchange, const CardReply& reply)
{
    const bool z = exchange.kind == Kind::ZReport;
    // An empty report field means the terminal answered without a report; the cashier sees the
    // reply's result text instead.
    if (reply.field(48).isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Card report error : the card terminal sent no report (%1)")
                                      .arg(CardProtocol::CardResultText(reply.field(3))));
        return;
    }
    CardReport report;
    QString error;
    if (!CardReport::FromReply(reply, z, &report, &error)) {
        m_till.log.WriteErrorLog(QStringLiteral("Card report error : ") + error);
        m_till.messages.ShowError(QStringLiteral("Card report error : ") + error);
        return;
    }
    // Kept only when the report was read, so a failed report leaves the previous one for the Print
    // key.
    m_report = report;
    emit cardReportShown(m_report);
    // A Z report closes the terminal's batch: it is printed at once.
    if (z)
        PrintCardReport();
}

bool CardTerminal::PrintCardReport()
{
    // An empty title means no report has been shown yet.
    if (m_report.title.isEmpty() || !m_printouts)
        return false;
    return m_printouts->PrintCardReport(m_report);
}
