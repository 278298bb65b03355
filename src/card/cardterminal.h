#pragma once

#include "card/cardprotocol.h"
#include "card/cardreport.h"
#include "sales/cardpaymentrequests.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CardPrintouts;
class QTcpSocket;
struct TillContext;

/// The link to the card terminal software: one request per TCP connection to
/// YespayHost:YespayPort, one reply read back, then the connection closed.
/// Payments come from the sale (CardPaymentRequests) and are answered to it
/// with exactly one outcome; X and Z reports come from the reports screen and
/// are handed back through cardReportShown. Only one exchange runs at a
/// time. Connecting and the reply each have a time limit, after which the
/// exchange is given up; whatever comes later on that connection is ignored.
class CardTerminal : public QObject, public CardPaymentRequests {
    Q_OBJECT

public:
    CardTerminal(TillContext& till, CardPrintouts* printouts, QObject* parent = nullptr);
    ~CardTerminal() override;

    void setOutcomes(CardPaymentOutcomes* outcomes) override { m_outcomes = outcomes; }
    void RequestCardPayment(double amount) override;
    void RequestCardCashbackPayment(double amount, double cashback) override;
    void RequestCardXReport();
    void RequestCardZReport();

    /// Prints the report last shown (the reports screen's Print key). False
    /// when there is none or printing failed.
    bool PrintCardReport();
    /// The report last shown (empty title: none yet).
    const CardReport& lastReport() const { return m_report; }

    /// True while a request waits for its reply.
    bool busy() const { return m_kind != Kind::None; }
    static QString busyMessage();

    /// Time limits in milliseconds (defaults 10 s to connect, 180 s for the reply).
    void setTimeouts(int connectMs, int replyMs);

    /// The next transaction number: a running number in sysdatatext row
    /// 'yespaytransactionid', raised in one statement so that two tills and
    /// a restart never reuse one. Throws DbError.
    static qint64 NextTransactionNumber(TillContext& till);

signals:
    /// A report reply was read: the reports screen shows it.
    void cardReportShown(const CardReport& report);
    /// The current exchange is over, however it ended.
    void exchangeFinished();

private:
    enum class Kind { None, Payment, CashbackPayment, XReport, ZReport };

    void start(Kind kind, double amount, double cashback);
    void ConnectCardTerminal();
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    /// Ends the exchange without an answer, saying whether the request had
    /// reached the terminal.
    void giveUp(const QString& reason);
    /// Closes the connection and forgets the exchange; returns what it was.
    struct Exchange {
        Kind kind = Kind::None;
        double amount = 0;
        double cashback = 0;
        bool sent = false;
    };
    Exchange endExchange();
    void HandleCardTerminalReply(const Exchange& exchange, const QByteArray& CardReplyText);
    void CompleteCardPayment(const Exchange& exchange, CardProtocol::CardReply& reply);
    void CompleteCardCashbackPayment(const Exchange& exchange, CardProtocol::CardReply& reply);
    void ShowCardReport(const Exchange& exchange, const CardProtocol::CardReply& reply);
    void unanswered(const Exchange& exchange, const QString& text);

    TillContext& m_till;
    CardPrintouts* m_printouts;
    CardPaymentOutcomes* m_outcomes = nullptr;

    Kind m_kind = Kind::None;
    double m_amount = 0;
    double m_cashback = 0;
    bool m_sent = false;
    QByteArray m_request;
    QByteArray m_replyText;
    QPointer<QTcpSocket> m_socket;
    QTimer m_connectTimer;
    QTimer m_replyTimer;
    CardReport m_report;
};
