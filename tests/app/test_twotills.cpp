#include "core/appfolder.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/settingsfile.h"
#include "core/tillevents.h"
#include "core/tillidentity.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "history/invoicehistory.h"
#include "history/refunds.h"
#include "recordingdevices.h"
#include "reports/reportslogic.h"
#include "sales/sale.h"
#include "salefixture.h"
#include "testdatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct Product {
    QString barcode;
    qint64 pence;
};
// Crisps are two for 1.20 (a pair takes 0.40 off); the rest sell at their price.
const QList<Product> Products = {{QStringLiteral("5010001"), 80},  {QStringLiteral("5010002"), 125},
                                 {QStringLiteral("5010003"), 99},  {QStringLiteral("5010004"), 250},
                                 {QStringLiteral("5010005"), 45},  {QStringLiteral("5010006"), 310}};
const QString Crisps = Products.first().barcode;
constexpr int StartStock = 5000;

qint64 priceOf(const QString& barcode)
{
    for (const Product& p : Products)
        if (p.barcode == barcode)
            return p.pence;
    return -1;
}

/// What one sale should come to, worked out here from the prices and the
/// offer's rule, not by the program.
struct SaleModel {
    qint64 invoice = 0;
    QStringList lines; // barcodes, in grid order
    qint64 netPence() const
    {
        qint64 sum = 0;
        for (const QString& b : lines)
            sum += priceOf(b);
        return sum - lines.count(Crisps) / 2 * 40;
    }
};

/// One till as it runs on its own PC: an application folder with its settings
/// file and till.ini, its own connection, session, messages and devices. Only
/// the database server (and the shop's clock) is shared.
struct Till {
    QTemporaryDir folder;
    QString staff;
    Session session;
    RecordingMessages messages;
    std::unique_ptr<ErrorLog> log;
    TillEvents events;
    std::unique_ptr<Database> db;
    std::unique_ptr<TillContext> ctx;
    RecordingPoleDisplay pole;
    RecordingCashDrawer drawer;
    Keypad keypad;
    RecordingPrinter printer{40};
    std::unique_ptr<Receipts> receipts;
    std::unique_ptr<Sale> sale;

    // The test's own account of this till's work.
    SaleModel current;
    std::optional<SaleModel> parked;
    qsizetype parkedAfter = -1; // completed sales when it was parked
    QList<SaleModel> completed;
    QMap<QString, int> sold;
    QList<qint64> opened;

    QString setUp(const QString& tillName, const QString& staffName, const QString& databaseName, FixedClock& clock)
    {
        staff = staffName;
        const QString dll = folder.filePath(QStringLiteral("quendal.dll"));
        QString error;
        if (!SettingsFile(dll, AppFolder::scrambleKey()).Create(TestDatabase::serverSettings(), &error))
            return error;
        QFile ini(folder.filePath(QStringLiteral("till.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("tillname=" + tillName.toUtf8() + "\n") < 0)
            return QStringLiteral("cannot write till.ini");
        ini.close();
        log = std::make_unique<ErrorLog>(folder.filePath(QStringLiteral("Errorlog.log")));
        // What the till itself does at start: its name and its connection
        // from the files in its own folder.
        session.TillName = TillIdentity::read(ini.fileName());
        session.CurrentStaff = staff;
        ConnectionSettings cs;
        if (!SettingsFile(dll, AppFolder::scrambleKey()).ReadConnectionSettings(&cs, &error))
            return error;
        db = std::make_unique<Database>(session, &messages, log.get());
        if (!db->ConnectDatabase(cs, databaseName, &error))
            return error;
        ctx = std::make_unique<TillContext>(TillContext{*db, messages, session, clock, *log, events});
        receipts = std::make_unique<Receipts>(*ctx, printer);
        start();
        return {};
    }
    /// The sales screen as a fresh run of the program loads it.
    void start()
    {
        sale = std::make_unique<Sale>(*ctx, pole, keypad);
        sale->setTenderDevices(&drawer, receipts.get(), nullptr);
        sale->Load();
    }
    /// A restart: the program's memory is gone, the database stays.
    void restart()
    {
        const QString name = session.TillName;
        session = Session();
        session.TillName = name;
        session.CurrentStaff = staff;
        session.DbConnected = true;
        start();
    }

    bool open() const { return session.InvoiceOpen; }

    void scan(const QString& barcode)
    {
        const bool opening = !session.InvoiceOpen;
        SaleFixture::scan(*sale, barcode);
        if (opening && session.InvoiceOpen) {
            current.invoice = session.CurrentInvoiceId;
            opened << current.invoice;
        }
        current.lines << barcode;
    }
    void voidLine(int index)
    {
        sale->SelectRow(index);
        sale->Void();
        current.lines.removeAt(index);
    }
    void suspend()
    {
        sale->Suspend();
        parkedAfter = completed.size();
        parked = current;
        current = SaleModel();
    }
    void resume()
    {
        sale->Resume();
        current = *parked;
        parked.reset();
    }
    /// NET TOTAL, then the exact amount in cash.
    void complete()
    {
        sale->NetTotalKey();
        SaleFixture::typeAmount(*sale, current.netPence() / 100.0);
        sale->CashKey();
        for (const QString& b : current.lines)
            ++sold[b];
        completed << current;
        current = SaleModel();
    }
    qint64 takenPence() const
    {
        qint64 sum = 0;
        for (const SaleModel& s : completed)
            sum += s.netPence();
        return sum;
    }
    /// The invoice number on the last receipt printed; 0 when none.
    qint64 lastReceiptInvoice() const
    {
        if (printer.documents.isEmpty())
            return 0;
        for (const QString& line : printer.documents.last().texts())
            if (line.startsWith(QLatin1String("Invoice No : ")))
                return line.mid(13).toLongLong();
        return 0;
    }
};

} // namespace

/// Two tills on one shop server, each from its own application folder, sell
/// a few hundred interleaved sales: scans, an offer, voids, suspended sales,
/// a restart of both and a refund of one till's sale on the other. Whatever
/// one till does must stay its own, and the shop's figures must add up.
class TestTwoTills : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("app_twotills")};

    static qint64 pence(const QString& amount) { return qRound64(amount.trimmed().toDouble() * 100); }
    static const ReportLine* find(const QList<ReportLine>& rows, const QString& description)
    {
        for (const ReportLine& r : rows)
            if (r.description == description)
                return &r;
        return nullptr;
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        for (const Product& p : Products)
            SaleFixture::addItem(t, p.barcode, QStringLiteral("Product ") + p.barcode.right(1), p.pence / 100.0, 6.0,
                                 12, StartStock);
        t.exec(QStringLiteral("insert into offer(offerid,name,activate) values(1,'2 for 1.20','Yes')"));
        t.exec(QStringLiteral("insert into offergroup values(1,1,2,1.20,0)"));
        t.exec(QStringLiteral("insert into offeritem values(1,?,'Yes',1)"), {Crisps});
    }

    void interleavedSalesStayApart()
    {
        Till a, b;
        QCOMPARE(a.setUp(QStringLiteral("Front counter"), QStringLiteral("Ann"), t.databaseName(), t.clock()), QString());
        QCOMPARE(b.setUp(QStringLiteral("Back counter"), QStringLiteral("Bob"), t.databaseName(), t.clock()), QString());
        QCOMPARE(a.session.TillName, QStringLiteral("Front counter"));
        QCOMPARE(b.session.TillName, QStringLiteral("Back counter"));
        Till* tills[] = {&a, &b};

        // A fixed seed: the same run every time, and a failure can be replayed.
        QRandomGenerator rng(20261213);
        constexpr int SalesPerTill = 150;
        // Sales after which a till parks its sale and sells three others
        // before taking it back; at the middle one both have a sale parked
        // when both programs restart.
        const QList<int> parkAt = {30, 75, 120};
        const int restartAt = 75;
        QMap<Till*, int> sinceParked;
        QElapsedTimer timer;
        timer.start();

        bool restarted = false;
        while (a.completed.size() < SalesPerTill || b.completed.size() < SalesPerTill) {
            Till& till = *tills[rng.bounded(2)];
            if (till.completed.size() >= SalesPerTill && !till.open() && !till.parked)
                continue;
            if (!restarted && a.parked && b.parked && a.completed.size() >= restartAt && b.completed.size() >= restartAt
                && !a.open() && !b.open()) {
                restarted = true;
                for (Till* x : tills) {
                    x->restart();
                    // Each finds its own parked sale, not the other's.
                    QCOMPARE(x->sale->snapshot().SuspendedInvoiceId, x->parked->invoice);
                    // RECEIPT with nothing completed in this run: this till's newest.
                    x->sale->Receipt();
                    QCOMPARE(x->lastReceiptInvoice(), x->completed.last().invoice);
                }
                continue;
            }
            if (!till.open()) {
                if (till.parked && sinceParked[&till] >= 3 && (restarted || till.parkedAfter != restartAt)) {
                    till.resume();
                    QCOMPARE(till.session.CurrentInvoiceId, till.current.invoice);
                    QCOMPARE(int(till.sale->grid().size()), int(till.current.lines.size()));
                    continue;
                }
                till.scan(Products.at(rng.bounded(int(Products.size()))).barcode);
                continue;
            }
            const int roll = rng.bounded(10);
            if (roll < 6 && till.current.lines.size() < 8) {
                till.scan(Products.at(rng.bounded(int(Products.size()))).barcode);
            } else if (roll < 7 && till.current.lines.size() > 1) {
                till.voidLine(rng.bounded(int(till.current.lines.size())));
            } else if (!till.parked && parkAt.contains(int(till.completed.size())) && !sinceParked.contains(&till)) {
                till.suspend();
                sinceParked[&till] = 0;
            } else {
                till.complete();
                QCOMPARE(till.session.LastInvoiceId, till.completed.last().invoice);
                if (till.parked)
                    ++sinceParked[&till];
                else
                    sinceParked.remove(&till);
                // Now and then RECEIPT, while the other till is mid-sale or done.
                if (rng.bounded(10) == 0) {
                    till.sale->Receipt();
                    QCOMPARE(till.lastReceiptInvoice(), till.completed.last().invoice);
                }
            }
        }
        QVERIFY(restarted);
        for (Till* x : tills) {
            QVERIFY2(x->messages.errors().isEmpty(), qPrintable(x->messages.errors().join(QLatin1Char('\n'))));
            QVERIFY(!x->parked);
        }
        QCOMPARE(t.value(QStringLiteral("select count(*) from suspendedsale")).toInt(), 0);

        // Every invoice is the till's that opened it, and none was opened twice.
        const Rows owners = t.db().query(QStringLiteral("select invoiceid, till from invoicetill"));
        QCOMPARE(owners.size(), a.opened.size() + b.opened.size());
        for (const Row& r : owners) {
            const qint64 id = r.integer(QStringLiteral("invoiceid"));
            const QString till = r.text(QStringLiteral("till"));
            QVERIFY2(till == QLatin1String("Front counter") ? a.opened.contains(id) : b.opened.contains(id),
                     qPrintable(QStringLiteral("invoice %1 recorded as %2's").arg(id).arg(till)));
        }
        // Each completed sale's invoice holds what that till sold.
        for (Till* x : tills)
            for (const SaleModel& s : x->completed)
                QCOMPARE(pence(t.value(QStringLiteral("select nettotal from invoice where invoiceid=?"), {s.invoice})
                                   .toString()),
                         s.netPence());

        // The front till refunds one unit of a product (not on offer) from
        // a sale made on the back till.
        qint64 refundInvoice = 0;
        QString refundBarcode;
        for (const SaleModel& s : b.completed)
            for (const QString& bc : s.lines)
                if (!refundInvoice && bc != Crisps) {
                    refundInvoice = s.invoice;
                    refundBarcode = bc;
                }
        QVERIFY(refundInvoice > 0);
        InvoiceHistory history(*a.ctx, a.receipts.get());
        Refunds refunds(*a.ctx, history, [&] { return a.sale->snapshot().SuspendedInvoiceId; });
        history.chooseDay(t.clock().now().date());
        history.showInvoice(refundInvoice);
        QCOMPARE(history.ShownInvoiceId(), refundInvoice);
        QVERIFY(refunds.guard(Refunds::Button::Item));
        RefundRequest request;
        request.invoiceno = refundInvoice;
        request.barcode = refundBarcode;
        request.returnqty = 1;
        refunds.ProcessBarcodeReturn(request);
        QVERIFY2(a.messages.errors().isEmpty(), qPrintable(a.messages.errors().join(QLatin1Char('\n'))));
        const qint64 refundPence = priceOf(refundBarcode);
        QCOMPARE(pence(t.value(QStringLiteral("select sum(amount) from refund")).toString()), refundPence);
        // The back till's receipt of that invoice shows the refund.
        QVERIFY(b.receipts->PrintInvoice(refundInvoice));
        QVERIFY(b.printer.documents.last().texts().join(QLatin1Char('\n')).contains(QLatin1String("TOTAL REFUND")));

        // Stock: what was there, less what both tills sold, plus the unit
        // brought back.
        for (const Product& p : Products) {
            const int expected = StartStock - a.sold.value(p.barcode) - b.sold.value(p.barcode)
                                 + (p.barcode == refundBarcode ? 1 : 0);
            QCOMPARE(t.value(QStringLiteral("select stock from item where barcode=?"), {p.barcode}).toInt(), expected);
        }

        // The day's takings: each till's staff row is that till's sales, and
        // NET TOTAL is both together. A refund is taken off the sale it pays
        // back (the back till's), whichever till paid it, and counted once.
        ReportsLogic reports(*b.ctx);
        reports.setReportDay(t.clock().now().date());
        QVERIFY(reports.GenerateDailyReport());
        const QList<ReportLine> rows = reports.rows();
        const ReportLine* net = find(rows, QStringLiteral("NET TOTAL"));
        const ReportLine* ann = find(rows, QStringLiteral("Ann"));
        const ReportLine* bob = find(rows, QStringLiteral("Bob"));
        const ReportLine* refund = find(rows, QStringLiteral("Refund"));
        const ReportLine* cash = find(rows, QStringLiteral("Cash"));
        QVERIFY(net && ann && bob && refund && cash);
        QCOMPARE(pence(ann->amount), a.takenPence());
        QCOMPARE(pence(bob->amount), b.takenPence() - refundPence);
        QCOMPARE(pence(net->amount), a.takenPence() + b.takenPence() - refundPence);
        QCOMPARE(cash->units.toInt(), int(a.completed.size() + b.completed.size()));
        QCOMPARE(pence(cash->amount), a.takenPence() + b.takenPence());
        QCOMPARE(refund->units.toInt(), 1);
        QCOMPARE(pence(refund->amount), refundPence);

        // A third till joins and presses RECEIPT before its first sale: it
        // has nothing of its own to print, and must not print another's.
        Till c;
        QCOMPARE(c.setUp(QStringLiteral("Kiosk"), QStringLiteral("Cy"), t.databaseName(), t.clock()), QString());
        c.sale->Receipt();
        QCOMPARE(c.lastReceiptInvoice(), qint64(0));
        QCOMPARE(c.messages.all(), QStringList{QStringLiteral("There is no invoice to print")});

        qInfo("two tills: %lld + %lld sales (%lld invoices opened), %s + %s = %s taken, refund %s, %lld ms",
              qint64(a.completed.size()), qint64(b.completed.size()), qint64(a.opened.size() + b.opened.size()),
              qPrintable(Fmt::Money(a.takenPence() / 100.0)), qPrintable(Fmt::Money(b.takenPence() / 100.0)),
              qPrintable(Fmt::Money((a.takenPence() + b.takenPence()) / 100.0)),
              qPrintable(Fmt::Money(refundPence / 100.0)), qint64(timer.elapsed()));
    }
};

QTEST_GUILESS_MAIN(TestTwoTills)
#include "test_twotills.moc"
