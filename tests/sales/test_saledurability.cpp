#include "core/database.h"
#include "core/keypad.h"
#include "engineseed.h"
#include "recordingdevices.h"
#include "salefixture.h"
#include "sales/sale.h"
#include "testdatabase.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

namespace {
/// A loopback TCP relay to the test server, run in a thread of its own: the
/// till's connection goes through it, so the test can make the server
/// unreachable (every link cut, nothing listening) and bring it back.
class Relay : public QObject {
    Q_OBJECT
public:
    explicit Relay(quint16 target) : m_target(target)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &Relay::accept);
    }
    quint16 port() const { return m_port; }

public slots:
    void open()
    {
        m_server.listen(QHostAddress::LocalHost, m_port);
        m_port = m_server.serverPort();
    }
    void cut()
    {
        m_server.close();
        for (const QPointer<QTcpSocket>& s : std::as_const(m_sockets))
            if (s)
                s->abort();
        m_sockets.clear();
    }

private:
    void accept()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            auto* upstream = new QTcpSocket(client);
            m_sockets << client << upstream;
            auto pipe = [](QTcpSocket* from, QTcpSocket* to) {
                connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
                connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
            };
            pipe(client, upstream);
            pipe(upstream, client);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            upstream->connectToHost(QHostAddress::LocalHost, m_target);
        }
    }

    QTcpServer m_server{this}; // a child, so it moves to the relay's thread too
    quint16 m_target;
    quint16 m_port = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
};
} // namespace

using namespace SaleFixture;

/// The sale against a connection that goes away (killed from a second
/// connection, as a server restart or its idle timeout would) and against a
/// program that stops with a sale on screen.
class TestSaleDurability : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_durability")};
    Keypad keypad;
    RecordingPoleDisplay pole;
    std::unique_ptr<Sale> sale;
    Session killerSession;
    std::unique_ptr<Database> killer;

    int milkStock() { return t.value(QStringLiteral("select stock from item where barcode=?"), {Milk}).toInt(); }
    QStringList gridTexts(const Sale& s) const
    {
        QStringList out;
        for (const GridRow& r : s.grid().rows())
            out << r.code + QLatin1Char('|') + r.description + QLatin1Char('|') + r.amount;
        return out;
    }

    /// Kills the till's connection from the second one and waits until the
    /// server has really closed it.
    void killTillConnection()
    {
        const qint64 id = t.db().connectionId();
        killer->ExecuteSql(QStringLiteral("kill %1").arg(id));
        QElapsedTimer waited;
        waited.start();
        while (killer->scalar(QStringLiteral("select count(*) from information_schema.processlist where id=?"), {id}).toInt() > 0 &&
               waited.elapsed() < 5000)
            QThread::msleep(20);
    }

    /// A second run of the program on till `tillName`: its own session,
    /// connection and sale, loaded as the sales screen loads it.
    struct Run {
        Session session;
        std::unique_ptr<Database> db;
        std::unique_ptr<TillContext> till;
        Keypad keypad;
        std::unique_ptr<Sale> sale;
    };
    std::unique_ptr<Run> startRun(const QString& tillName)
    {
        auto run = std::make_unique<Run>();
        run->session.TillName = tillName;
        run->session.CurrentStaff = QStringLiteral("Tester");
        run->db = t.openSecondConnection(run->session);
        run->till = std::make_unique<TillContext>(TillContext{*run->db, t.messages(), run->session, t.clock(), t.log(), t.events()});
        run->sale = std::make_unique<Sale>(*run->till, pole, run->keypad);
        run->sale->Load();
        return run;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        killer = t.openSecondConnection(killerSession);
        QVERIFY(killer->isOpen());
    }

    void init()
    {
        REQUIRE_DB(t);
        t.db().beforeStatement = nullptr;
        t.reset();
        t.session().TillName = QStringLiteral("front");
        addMilk(t);
        keypad = Keypad();
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        sale->Load();
    }

    void cleanup() { t.db().beforeStatement = nullptr; }

    void connectionKilledBetweenTwoScans()
    {
        scan(*sale, Milk);
        killTillConnection();
        const int before = t.db().reconnectCount();
        scan(*sale, Milk);
        QCOMPARE(t.messages().errors(), QStringList());
        QCOMPARE(t.db().reconnectCount(), before + 1);
        QCOMPARE(gridTexts(*sale), (QStringList{"1|Milk|1.25", "2|Milk|1.25"}));
        QCOMPARE(sale->snapshot().SubTotal, 2.5);
        QCOMPARE(count(t, QStringLiteral("sale")), 2);
        QCOMPARE(t.value(QStringLiteral("select total from tempitems where barcode=?"), {Milk}).toInt(), 2);
        QCOMPARE(milkStock(), 8);
        QCOMPARE(count(t, QStringLiteral("invoice")), 1);
    }

    void connectionKilledDuringAScan_data()
    {
        QTest::addColumn<QString>("killAt"); // the statement about to be sent
        QTest::addColumn<bool>("lineAdded");
        // Before anything of the line's unit of work was sent, the statement
        // is sent again on a new connection and the line goes in.
        QTest::newRow("product lookup") << QStringLiteral("select * from item") << true;
        QTest::newRow("start of the line's unit") << QStringLiteral("start transaction") << true;
        // Inside the unit the server rolls it back: nothing of it stays.
        QTest::newRow("basket row, after the sale row") << QStringLiteral("from tempitems") << false;
        QTest::newRow("stock, the unit's last statement") << QStringLiteral("update item set stock") << false;
        QTest::newRow("commit") << QStringLiteral("commit") << false;
    }
    void connectionKilledDuringAScan()
    {
        QFETCH(QString, killAt);
        QFETCH(bool, lineAdded);
        scan(*sale, Milk);
        const QStringList gridBefore = gridTexts(*sale);
        const qint64 invoice = t.session().CurrentInvoiceId;
        bool killed = false;
        t.db().beforeStatement = [&](const QString& sql) {
            if (!killed && sql.contains(killAt, Qt::CaseInsensitive)) {
                killed = true;
                killTillConnection();
            }
        };
        scan(*sale, Milk);
        t.db().beforeStatement = nullptr;
        QVERIFY(killed);

        const int lines = lineAdded ? 2 : 1;
        QCOMPARE(count(t, QStringLiteral("sale")), lines);
        QCOMPARE(t.value(QStringLiteral("select total from tempitems where barcode=?"), {Milk}).toInt(), lines);
        QCOMPARE(milkStock(), 10 - lines);
        QCOMPARE(sale->grid().size(), lines);
        QCOMPARE(sale->snapshot().SubTotal, 1.25 * lines);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(t.session().CurrentInvoiceId, invoice);
        if (lineAdded) {
            QCOMPARE(t.messages().errors(), QStringList());
        } else {
            // One clear message for the whole unit, the sale as it was.
            QCOMPARE(t.messages().errors(), QStringList{Database::lostConnectionText()});
            QCOMPARE(gridTexts(*sale), gridBefore);
        }

        // The next scan works without restarting anything.
        scan(*sale, Milk);
        QCOMPARE(count(t, QStringLiteral("sale")), lines + 1);
        QCOMPARE(milkStock(), 9 - lines);
        QCOMPARE(sale->grid().size(), lines + 1);
        QCOMPARE(t.messages().errors().size(), lineAdded ? 0 : 1);
    }

    void openSaleComesBackAfterTheProgramStopped()
    {
        EngineSeed seed(t.db());
        seed.tax(1, QStringLiteral("VAT"), 0.2);
        seed.itemTax(Milk, 1);
        seed.offer(1, QStringLiteral("Two milk for 2.00"));
        seed.group(1, 1, 2, 0, 2.0);
        seed.offerItem(1, 1, Milk);
        addCustomer(t, 7, QStringLiteral("99990000111122223"), 3.5, 50);
        scan(*sale, Milk);
        scan(*sale, Milk);
        sale->SetCustomer(7);
        sale->NetTotalKey();
        QVERIFY(sale->snapshot().OfferTotal > 0);
        QVERIFY(sale->snapshot().TotalTax > 0);
        const QStringList grid = gridTexts(*sale);
        const InvoiceTotals totals = sale->invoiceTotals();
        const qint64 invoice = t.session().CurrentInvoiceId;
        sale.reset(); // the program stops with the sale on screen

        // Another till does not take it.
        std::unique_ptr<Run> other = startRun(QStringLiteral("back"));
        QVERIFY(!other->session.InvoiceOpen);
        QVERIFY(other->sale->grid().isEmpty());

        // The same till finds it at load, as it was.
        std::unique_ptr<Run> again = startRun(QStringLiteral("front"));
        QVERIFY(again->session.InvoiceOpen);
        QCOMPARE(again->session.CurrentInvoiceId, invoice);
        QCOMPARE(gridTexts(*again->sale), grid);
        QCOMPARE(again->sale->snapshot().LineCount, 2);
        QCOMPARE(again->sale->snapshot().SubTotal, totals.SubTotal);
        QCOMPARE(again->sale->snapshot().NetTotal, totals.NetTotal);
        QCOMPARE(again->sale->snapshot().OfferTotal, totals.OfferTotal);
        QCOMPARE(again->sale->snapshot().TotalTax, totals.TotalTax);
        QCOMPARE(again->sale->snapshot().SaleCustomerId, qint64(7));
        QCOMPARE(again->sale->snapshot().CustomerCredit, 3.5);
        QCOMPARE(again->sale->display1(), QStringLiteral("RESUMED"));

        // It carries on: a line more, then cancelled, and no run finds it again.
        scan(*again->sale, Milk);
        QCOMPARE(again->sale->grid().rows().first().code, QStringLiteral("1"));
        QCOMPARE(milkStock(), 7);
        t.messages().answers.enqueue(Messages::Yes);
        again->sale->Cancel();
        QVERIFY(!again->session.InvoiceOpen);
        QCOMPARE(milkStock(), 10);
        std::unique_ptr<Run> third = startRun(QStringLiteral("front"));
        QVERIFY(!third->session.InvoiceOpen);
        QVERIFY(third->sale->grid().isEmpty());
    }

    void suspendedSaleStaysWithItsTill()
    {
        scan(*sale, Milk);
        const qint64 invoice = t.session().CurrentInvoiceId;
        sale->Suspend();
        QCOMPARE(sale->snapshot().SuspendedInvoiceId, invoice);
        sale.reset();

        std::unique_ptr<Run> other = startRun(QStringLiteral("back"));
        QCOMPARE(other->sale->snapshot().SuspendedInvoiceId, qint64(0));
        QVERIFY(!other->session.InvoiceOpen); // a suspended sale is not an unfinished one

        std::unique_ptr<Run> again = startRun(QStringLiteral("front"));
        QCOMPARE(again->sale->snapshot().SuspendedInvoiceId, invoice);
        QVERIFY(!again->session.InvoiceOpen);
        again->sale->Resume();
        QCOMPARE(again->session.CurrentInvoiceId, invoice);
        QCOMPARE(gridTexts(*again->sale), QStringList{"1|Milk|1.25"});
    }

    void serverAwayAndBack()
    {
        // The till's connection goes through a relay to the test server.
        const ConnectionSettings direct = TestDatabase::serverSettings();
        QThread relayThread;
        Relay relay(quint16(direct.server.section(QLatin1Char(':'), -1).toUInt()));
        relay.moveToThread(&relayThread);
        relayThread.start();
        auto onRelay = [&](const char* slot) { QMetaObject::invokeMethod(&relay, slot, Qt::BlockingQueuedConnection); };
        onRelay("open");
        struct Stop {
            QThread& thread;
            std::function<void()> cut;
            ~Stop()
            {
                cut();
                thread.quit();
                thread.wait();
            }
        } stop{relayThread, [&] { onRelay("cut"); }};

        Session session;
        session.TillName = QStringLiteral("front");
        session.CurrentStaff = QStringLiteral("Tester");
        Database db(session, &t.messages(), &t.log());
        ConnectionSettings viaRelay = direct;
        viaRelay.server = QStringLiteral("127.0.0.1:%1").arg(relay.port());
        QString error;
        QVERIFY2(db.ConnectDatabase(viaRelay, t.databaseName(), &error), qPrintable(error));
        TillContext till{db, t.messages(), session, t.clock(), t.log(), t.events()};
        Keypad tillKeypad;
        Sale tillSale(till, pole, tillKeypad);
        tillSale.Load();
        scan(tillSale, Milk);
        QCOMPARE(tillSale.grid().size(), 1);

        // The server goes away mid-sale: a scan and a reload of the keys
        // (several statements) give one message, and nothing is written.
        onRelay("cut");
        scan(tillSale, Milk);
        tillSale.LoadMenus();
        tillSale.LoadNotes();
        QCOMPARE(t.messages().errors(), QStringList{Database::unreachableText()});
        QVERIFY(!session.DbConnected);
        QCOMPARE(gridTexts(tillSale), QStringList{"1|Milk|1.25"});
        QCOMPARE(tillSale.snapshot().SubTotal, 1.25);
        QVERIFY(session.InvoiceOpen);
        QCOMPARE(count(t, QStringLiteral("sale")), 1);
        QCOMPARE(milkStock(), 9);

        // Back: the next scan works without restarting anything.
        onRelay("open");
        QThread::msleep(1100); // past the pause between attempts
        scan(tillSale, Milk);
        QCOMPARE(gridTexts(tillSale), (QStringList{"1|Milk|1.25", "2|Milk|1.25"}));
        QCOMPARE(count(t, QStringLiteral("sale")), 2);
        QCOMPARE(milkStock(), 8);
        QVERIFY(session.DbConnected);
        QCOMPARE(t.messages().errors().size(), 1);
    }

    void cleanupTestCase() { killer.reset(); }
};

QTEST_GUILESS_MAIN(TestSaleDurability)
#include "test_saledurability.moc"
