/*
 * Checks the takings and profit grids that ReportsLogic builds, the Z report's period, lock and
 * marker, the stock value report and the command-line runner. The database is reset before each
 * test, with the clock at 18:00 on 9 May 2012. Small helpers insert invoices, sale lines, taxes,
 * offers, wastage, paid in/out, the float and Z markers. Named seeds bundle them into scenarios
 * that the data-driven golden test replays before running one report kind and comparing every row
 * as description|units|amount. The Z tests use a second connection and the onZPeriodFixed hook,
 * which runs once a Z has fixed its period, to stage other tills' work, a competing Z or a failing
 * table at that moment.
 */
#include "core/session.h"
#include "devices/printlayout.h"
#include "devices/recordingprinter.h"
#include "reports/screens/reportcommand.h"
#include "reports/reportoutput.h"
#include "reports/reportslogic.h"
#include "reports/stockvalue.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <functional>

using Seed = std::function<void()>;
// Registers Kind so it can be a QTest data column and a QFETCH type in golden.
Q_DECLARE_METATYPE(ReportsLogic::Kind)

/// The takings and profit reports on small seeded days: every row and cell
/// of the grid (golden tables), the periods, and the Z report's period, lock
/// and marker with a second till at work.
class TestTakings : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("reports_takings")};
    // Rebuilt in every init, so no kind, period or Z state carries over between tests.
    std::unique_ptr<ReportsLogic> reports;
    // Maps a scenario name to its seeding function. It is filled once in initTestCase and run
    // after init's reset, so each run writes its rows into an empty database.
    QMap<QString, Seed> seeds;

    // --- seeding ---------------------------------------------------------
    struct Invoice {
        // Defaults describe a finished invoice by Ann with every amount zero. Seeds use designated
        // initialisers, which must name these fields in declaration order.
        qint64 id;
        QDate date;
        QString staff = QStringLiteral("Ann");
        double nettotal = 0, cash = 0, card = 0, coupon = 0, layaway = 0, cashback = 0, changedue = 0;
        double discount = 0, cardcharge = 0, refund = 0;
        int cancel = 0;
        // False writes a null endtime, which marks the invoice as unfinished for the Z's warning.
        bool finished = true;
    };
    void invoice(const Invoice& i)
    {
        // The positional values must follow the column list: total and nettotal both take
        // nettotal, and starttime is fixed at 9:00. A finished invoice ends at 9:01; otherwise a
        // null time of QTime type is bound.
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, endtime, staff, total, discount, "
                              "cardcharge, nettotal, cash, card, coupon, layaway, cashback, changedue, cancel, refund) "
                              "values (?,?,'9:00:00',?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {i.id, i.date, i.finished ? QVariant(QTime(9, 1)) : QVariant(QMetaType(QMetaType::QTime)), i.staff,
                i.nettotal, i.discount, i.cardcharge, i.nettotal, i.cash, i.card, i.coupon, i.layaway, i.cashback,
                i.changedue, i.cancel, i.refund});
    }
    // Every line gets barcode 501, description x and unit price 0. In the seeds, voidcancel 1
    // marks a voided line and 2 a cancelled one, as the Void and Cancel rows of busyDay show.
    // costprice is per unit.
    void sale(qint64 invoice, const QDate& date, const QString& category, int units, double amount,
              int voidcancel = 0, double costprice = 0)
    {
        t.exec(QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, "
                              "totalamount, date, voidcancel, costprice) values (?,'501',?,'x',0,?,?,?,?,?)"),
               {invoice, category, units, amount, date, voidcancel, costprice});
    }
    // Tax rows always use taxid 1. refund is the number of refunded units. In refundOfYesterday,
    // 0.60 on 3 units with 2 refunded shows as VAT 1 / 0.20, and in fullRefund all units are
    // refunded and no VAT row appears.
    void tax(qint64 invoice, const QString& name, double total, int units, int refund = 0)
    {
        t.exec(QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units, refund) "
                              "values (?,'501',1,?,?,?,?)"),
               {invoice, name, total, units, refund});
    }
    void offer(qint64 invoice, double reduction, int refunded = 0)
    {
        t.exec(QStringLiteral("insert into invoiceoffer (invoiceid, offerid, reduction, refunded) values (?,1,?,?)"),
               {invoice, reduction, refunded});
    }
    // Takes a full date and time, so seeds can place wastage on the last second of a period or the
    // midnight after it.
    void waste(const QDateTime& at, int quantity, double cost, int type = 1)
    {
        t.exec(QStringLiteral("insert into wastereturn (type, barcode, quantity, costprice, date) values (?,'501',?,?,?)"),
               {type, quantity, cost, at});
    }
    // inout 1 is paid out and 0 paid in, as paidInOut's rows show: Paid IN 50.00, Paid OUT 20.00.
    void paid(const QDateTime& at, double amount, int inout)
    {
        t.exec(QStringLiteral("insert into paidinout (staff, date, amount, inoutstatus) values ('Ann',?,?,?)"),
               {at, amount, inout});
    }
    // replace keeps a single tillfloat row however often a seed sets it.
    void tillFloat(const QString& value)
    {
        t.exec(QStringLiteral("replace into sysdatatext (property, value) values ('tillfloat', ?)"), {value});
    }
    // Inserted without a column list, so the values follow zreport's column order: the last
    // invoice covered, then the time taken.
    void zMarker(qint64 invoice, const QDateTime& at)
    {
        t.exec(QStringLiteral("insert into zreport values (?, ?)"), {invoice, at});
    }

    // 9 May 2012, defined at the bottom; init pins the clock to 18:00 on it.
    static const QDate day;
    static QDateTime at(const QDate& d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); }

    // Joins cells with '|' so a whole grid compares as one QStringList and empty cells show as
    // adjacent bars; a blank separator row reads "||".
    QStringList shown() const
    {
        QStringList out;
        for (const ReportLine& l : reports->rows())
            out << l.description + QLatin1Char('|') + l.units + QLatin1Char('|') + l.amount;
        return out;
    }
    // Runs the generator for the kind. Any kind without a case here returns false, which golden
    // reports as a failed run.
    bool run(ReportsLogic::Kind kind)
    {
        switch (kind) {
        case ReportsLogic::Daily: return reports->GenerateDailyReport();
        case ReportsLogic::Weekly: return reports->GenerateWeeklyReport();
        case ReportsLogic::Monthly: return reports->GenerateMonthlyReport();
        case ReportsLogic::Annual: return reports->GenerateAnnualReport();
        case ReportsLogic::XReport: return reports->GenerateXReport();
        case ReportsLogic::ZReport: return reports->GenerateZReport();
        case ReportsLogic::DailyProfit: return reports->DailyReportProfit();
        case ReportsLogic::WeeklyProfit: return reports->WeeklyReportProfit();
        case ReportsLogic::MonthlyProfit: return reports->MonthlyReportProfit();
        case ReportsLogic::AnnualProfit: return reports->AnnualReportProfit();
        case ReportsLogic::XProfit: return reports->XReportProfit();
        default: return false;
        }
    }
    qint64 markers() { return t.value(QStringLiteral("select count(*) from zreport")).toLongLong(); }

    // The rows every takings report ends with when nothing but the given
    // figures happened; golden rows are spelled out in full below.
    void addSeeds()
    {
        seeds[QStringLiteral("empty")] = [this] { tillFloat(QStringLiteral("100")); };

        // A sale on each edge of the 31 January month and wastage and paid
        // out on its last evening.
        seeds[QStringLiteral("january")] = [this] {
            // A month from 31 January 2013 ends on 27 February. Invoices 1 (30 January) and 4 (28
            // February) fall outside it and invoices 2 and 3 inside, giving NET TOTAL 2 / 6.50 =
            // 2.50 + 4.00.
            const QDate jan31(2013, 1, 31), feb27(2013, 2, 27), feb28(2013, 2, 28), jan30(2013, 1, 30);
            invoice({.id = 1, .date = jan30, .nettotal = 9, .cash = 9});
            invoice({.id = 2, .date = jan31, .nettotal = 2.5, .cash = 2.5});
            invoice({.id = 3, .date = feb27, .staff = QStringLiteral("Bob"), .nettotal = 4, .card = 4});
            invoice({.id = 4, .date = feb28, .nettotal = 7, .cash = 7});
            sale(1, jan30, QStringLiteral("Grocery"), 1, 9);
            sale(2, jan31, QStringLiteral("Grocery"), 1, 2.5);
            sale(3, feb27, QStringLiteral("News"), 2, 4);
            sale(4, feb28, QStringLiteral("News"), 1, 7);
            // Wastage of 2 × 0.50 at the period's last second counts as 1.00. The 5 units at the
            // following midnight, and the paid out of 3 at 23:59:59, show which side each edge
            // falls on.
            waste(at(feb27, 23, 59, 59), 2, 0.5);
            waste(at(feb28, 0, 0, 0), 5, 1);
            paid(at(feb27, 23, 59, 59), 3, 1);
        };

        // Yesterday's invoice of 10.00, of which 3.40 was refunded today:
        // the negative line carries yesterday's date.
        seeds[QStringLiteral("refundOfYesterday")] = [this] {
            // Invoices carry the original sale's date, so the refund's negative line lands on
            // yesterday's report and today's stays empty with a drawer of 0.00, since this seed
            // sets no float.
            const QDate yesterday = day.addDays(-1);
            invoice({.id = 1, .date = yesterday, .nettotal = 10, .cash = 10, .refund = 3.4});
            sale(1, yesterday, QStringLiteral("Grocery"), 4, 6);
            sale(1, yesterday, QStringLiteral("Alcohol"), 2, 4);
            // Yesterday's Grocery nets to 4 − 2 = 2 units and 6 − 3 = 3.00, and SUB TOTAL is 4
            // units / 7.00. NET TOTAL is 10.00 − 3.40 = 6.60, which is also the drawer.
            sale(1, yesterday, QStringLiteral("Grocery"), -2, -3);
            tax(1, QStringLiteral("VAT"), 0.6, 3, 2);
        };

        // An invoice refunded in full next to an ordinary one.
        seeds[QStringLiteral("fullRefund")] = [this] {
            // The golden row expects invoice 1 to add nothing to NET TOTAL, Refund or Cash, while
            // its lines still enter the departments. Grocery nets to invoice 2's 1 / 3.00, and
            // Lottery keeps 1 / 1.00.
            invoice({.id = 1, .date = day, .nettotal = 5, .cash = 5, .discount = 0.5, .refund = 5, .cancel = 2});
            sale(1, day, QStringLiteral("Grocery"), 2, 4);
            sale(1, day, QStringLiteral("Grocery"), -2, -4);
            sale(1, day, QStringLiteral("Lottery"), 1, 1);
            tax(1, QStringLiteral("VAT"), 0.5, 2, 2);
            offer(1, 0.5);
            // Pays 5.00 cash with 2.00 change, so the drawer reads 5 − 2 = 3.00 with no float.
            invoice({.id = 2, .date = day, .nettotal = 3, .cash = 5, .changedue = 2});
            sale(2, day, QStringLiteral("Grocery"), 1, 3);
        };

        // Paid in 50, out 20, float 100, 12.00 taken in cash.
        seeds[QStringLiteral("paidInOut")] = [this] {
            tillFloat(QStringLiteral("100"));
            invoice({.id = 1, .date = day, .nettotal = 12, .cash = 12});
            sale(1, day, QStringLiteral("Grocery"), 3, 12);
            // paid's last argument 0 is paid in and 1 paid out. The daily drawer is 100 + 12 + 50
            // − 20 = 142.00, while the X report's 112.00 = 100 + 12 leaves both out.
            paid(at(day, 10), 50, 0);
            paid(at(day, 11), 20, 1);
        };

        // A tax of 0.175 on one unit, and two departments of half a penny.
        seeds[QStringLiteral("pennies")] = [this] {
            invoice({.id = 1, .date = day, .nettotal = 2.01, .cash = 2.01});
            // Two lines of 1.005 show as 1.01 each and as 2.02 in SUB TOTAL, while NET TOTAL keeps
            // the invoice's 2.01. The 0.175 tax shows as 0.18.
            sale(1, day, QStringLiteral("Grocery"), 1, 1.005);
            sale(1, day, QStringLiteral("News"), 1, 1.005);
            tax(1, QStringLiteral("VAT 17.5%"), 0.175, 1);
        };

        // Every kind of row at once, with voids, cancels and tenders.
        seeds[QStringLiteral("busyDay")] = [this] {
            tillFloat(QStringLiteral("50"));
            // Invoice 1 nets to 11.37, paid with 20.00 cash and 8.63 change. The 0 unit line of
            // −0.50 brings Grocery to 6.37 − 0.50 = 5.87, and the voided line goes to Void instead
            // of the department.
            invoice({.id = 1, .date = day, .nettotal = 11.37, .cash = 20, .changedue = 8.63, .discount = 0.5});
            sale(1, day, QStringLiteral("Grocery"), 2, 6.37);
            sale(1, day, QStringLiteral("Alcohol"), 1, 5.5);
            sale(1, day, QStringLiteral("Grocery"), 0, -0.5);
            sale(1, day, QStringLiteral("Grocery"), 1, 2, 1);
            offer(1, 0.5);
            invoice({.id = 2, .date = day, .staff = QStringLiteral("Bob"), .nettotal = 8, .card = 8, .cashback = 10,
                     .cardcharge = 0.5});
            sale(2, day, QStringLiteral("Tobacco"), 1, 8);
            invoice({.id = 3, .date = day, .staff = QStringLiteral("Bob"), .cancel = 1});
            // Invoice 3 is cancelled, so its Tobacco line shows only as Cancel 1 / 8.00, and Bob's
            // staff row counts invoice 2 alone.
            sale(3, day, QStringLiteral("Tobacco"), 1, 8, 2);
            invoice({.id = 4, .date = day, .nettotal = 4, .coupon = 1, .layaway = 3});
            sale(4, day, QStringLiteral("News"), 4, 4);
            // Inserted without a column list. It yields the daily Paper Round row 1 / 4.00; the
            // other daily goldens have no such row and no Paper Round line.
            t.exec(QStringLiteral("insert into paperallocation values (4, ?, 4)"), {day});
        };

        // 3 units at 2.00 costing 1.20 each, one refunded later; waste of 4
        // units at 0.50 on the last day of the week from `day`.
        seeds[QStringLiteral("profit")] = [this] {
            // Grocery profit is (6 − 3 × 1.20) + (−2 + 1 × 1.20) = 2.40 − 0.80 = 1.60. Pay Zone
            // has cost 0, so its 10.00 counts in full.
            invoice({.id = 1, .date = day, .nettotal = 6, .cash = 6, .refund = 2});
            sale(1, day, QStringLiteral("Grocery"), 3, 6, 0, 1.2);
            sale(1, day, QStringLiteral("Grocery"), -1, -2, 0, 1.2);
            sale(1, day, QStringLiteral("Pay Zone"), 1, 10);
            // Six days on is the week's last day. Its Grocery profit of 1.25 − 0.80 = 0.45 raises
            // the week to 2.05, with the 0.25 discount.
            invoice({.id = 2, .date = day.addDays(6), .nettotal = 1, .cash = 1, .discount = 0.25});
            sale(2, day.addDays(6), QStringLiteral("Grocery"), 1, 1.25, 0, 0.8);
            // The 23:59:59 wastage of 4 × 0.50 = 2.00 is in the week, and the midnight one after
            // is not. The X report takes both, 4.00, for a net of 12.05 − 0.25 − 4.00 = 7.80.
            waste(at(day.addDays(6), 23, 59, 59), 4, 0.5);
            waste(at(day.addDays(7), 0, 0, 0), 4, 0.5);
        };

        // Before any Z: two invoices on different days.
        seeds[QStringLiteral("beforeAnyZ")] = [this] {
            tillFloat(QStringLiteral("100"));
            // Thirty days back, with wastage sixty days back. With no marker the X takes all of
            // it, and the drawer is 100 + 2 + 3 = 105.00.
            invoice({.id = 1, .date = day.addDays(-30), .nettotal = 2, .cash = 2});
            sale(1, day.addDays(-30), QStringLiteral("Grocery"), 1, 2);
            invoice({.id = 2, .date = day, .nettotal = 3, .cash = 3});
            sale(2, day, QStringLiteral("News"), 1, 3);
            waste(at(day.addDays(-60), 8), 1, 1);
        };

        // A Z marker after invoice 1; a refund today of invoice 1 (before
        // the Z) must not show in the X.
        seeds[QStringLiteral("afterZ")] = [this] {
            tillFloat(QStringLiteral("100"));
            invoice({.id = 1, .date = day, .nettotal = 5, .cash = 5, .refund = 2});
            sale(1, day, QStringLiteral("Grocery"), 1, 5);
            // A 0 unit line of −2.00 on invoice 1, which the marker already covers, so it stays
            // out of the X.
            sale(1, day, QStringLiteral("Grocery"), 0, -2);
            zMarker(1, at(day, 12));
            invoice({.id = 2, .date = day, .nettotal = 3, .cash = 3});
            sale(2, day, QStringLiteral("News"), 1, 3);
            // Paid out at 11:59:59, before the marker's 12:00, is left out. The 5.00 at 12:00:01
            // is listed, and the drawer stays 100 + 3 = 103.00.
            paid(at(day, 11, 59, 59), 20, 1);
            paid(at(day, 12, 0, 1), 5, 1);
        };
    }

private slots:
    // The seed lambdas capture this, so building them once serves every test of this object.
    void initTestCase() { addSeeds(); }
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        t.clock().set(at(day, 18));
        reports = std::make_unique<ReportsLogic>(t.till());
    }

    // Period ends are inclusive. A week is start plus six days. The other expected ends match
    // adding a month or a year, with the day clamped to the month's last, then stepping back one
    // day: 31 January 2013 → 28 February − 1 = 27 February, and 29 February 2012 → 28 February
    // 2013 − 1 = 27 February.
    void periods_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("end");
        using P = ReportsLogic::Period;
        QTest::newRow("31 January, a month") << QDate(2013, 1, 31) << int(P::Month) << QDate(2013, 2, 27);
        QTest::newRow("31 January leap year") << QDate(2012, 1, 31) << int(P::Month) << QDate(2012, 2, 28);
        QTest::newRow("15 May, a month") << QDate(2012, 5, 15) << int(P::Month) << QDate(2012, 6, 14);
        QTest::newRow("Monday to Sunday") << QDate(2012, 5, 7) << int(P::Week) << QDate(2012, 5, 13);
        QTest::newRow("week across a year") << QDate(2012, 12, 28) << int(P::Week) << QDate(2013, 1, 3);
        QTest::newRow("calendar year") << QDate(2012, 1, 1) << int(P::Year) << QDate(2012, 12, 31);
        QTest::newRow("29 February, a year") << QDate(2012, 2, 29) << int(P::Year) << QDate(2013, 2, 27);
    }
    void periods()
    {
        QFETCH(QDate, start);
        QFETCH(int, period);
        QFETCH(QDate, end);
        QCOMPARE(ReportsLogic::periodEnd(start, ReportsLogic::Period(period)), end);
    }

    // Titles and headings use unpadded day/month/year, ReportDate uses year-month-day and
    // PeriodEndText holds the end day alone. The day set once stays in force for the weekly profit
    // and the X that follow.
    void titles()
    {
        reports->setReportDay(QDate(2013, 1, 31));
        QVERIFY(reports->GenerateMonthlyReport());
        QCOMPARE(reports->title(), QStringLiteral("Monthly Report From 31/1/2013 To 27/2/2013"));
        QCOMPARE(reports->PeriodEndText, QStringLiteral("27/2/2013"));
        QCOMPARE(reports->headingLines(), QStringList({"Monthly Report", "31/1/2013 - 27/2/2013"}));
        QCOMPARE(reports->ReportDate(), QStringLiteral("2013-1-31"));
        QVERIFY(reports->WeeklyReportProfit());
        QCOMPARE(reports->title(), QStringLiteral("Profit Report From 31/1/2013 To 6/2/2013"));
        QCOMPARE(reports->headingLines(),
                 QStringList({"Profit Report Weekly - 31/1/2013", "31/1/2013 - 6/2/2013"}));
        QVERIFY(reports->GenerateXReport());
        QCOMPARE(reports->title(), QStringLiteral("X Report - 31/1/2013"));
    }

    // Each row names a seed, the kind to run, the report day and the whole expected grid. Amount
    // cells end in two spaces, except the weekly paid cells and the empty Paper Round amounts,
    // which the rows record as shown.
    void golden_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<ReportsLogic::Kind>("kind");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<QStringList>("rows");
        using K = ReportsLogic;

        // Daily grids end with the drawer line; here it is the float alone.
        QTest::newRow("empty day") << "empty" << K::Daily << day << QStringList{
            "NET TOTAL|0|0.00  ", "||", "SUB TOTAL||", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|0|0.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||100.00  "};

        QTest::newRow("empty week: paid cells 0.00, no drawer") << "empty" << K::Weekly << day << QStringList{
            "NET TOTAL|0|0.00  ", "||", "SUB TOTAL||", "||", "Paper Round|1|", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|0|0.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Paid OUT|0|0.00", "Paid IN|0|0.00"};

        QTest::newRow("31 January monthly") << "january" << K::Monthly << QDate(2013, 1, 31) << QStringList{
            "NET TOTAL|2|6.50  ", "||", "SUB TOTAL|3|6.50  ", "Grocery|1|2.50  ", "News|2|4.00  ", "||",
            "Paper Round|1|", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|2.50  ", "Card|1|4.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Wastage|1|1.00  ", "||", "Ann|1|2.50  ", "Bob|1|4.00  ", "||",
            "Paid OUT|1|3.00  ", "Paid IN|0|0.00"};

        QTest::newRow("refund today of yesterday's sale: yesterday")
            << "refundOfYesterday" << K::Daily << day.addDays(-1) << QStringList{
            "NET TOTAL|1|6.60  ", "||", "SUB TOTAL|4|7.00  ", "Alcohol|2|4.00  ", "Grocery|2|3.00  ", "||",
            "VAT|1|0.20  ", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|1|3.40  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|10.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Ann|1|6.60  ", "||", "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||6.60  "};
        QTest::newRow("refund today of yesterday's sale: today")
            << "refundOfYesterday" << K::Daily << day << QStringList{
            "NET TOTAL|0|0.00  ", "||", "SUB TOTAL||", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|0|0.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||0.00  "};

        QTest::newRow("full refund") << "fullRefund" << K::Daily << day << QStringList{
            "NET TOTAL|1|3.00  ", "||", "SUB TOTAL|2|4.00  ", "Grocery|1|3.00  ", "Lottery|1|1.00  ", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|5.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Ann|1|3.00  ", "||", "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||3.00  "};

        // Shared head of the daily and X grids over paidInOut. X differs only by the Paper Round
        // pair and its drawer figure.
        const QStringList paidHead{
            "NET TOTAL|1|12.00  ", "||", "SUB TOTAL|3|12.00  ", "Grocery|3|12.00  ", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|12.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Ann|1|12.00  ", "||", "Paid OUT|1|20.00  ", "Paid IN|1|50.00  ", "||"};
        QTest::newRow("paid in and out: daily counts them in the drawer")
            << "paidInOut" << K::Daily << day << (paidHead + QStringList{"Cash in Drawer||142.00  "});
        // Index 5 is just after the department separator, so X's Paper Round line and its blank
        // row sit between the departments and Discount.
        QStringList xRows = paidHead;
        xRows.insert(5, QStringLiteral("Paper Round|1|"));
        xRows.insert(6, QStringLiteral("||"));
        QTest::newRow("paid in and out: X lists them only")
            << "paidInOut" << K::XReport << day << (xRows + QStringList{"Cash in Drawer||112.00  "});

        QTest::newRow("tax of 0.175 and half pennies") << "pennies" << K::Daily << day << QStringList{
            "NET TOTAL|1|2.01  ", "||", "SUB TOTAL|2|2.02  ", "Grocery|1|1.01  ", "News|1|1.01  ", "||",
            "VAT 17.5%|1|0.18  ", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|2.01  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Ann|1|2.01  ", "||", "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||2.01  "};

        // The drawer is float 50 + cash 20 − change 8.63 − cashback 10 = 51.37. NET TOTAL is 11.37
        // + 8 + 4 = 23.37, and Ann's 15.37 is 11.37 + 4.
        QTest::newRow("busy day") << "busyDay" << K::Daily << day << QStringList{
            "NET TOTAL|3|23.37  ", "||", "SUB TOTAL|8|23.37  ", "Alcohol|1|5.50  ", "Grocery|2|5.87  ",
            "News|4|4.00  ", "Tobacco|1|8.00  ", "||", "Offer Deductions|1|0.50  ", "||", "Paper Round|1|4.00  ", "||",
            "Discount|1|0.50  ", "Card Charge|1|0.50  ", "Refund|0|0.00  ", "Void|1|2.00  ", "Cancel|1|8.00  ", "||",
            "Cash|1|20.00  ", "Card|1|8.00  ", "Coupon|1|1.00  ", "Layaway|1|3.00  ", "Cashback|1|10.00  ", "||",
            "Ann|2|15.37  ", "Bob|1|8.00  ", "||", "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||",
            "Cash in Drawer||51.37  "};

        QTest::newRow("X before any Z covers every invoice") << "beforeAnyZ" << K::XReport << day << QStringList{
            "NET TOTAL|2|5.00  ", "||", "SUB TOTAL|2|5.00  ", "Grocery|1|2.00  ", "News|1|3.00  ", "||",
            "Paper Round|1|", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|2|5.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Wastage|1|1.00  ", "||", "Ann|2|5.00  ", "||", "Paid OUT|0|0.00  ", "Paid IN|0|0.00  ", "||",
            "Cash in Drawer||105.00  "};

        QTest::newRow("X after a Z: refund of an older invoice left out") << "afterZ" << K::XReport << day
            << QStringList{
            "NET TOTAL|1|3.00  ", "||", "SUB TOTAL|1|3.00  ", "News|1|3.00  ", "||", "Paper Round|1|", "||",
            "Discount|0|0.00  ", "Card Charge|0|0.00  ", "Refund|0|0.00  ", "Void|0|0.00  ", "Cancel|0|0.00  ", "||",
            "Cash|1|3.00  ", "Card|0|0.00  ", "Coupon|0|0.00  ", "Layaway|0|0.00  ", "Cashback|0|0.00  ", "||",
            "Ann|1|3.00  ", "||", "Paid OUT|1|5.00  ", "Paid IN|0|0.00  ", "||", "Cash in Drawer||103.00  "};

        // Profit grids use " | | " with spaces as separators, and every units cell is a single
        // space.
        QTest::newRow("empty day profit") << "empty" << K::DailyProfit << day << QStringList{
            " | | ", "TOTAL| |0.00  ", "DISCOUNT| |0.00  ", "WASTAGE| |0.00  ", " | | ", "NET PROFIT| |0.00  "};
        QTest::newRow("profit: 3 sold at 2.00/1.20, 1 refunded") << "profit" << K::DailyProfit << day << QStringList{
            "Grocery| |1.60  ", "Pay Zone| |10.00  ", " | | ", "TOTAL| |11.60  ", "DISCOUNT| |0.00  ",
            "WASTAGE| |0.00  ", " | | ", "NET PROFIT| |11.60  "};
        // Net is 12.05 − 0.25 discount − 2.00 wastage = 9.80.
        QTest::newRow("profit: wastage on the week's last day") << "profit" << K::WeeklyProfit << day << QStringList{
            "Grocery| |2.05  ", "Pay Zone| |10.00  ", " | | ", "TOTAL| |12.05  ", "DISCOUNT| |0.25  ",
            "WASTAGE| |2.00  ", " | | ", "NET PROFIT| |9.80  "};
        QTest::newRow("X profit before any Z") << "profit" << K::XProfit << day << QStringList{
            "Grocery| |2.05  ", "Pay Zone| |10.00  ", " | | ", "TOTAL| |12.05  ", "DISCOUNT| |0.25  ",
            "WASTAGE| |4.00  ", " | | ", "NET PROFIT| |7.80  "};
    }
    // A seed that is missing from the map fails first, rather than running an empty function.
    void golden()
    {
        QFETCH(QString, seed);
        QFETCH(ReportsLogic::Kind, kind);
        QFETCH(QDate, on);
        QFETCH(QStringList, rows);
        QVERIFY(seeds.contains(seed));
        seeds[seed]();
        // The clock is after every seeded row, so an X sees all of them.
        t.clock().set(at(day.addDays(30), 18));
        reports->setReportDay(on);
        // When the run fails, every message it raised is printed. The kind check then ties the
        // grid to the requested report.
        QVERIFY2(run(kind), qPrintable(t.messages().all().join(QLatin1Char('\n'))));
        QCOMPARE(reports->ReportKind, int(kind));
        QCOMPARE(shown(), rows);
        // Even a run that returns true must not have raised an error message.
        QVERIFY(t.messages().errors().isEmpty());
    }

    // --- the Z report --------------------------------------------------------

    void twoZInARow()
    {
        // The first Z covers the paidInOut day plus a wastage of 2.00. Its drawer of 112.00 leaves
        // paid in and out out of it, as the X does, and one marker is written.
        seeds[QStringLiteral("paidInOut")]();
        waste(at(day, 9), 1, 2);
        QVERIFY(reports->RequestZReport());
        QCOMPARE(reports->ReportKind, int(ReportsLogic::ZReport));
        QVERIFY(reports->rows().contains(ReportLine{"NET TOTAL", "1", "12.00  "}));
        QVERIFY(reports->rows().contains(ReportLine{"Wastage", "1", "2.00  "}));
        QCOMPARE(reports->rows().last(), (ReportLine{"Cash in Drawer", {}, "112.00  "}));
        QCOMPARE(markers(), qint64(1));

        // No sale between: nothing is counted again, not even the wastage
        // and paid in and out, and a marker is still recorded.
        t.clock().set(at(day, 18, 5));
        // LastZInvoiceId and LastZTime are read from the first marker (the time unpadded, as
        // stored), so the second Z starts after it and shows a drawer of just the float.
        QVERIFY(reports->RequestZReport());
        QCOMPARE(reports->LastZInvoiceId, qint64(1));
        QCOMPARE(reports->LastZTime, QStringLiteral("2012-5-9 18:0:0"));
        QVERIFY(reports->rows().contains(ReportLine{"NET TOTAL", "0", "0.00  "}));
        QVERIFY(!reports->rows().contains(ReportLine{"Wastage", "1", "2.00  "}));
        QVERIFY(reports->rows().contains(ReportLine{"Paid OUT", "0", "0.00  "}));
        QCOMPARE(reports->rows().last(), (ReportLine{"Cash in Drawer", {}, "100.00  "}));
        QCOMPARE(markers(), qint64(2));
        QCOMPARE(t.value(QStringLiteral("select max(date) from zreport")).toDateTime(), at(day, 18, 5));
    }

    // With no invoice at all the marker is still written, and the Z covers up to invoice id 0.
    void zWithoutAnyInvoiceRecordsAMarker()
    {
        QVERIFY(reports->RequestZReport());
        QCOMPARE(markers(), qint64(1));
        QCOMPARE(reports->coveredUpTo(), qint64(0));
    }

    // A declined Z returns false and leaves the daily grid and its kind in place. Only the
    // confirmation was asked.
    void answeringNoKeepsTheKindAndRecordsNothing()
    {
        seeds[QStringLiteral("paidInOut")]();
        QVERIFY(reports->GenerateDailyReport());
        const QStringList daily = shown();
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!reports->RequestZReport());
        QCOMPARE(reports->ReportKind, int(ReportsLogic::Daily));
        QCOMPARE(shown(), daily);
        QCOMPARE(markers(), qint64(0));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to get sale Z report ?"});
    }

    void unfinishedInvoicesWarn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("go on") << int(Messages::Yes);
        QTest::newRow("stop") << int(Messages::No);
    }
    // Invoices 2 (suspended) and 3 have no endtime and a live line. Invoice 4 has no endtime
    // either, but its only line is voided, and the warning names just 2 and 3.
    void unfinishedInvoicesWarn()
    {
        QFETCH(int, answer);
        invoice({.id = 1, .date = day, .nettotal = 3, .cash = 3});
        sale(1, day, QStringLiteral("News"), 1, 3);
        invoice({.id = 2, .date = day, .finished = false}); // suspended
        sale(2, day, QStringLiteral("News"), 1, 3);
        t.exec(QStringLiteral("insert into suspendedsale (invoiceid) values (2)"));
        invoice({.id = 3, .date = day, .finished = false}); // open, with a live line
        sale(3, day, QStringLiteral("News"), 1, 3);
        invoice({.id = 4, .date = day, .finished = false}); // open, every line voided
        sale(4, day, QStringLiteral("News"), 1, 3, 1);
        // Yes to the warning leads to a second question, the Z itself, which the empty queue does
        // not decline. No stops before it, with no marker.
        t.messages().answers.enqueue(answer);
        QCOMPARE(reports->RequestZReport(), answer == Messages::Yes);
        QVERIFY(t.messages().confirms().value(0).startsWith(QStringLiteral("Invoice 2, 3 is not finished")));
        QCOMPARE(markers(), qint64(answer == Messages::Yes ? 1 : 0));
        QCOMPARE(t.messages().confirms().size(), answer == Messages::Yes ? 2 : 1);
    }

    void saleDuringTheZLandsInTheNext()
    {
        // The second connection works through its own session on the same database, standing in
        // for another till.
        Session second;
        auto till2 = t.openSecondConnection(second);
        QVERIFY(till2->isOpen());
        invoice({.id = 1, .date = day, .nettotal = 3, .cash = 3});
        sale(1, day, QStringLiteral("News"), 1, 3);

        // Runs after the first Z has fixed its period. Invoice 2, its sale and a paid out of 7.00
        // written now must stay out of this Z.
        reports->onZPeriodFixed = [&] {
            // Another till completes a sale and pays out while the Z runs.
            till2->ExecuteSql(QStringLiteral("insert into invoice (invoiceid, date, endtime, staff, nettotal, cash) "
                                             "values (2, ?, '18:00:30', 'Bob', 4, 4)"),
                              {day});
            till2->ExecuteSql(QStringLiteral("insert into sale (invoiceid, category, units, totalamount, date) "
                                             "values (2, 'News', 1, 4, ?)"),
                              {day});
            till2->ExecuteSql(QStringLiteral("insert into paidinout (date, amount, inoutstatus) values (?, 7, 1)"),
                              {at(day, 18, 0, 30)});
        };
        QVERIFY(reports->RequestZReport());
        QVERIFY(reports->rows().contains(ReportLine{"NET TOTAL", "1", "3.00  "}));
        QVERIFY(reports->rows().contains(ReportLine{"Paid OUT", "0", "0.00  "}));
        QCOMPARE(reports->coveredUpTo(), qint64(1));

        // The hook is cleared so the staging runs only once. The next Z starts after invoice 1 and
        // picks up invoice 2, Bob and the paid out.
        reports->onZPeriodFixed = nullptr;
        t.clock().set(at(day, 19));
        QVERIFY(reports->RequestZReport());
        QCOMPARE(reports->coveredAfter(), qint64(1));
        QVERIFY(reports->rows().contains(ReportLine{"NET TOTAL", "1", "4.00  "}));
        QVERIFY(reports->rows().contains(ReportLine{"Bob", "1", "4.00  "}));
        QVERIFY(reports->rows().contains(ReportLine{"Paid OUT", "1", "7.00  "}));
    }

    void secondTillWaitsForTheFirstZ()
    {
        // The second till's Z cannot start while the first holds the lock;
        // once the first is done, the second covers what came after it, so
        // the two periods are disjoint and together cover every invoice.
        Session second;
        auto till2db = t.openSecondConnection(second);
        RecordingMessages messages2;
        // The second till has its own connection, session and messages, and shares the clock, log
        // and events with the first.
        TillContext till2{*till2db, messages2, second, t.clock(), t.log(), t.events()};
        ReportsLogic other(till2);
        // The competing Z runs inside the first one's hook while the lock is held. With
        // zLockSeconds at 0 it is expected to fail with the "No Z report was taken" error and no
        // rows.
        other.zLockSeconds = 0;
        invoice({.id = 1, .date = day, .nettotal = 3, .cash = 3});
        invoice({.id = 2, .date = day, .nettotal = 4, .cash = 4});

        // Starts true, so the check that it ends false also fails if the hook never ran.
        bool otherTook = true;
        reports->onZPeriodFixed = [&] {
            otherTook = other.GenerateZReport();
            // Invoice 3 arrives after the first Z fixed its period. The second till's later Z
            // covers after 2 up to 3, giving NET TOTAL 1 / 5.00.
            till2db->ExecuteSql(QStringLiteral("insert into invoice (invoiceid, date, endtime, nettotal, cash) "
                                               "values (3, ?, '18:00:00', 5, 5)"),
                                {day});
        };
        QVERIFY(reports->GenerateZReport());
        QVERIFY(!otherTook);
        QVERIFY(messages2.errors().value(0).contains(QStringLiteral("No Z report was taken")));
        QVERIFY(other.rows().isEmpty());
        QCOMPARE(markers(), qint64(1));
        // The first Z covers invoices 1 and 2: 3 + 4 = 7.00.
        QCOMPARE(reports->coveredUpTo(), qint64(2));
        QVERIFY(reports->rows().contains(ReportLine{"NET TOTAL", "2", "7.00  "}));

        t.clock().set(at(day, 19));
        QVERIFY(other.GenerateZReport());
        QCOMPARE(other.coveredAfter(), qint64(2));
        QCOMPARE(other.coveredUpTo(), qint64(3));
        QVERIFY(other.rows().contains(ReportLine{"NET TOTAL", "1", "5.00  "}));
        QCOMPARE(markers(), qint64(2));
    }

    void failedZRecordsAndShowsNothing()
    {
        Session second;
        auto till2 = t.openSecondConnection(second);
        seeds[QStringLiteral("paidInOut")]();
        // Renaming paidinout from the second connection after the period is fixed makes this Z
        // fail. The table is renamed back before the checks.
        reports->onZPeriodFixed = [&] {
            till2->ExecuteSql(QStringLiteral("rename table paidinout to paidinout_away"));
        };
        QVERIFY(!reports->RequestZReport());
        till2->ExecuteSql(QStringLiteral("rename table paidinout_away to paidinout"));
        QCOMPARE(markers(), qint64(0));
        QVERIFY(reports->rows().isEmpty());
        QVERIFY(t.messages().errors().value(0).contains(QStringLiteral("No Z report was taken")));
        // The lock was given back: the next Z goes ahead.
        reports->onZPeriodFixed = nullptr;
        QVERIFY(reports->RequestZReport());
        QCOMPARE(markers(), qint64(1));
    }

    // A department's value is unit price × stock summed, with negative stock lowering it. Grocery
    // is 11.37 × 3 − 2 × 4 = 34.11 − 8 = 26.11, Alcohol is 0.30 and News is 0.00, for a total of
    // 26.41. Rows are listed by department name.
    void stockValue_data()
    {
        QTest::addColumn<QStringList>("items"); // category|unitprice|stock
        QTest::addColumn<QStringList>("rows");  // category|value
        QTest::addColumn<QString>("total");
        QTest::newRow("no products") << QStringList{} << QStringList{} << "0.00";
        QTest::newRow("stock 0 listed at 0, negative stock lowers")
            << QStringList{"News|0.5|0", "Grocery|11.37|3", "Grocery|2|-4", "Alcohol|0.1|3"}
            << QStringList{"Alcohol|0.30", "Grocery|26.11", "News|0.00"} << "26.41";
        QTest::newRow("half pennies rounded per department, total adds the rows")
            << QStringList{"A|0.005|1", "B|0.005|1"} << QStringList{"A|0.01", "B|0.01"} << "0.02";
    }
    void stockValue()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        // Each item is written with a barcode derived from its own text. Only category, price and
        // stock feed the report.
        for (const QString& item : items) {
            const QStringList f = item.split(QLatin1Char('|'));
            t.exec(QStringLiteral("insert into item (barcode, category, unitprice, stock) values (?,?,?,?)"),
                   {QString::number(qHash(item) % 100000), f[0], f[1].toDouble(), f[2].toInt()});
        }
        StockValueReport report(t.till());
        QVERIFY(report.run());
        const ReportDocument& doc = report.document();
        QCOMPARE(doc.title, QStringLiteral("Stock Report (Departmental)"));
        QStringList shownRows;
        // Column 1 holds an integer amount that moneyText turns into the two-decimal text. The
        // section's column total must equal totalText, so the total adds the rounded rows: 0.01 +
        // 0.01 = 0.02.
        for (const QVariantList& r : doc.sections.value(0).rows)
            shownRows << r.value(0).toString() + QLatin1Char('|') + ReportDocument::moneyText(r.value(1).toLongLong());
        QCOMPARE(shownRows, rows);
        QCOMPARE(report.totalText(), total);
        QCOMPARE(ReportDocument::moneyText(doc.sections.value(0).total(1)), total);
    }

    // Year-month-day is accepted with or without zero padding. A day that does not exist (2013 is
    // not a leap year), day-first order or empty text give an invalid QDate.
    void commandLineDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("parsed");
        QTest::newRow("leading zeros") << "2012-05-09" << QDate(2012, 5, 9);
        QTest::newRow("none") << "2012-5-9" << QDate(2012, 5, 9);
        QTest::newRow("no such day") << "2013-2-29" << QDate();
        QTest::newRow("day first") << "9-5-2012" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void commandLineDays()
    {
        QFETCH(QString, text);
        QFETCH(QDate, parsed);
        QCOMPARE(ReportCommand::parseDay(text), parsed);
    }

    // run takes the kind, the day, a CSV path, a PDF path and the output stream. It returns 0 on
    // success.
    void commandLineReports()
    {
        seeds[QStringLiteral("paidInOut")]();
        QTemporaryDir dir;
        QString printed;
        QTextStream out(&printed);
        const QString csvPath = dir.filePath(QStringLiteral("daily.csv"));
        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("daily"), QStringLiteral("2012-05-09"), csvPath, {}, out), 0);
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The CSV uses CRLF line ends. The title comes first, then the header and the grid rows
        // with their trailing spaces.
        const QStringList csvLines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(csvLines.value(0), QStringLiteral("Daily Report - 9/5/2012"));
        QVERIFY(csvLines.contains(QStringLiteral("Description,Units,Amount")));
        QVERIFY(csvLines.contains(QStringLiteral("NET TOTAL,1,12.00  ")));
        QVERIFY(csvLines.contains(QStringLiteral("Cash in Drawer,,142.00  ")));

        // With no file given, the rows go to the stream tab-separated, each on its own line.
        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("profit-daily"), QStringLiteral("2012-5-9"), {}, {}, out), 0);
        QVERIFY2(printed.contains(QStringLiteral("TOTAL\t \t12.00  \n")), qPrintable(printed));

        const QString pdfPath = dir.filePath(QStringLiteral("stock.pdf"));
        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("stock"), {}, {}, pdfPath, out), 0);
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("z"), {}, {}, {}, out), 0);
        QCOMPARE(markers(), qint64(1));
        // A month of 13 and an unknown kind both return 2, and neither adds a Z marker.
        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("weekly"), QStringLiteral("2012-13-1"), {}, {}, out), 2);
        QCOMPARE(ReportCommand::run(t.till(), QStringLiteral("hourly"), {}, {}, {}, out), 2);
        QCOMPARE(markers(), qint64(1));
    }

    // Bars carry amounts in hundredths. The week from 31 January 2013 gives seven daily bars
    // labelled day/month, 250 for the 2.50 on 31/1 and 0 on 1/2.
    void chartBars()
    {
        seeds[QStringLiteral("january")]();
        reports->setReportDay(QDate(2013, 1, 31));
        QVERIFY(reports->GenerateWeeklyReport());
        QCOMPARE(reports->chart().size(), 7);
        QCOMPARE(reports->chart().first(), (ChartBar{QStringLiteral("31/1"), 250}));
        QCOMPARE(reports->chart().at(1), (ChartBar{QStringLiteral("1/2"), 0}));
        // The month from 31 January has 28 daily bars and ends on 27/2 with Bob's 4.00 as 400.
        QVERIFY(reports->GenerateMonthlyReport());
        QCOMPARE(reports->chart().size(), 28);
        QCOMPARE(reports->chart().last(), (ChartBar{QStringLiteral("27/2"), 400}));
        // A year from the middle of January: thirteen months, partial ones
        // at both ends.
        reports->setReportDay(QDate(2013, 1, 15));
        // Thirteen month bars labelled month/year. January 2013 from the 15th holds 9.00 + 2.50 =
        // 1150, February 4.00 + 7.00 = 1100, and the partial January 2014 holds 0.
        QVERIFY(reports->GenerateAnnualReport());
        QCOMPARE(reports->chart().size(), 13);
        QCOMPARE(reports->chart().at(0), (ChartBar{QStringLiteral("1/2013"), 1150}));
        QCOMPARE(reports->chart().at(1), (ChartBar{QStringLiteral("2/2013"), 1100}));
        QCOMPARE(reports->chart().at(12), (ChartBar{QStringLiteral("1/2014"), 0}));
        // Other reports have no chart.
        QVERIFY(reports->GenerateDailyReport());
        QVERIFY(reports->chart().isEmpty());
        QVERIFY(reports->GenerateXReport());
        QVERIFY(reports->chart().isEmpty());
    }

    // The weekly paidInOut report is printed through PrintLayout on a RecordingPrinter. The
    // printout opens with the two heading lines and shows NET TOTAL's amount last on its line.
    void printsTheGridUnderItsHeading()
    {
        seeds[QStringLiteral("paidInOut")]();
        QVERIFY(reports->GenerateWeeklyReport());
        RecordingPrinter printer(40);
        PrintLayout out(printer, t.messages(), t.log());
        QVERIFY(ReportOutput::PrintReport(*reports, out));
        const QStringList printed = printer.documents.value(0).texts();
        QVERIFY2(printed.size() > 10, qPrintable(printed.join(QLatin1Char('\n'))));
        QCOMPARE(printed.value(0).trimmed(), QStringLiteral("Weekly Report"));
        QCOMPARE(printed.value(1).trimmed(), QStringLiteral("9/5/2012 - 15/5/2012"));
        const auto netTotal = std::find_if(printed.begin(), printed.end(),
                                           [](const QString& l) { return l.startsWith(QStringLiteral("NET TOTAL ")); });
        QVERIFY(netTotal != printed.end());
        QCOMPARE(netTotal->trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts).last(), QStringLiteral("12.00"));
        // The column headers never appear, and the end marker sits three lines from the bottom.
        QVERIFY(!printed.join(QLatin1Char('\n')).contains(QStringLiteral("Units")));
        QCOMPARE(printed.value(printed.size() - 3).trimmed(), QStringLiteral("--End Of Report--"));
    }
};

// The pinned day that init's clock and most seeds use.
const QDate TestTakings::day{2012, 5, 9};

QTEST_MAIN(TestTakings)
#include "test_takings.moc"
