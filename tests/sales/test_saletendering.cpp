/*
 * Exercises Sale's money handling with no widgets, calling the same methods the keys call through
 * the small script language read by run. init resets the database and the session, drops the
 * triggers some tests add, turns cash back on, adds customers 7 and 8 and milk, and makes a fresh
 * Sale. Every row inserted into that Sale's grid is also copied into appended, so rows cleared at
 * completion can still be checked. Tests read the display texts, grid codes, snapshot money
 * values, the recording drawer, printer and card terminal, and the invoice, customer and tempitems
 * rows. Some tests add a trigger that makes one write fail. OtherTill opens a second connection
 * and session on the same database.
 */
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/tillevents.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "recordingdevices.h"
#include "sales/cardpaymentrequests.h"
#include "sales/invoicecompletion.h"
#include "sales/sale.h"
#include "sales/tenderrules.h"
#include "salefixture.h"
#include "testdatabase.h"

#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Records each request as text: RequestCardPayment(12.5) adds pay 12.5, and a payment with 20 cash
// back adds pay 12.5 cashback 20, so cardTerminal can compare the whole list.
class RecordingCardTerminal : public CardPaymentRequests {
public:
    void RequestCardPayment(double amount) override { requests << QStringLiteral("pay %1").arg(amount); }
    void RequestCardCashbackPayment(double amount, double cashback) override
    {
        requests << QStringLiteral("pay %1 cashback %2").arg(amount).arg(cashback);
    }
    QStringList requests;
};

/// A second till on the same database: its own connection, session and
/// devices, the same messages and clock.
struct OtherTill {
    // Its own Session, so this till's open invoice and last invoice are kept apart from the main
    // till's.
    Session session;
    std::unique_ptr<Database> db;
    std::unique_ptr<TillContext> till;
    RecordingPoleDisplay pole;
    RecordingCashDrawer drawer;
    Keypad keypad;
    RecordingPrinter printer{40};
    std::unique_ptr<Receipts> receipts;
    std::unique_ptr<Sale> sale;

    explicit OtherTill(TestDatabase& t)
    {
        // A different staff name from the main till's Ann.
        session.CurrentStaff = QStringLiteral("Bob");
        db = t.openSecondConnection(session);
        // The messages, clock, log and events are the main test database's, so errors from either
        // till appear in t.messages().
        till = std::make_unique<TillContext>(TillContext{*db, t.messages(), session, t.clock(), t.log(), t.events()});
        receipts = std::make_unique<Receipts>(*till, printer);
        sale = std::make_unique<Sale>(*till, pole, keypad);
        sale->setTenderDevices(&drawer, receipts.get(), nullptr);
        // Load is called here as makeSale calls it, before any key is used.
        sale->Load();
    }
    void department(double amount)
    {
        // Types the amount and sells it on the first department (index 0).
        SaleFixture::typeAmount(*sale, amount);
        sale->DepartmentKey(0);
    }
};
} // namespace

/// The money side of the sale, headless against the test server: totals,
/// adjustments, tenders and completion, driven as the keys drive them.
class TestSaleTendering : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_saletendering")};
    RecordingPoleDisplay pole;
    RecordingCashDrawer drawer;
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<Receipts> receipts;
    RecordingCardTerminal terminal;
    Keypad keypad;
    std::unique_ptr<Sale> sale;
    // Filled by the rowsInserted connection in makeSale, so completion's last tender row stays
    // readable after the grid is emptied.
    QList<GridRow> appended; // every row the grid was given, even after it is cleared
    // Counts keypadRequested signals, so tests can check that a key asked for the keypad or that
    // it did not.
    int keypadShown = 0;

    // Customer 7 starts with 10 of credit; the layaway tests show a limit of 50, so 15 more is
    // allowed and 45 more is not.
    static constexpr int customer = 7;

    void makeSale()
    {
        // Each call builds a new Sale, so the connections below belong to that sale and go away
        // with it.
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        sale->setTenderDevices(&drawer, receipts.get(), nullptr);
        sale->Load();
        QObject::connect(&sale->grid(), &QAbstractItemModel::rowsInserted, sale.get(),
                         [this](const QModelIndex&, int first, int last) {
                             for (int i = first; i <= last; ++i)
                                 appended << sale->grid().row(i);
                         });
        QObject::connect(sale.get(), &Sale::keypadRequested, sale.get(), [this] { ++keypadShown; });
    }

    // Runs one step of a key script:
    //   "dept <n> <amount>"  department line with a typed amount
    //   "type <amount>"      the amount typed on the screen's digit keys
    //   "keypad <value>"     the numeric keypad's Enter with a value
    //   "percent <value>"    the keypad's percent Enter
    //   "customer <id>"      the customer screen's choice
    //   "scan <code>"        a scanned product ("scan milk": 1.25 Milk)
    //   "price"              cmdPriceInquiry before the next scan
    //   "void <row>"         the grid row touched, then Void
    //   "suspend", "resume"  the line-operation keys
    //   a key name           NetTotal, Due, Cash, Note0..Note3, Card, Coupon,
    //                        Layaway, CashBack, Discount, Percent, CreditCharge
    void run(const QString& step)
    {
        // Steps are split on single spaces, so an amount or code must not itself contain a space.
        const QStringList w = step.split(QLatin1Char(' '));
        const QString k = w.first();
        if (k == QLatin1String("dept")) {
            SaleFixture::typeAmount(*sale, w.at(2).toDouble());
            // Departments are numbered from 1 in scripts and from 0 by DepartmentKey: dept 1 12.34
            // sells 12.34 on index 0.
            sale->DepartmentKey(w.at(1).toInt() - 1);
        } else if (k == QLatin1String("type")) {
            SaleFixture::typeAmount(*sale, w.at(1).toDouble());
        } else if (k == QLatin1String("keypad")) {
            keypad.Result.Value = w.at(1).toDouble();
            // The keypad's Enter reaches the sale only when the target is Sales, so it is set here
            // before every keypad step.
            keypad.KeypadTarget = Keypad::Sales;
            sale->SKeyPadReturn();
        } else if (k == QLatin1String("percent")) {
            keypad.Result.Percent = w.at(1).toDouble();
            sale->SKeypadPercentageReturn();
        } else if (k == QLatin1String("customer")) {
            sale->SetCustomer(w.at(1).toInt());
        } else if (k == QLatin1String("scan")) {
            // scan milk stands for the fixture's milk code; any other word is used as the barcode
            // itself.
            SaleFixture::scan(*sale, w.at(1) == QLatin1String("milk") ? SaleFixture::Milk : w.at(1));
        } else if (k == QLatin1String("price")) {
            sale->PriceInquiry();
        } else if (k == QLatin1String("void")) {
            sale->SelectRow(w.at(1).toInt());
            sale->Void();
        } else if (k == QLatin1String("suspend")) {
            sale->Suspend();
        } else if (k == QLatin1String("resume")) {
            sale->Resume();
        } else if (k == QLatin1String("NetTotal")) {
            sale->NetTotalKey();
        } else if (k == QLatin1String("Due")) {
            sale->PaymentDueKey();
        } else if (k == QLatin1String("Cash")) {
            sale->CashKey();
        } else if (k.startsWith(QLatin1String("Note"))) {
            // The number after Note is the note key's index: Note1 is the 20.00 note, Note2 10.00
            // and Note3 5.00 in these tests.
            sale->NoteKey(k.mid(4).toInt());
        } else if (k == QLatin1String("Card")) {
            sale->CardKey();
        } else if (k == QLatin1String("Coupon")) {
            sale->CouponKey();
        } else if (k == QLatin1String("Layaway")) {
            sale->LayawayKey();
        } else if (k == QLatin1String("CashBack")) {
            sale->CashBackKey();
        } else if (k == QLatin1String("Discount")) {
            sale->DiscountKey();
        } else if (k == QLatin1String("Percent")) {
            sale->PercentKey();
        } else if (k == QLatin1String("CreditCharge")) {
            sale->CreditChargeKey();
        } else {
            // An unknown step fails the test at once rather than being skipped silently.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    // Crisps at 0.80, two for 1.20 (offer 1), with 20 % VAT (tax 1).
    QString addCrispsOnOfferWithVat()
    {
        // Shared with offersAndTaxesReachTheInvoice, wholeSaleWithVoidsAndASuspend and
        // receiptAddsUp, which count on the 0.40 saving and the 0.24 VAT on a pair.
        const QString crisps = QStringLiteral("5000001");
        SaleFixture::addItem(t, crisps, QStringLiteral("Crisps"), 0.80);
        t.exec(QStringLiteral("insert into offer(offerid,name,activate) values(1,'2 for 1.20','Yes')"));
        t.exec(QStringLiteral("insert into offergroup values(1,1,2,1.20,0)"));
        t.exec(QStringLiteral("insert into offeritem values(1,?,'Yes',1)"), {crisps});
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2)"));
        t.exec(QStringLiteral("insert into itemtax values(1,1,?,'VAT',0.2)"), {crisps});
        return crisps;
    }

    // A product at 0.50 with a 5 % tax, and one at 0.45 with 33 % off each
    // unit (offer 2) and 20 % VAT: amounts that fall between pennies.
    void addOddPennies()
    {
        // Bun at 0.50 with 5 % tax gives 0.525, and Sweets at 0.45 with 33 % off is 0.1485 off
        // each: both fall between pennies and must be rounded.
        SaleFixture::addItem(t, QStringLiteral("5000050"), QStringLiteral("Bun"), 0.50);
        SaleFixture::addItem(t, QStringLiteral("5000045"), QStringLiteral("Sweets"), 0.45);
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(2,'Low',0.05),(3,'VAT20',0.2)"));
        t.exec(QStringLiteral("insert into itemtax values(1,2,'5000050','Low',0.05),(2,3,'5000045','VAT20',0.2)"));
        t.exec(QStringLiteral("insert into offer(offerid,name,activate) values(2,'Third off','Yes')"));
        t.exec(QStringLiteral("insert into offergroup values(2,1,1,33,3)"));
        t.exec(QStringLiteral("insert into offeritem values(2,'5000045','Yes',1)"));
    }

    /// The last printed receipt, read back as a shop would check it: every
    /// amount in pence, by section.
    struct PrintedReceipt {
        // Sum in pence of the priced lines in the item section, leaving out voided and cancelled
        // ones.
        qint64 lines = 0; // live item lines
        qint64 subTotal = 0;
        // Offer deductions as a positive number of pence: a printed -0.40 adds 40.
        qint64 offers = 0;
        qint64 taxes = 0;
        // Keyed by the exact printed label, so a missing label reads as 0 through QMap::value.
        QMap<QString, qint64> totals; // Discount, Card Charge, Cash, ..., NET TOTAL, CHANGE DUE
        // Whole printed lines whose amount does not have exactly two decimals.
        QStringList badAmounts;       // any amount not in whole pence
    };
    PrintedReceipt readReceipt() const
    {
        PrintedReceipt r;
        // With nothing printed, every field stays zero and the map empty.
        if (printer->documents.isEmpty())
            return r;
        // Matches a label ending in a non-space, then whitespace, then a signed decimal at the
        // line's end; VAT 0.24 gives label VAT and amount 0.24.
        static const QRegularExpression line(QStringLiteral("^(.*\\S)\\s+(-?\\d+(\\.\\d+)?)$"));
        // Exactly two decimals, with an optional minus: 0.53 and -0.40 match, 0.525 does not.
        static const QRegularExpression pence(QStringLiteral("^-?\\d+\\.\\d\\d$"));
        static const QStringList payments{"Discount", "Card Charge", "Cash", "Credit/Debit Card",
                                          "Coupon",   "Layaway",     "NET TOTAL", "CHANGE DUE"};
        // Lines before the customer line are header lines and never counted; a Customer No line
        // starts the items, the two section headings switch to offers or taxes, and SUB TOTAL
        // moves on to the payments.
        enum { Head, Items, Offers, Taxes, After } section = Head;
        for (const QString& text : printer->documents.last().texts()) {
            const QString trimmed = text.trimmed();
            if (trimmed.startsWith(QLatin1String("Customer No"))) {
                section = Items;
                continue;
            }
            if (trimmed == QLatin1String("Offer Deductions") || trimmed == QLatin1String("Taxes")) {
                section = trimmed == QLatin1String("Taxes") ? Taxes : Offers;
                continue;
            }
            const QRegularExpressionMatch m = line.match(trimmed);
            // Heading lines and lines without a trailing amount are skipped, as is anything in the
            // header.
            if (!m.hasMatch() || section == Head)
                continue;
            const QString label = m.captured(1).trimmed();
            const QString amount = m.captured(2);
            if (!pence.match(amount).hasMatch())
                r.badAmounts << trimmed;
            // Rounding to the nearest pence keeps a binary fraction such as 0.29 × 100 = 28.999…
            // from counting as 28.
            const qint64 p = qRound64(amount.toDouble() * 100);
            // SUB TOTAL closes the item section, so later lines never add to lines.
            if (label == QLatin1String("SUB TOTAL")) {
                r.subTotal = p;
                section = After;
            } else if (section == Items) {
                if (!label.startsWith(QLatin1String("VOIDED")) && !label.startsWith(QLatin1String("CANCELLED")))
                    r.lines += p;
            } else if (payments.contains(label)) {
                r.totals[label] = p;
            } else if (section == Offers) {
                // Offer lines print as negatives, so subtracting -0.40 adds 40 pence of
                // deductions.
                r.offers -= p; // printed as "-0.15"
            } else if (section == Taxes) {
                r.taxes += p;
            }
        }
        return r;
    }

    QStringList gridCodes() const
    {
        QStringList codes;
        // Codes come back in grid order: product lines by their line number, payment and
        // adjustment rows by their own codes such as -C or -D1.
        for (const GridRow& r : sale->grid().rows())
            codes << r.code;
        return codes;
    }

    double money(const QString& name) const
    {
        // A single snapshot is taken, so every value returned comes from the same moment.
        const SaleSnapshot s = sale->snapshot();
        const QHash<QString, double> values = {
            {"SubTotal", s.SubTotal},           {"NetTotal", s.NetTotal},     {"DiscountAmount", s.DiscountAmount},
            {"CardCharge", s.CardCharge},       {"OfferTotal", s.OfferTotal}, {"TotalTax", s.TotalTax},
            {"CashPaid", s.CashPaid},           {"Card", s.Card},             {"CouponPaid", s.CouponPaid},
            {"LayawayAmount", s.LayawayAmount}, {"Cashback", s.Cashback},     {"TempCard", s.TempCard},
            {"TempCashback", s.TempCashback},   {"PaymentDue", s.PaymentDue}, {"SaleKeypadAmount", s.SaleKeypadAmount},
            {"salepercent", s.salepercent}};
        if (!values.contains(name))
            qFatal("unknown value %s", qPrintable(name));
        return values.value(name);
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // A test that failed part way may have left its trigger behind; dropping both here keeps
        // it from breaking the next test.
        t.exec(QStringLiteral("drop trigger if exists basket_locked"));
        t.exec(QStringLiteral("drop trigger if exists taxes_locked"));
        t.session() = Session();
        t.session().CurrentStaff = QStringLiteral("Ann");
        // Cash back is enabled for every test, which the cash back rows and cardTerminal's cash
        // back need.
        t.session().CashbackEnabled = true;
        pole.calls.clear();
        drawer.opened = 0;
        printer = std::make_unique<RecordingPrinter>(40);
        receipts = std::make_unique<Receipts>(t.till(), *printer);
        terminal.requests.clear();
        keypad = Keypad();
        appended.clear();
        keypadShown = 0;
        // Customer 7 starts at 10 of credit, and customer 8 at 40, so any layaway over 10 takes
        // customer 8 past 50.
        SaleFixture::addCustomer(t, customer, QString(), 10, 50);
        SaleFixture::addCustomer(t, 8, QString(), 40, 50);
        SaleFixture::addMilk(t);
        makeSale();
    }
    void cleanup()
    {
        sale.reset();
        // The drop runs only while the test database is usable.
        if (t.ok())
            t.exec(QStringLiteral("drop trigger if exists basket_locked"));
    }

    // A script of keys on an open sale and where it leaves the sale.
    void keys_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("display1");
        QTest::addColumn<QString>("display2");
        QTest::addColumn<QStringList>("codes");
        // Space-separated Name=value pairs compared with the snapshot through money; names not
        // listed are not checked.
        QTest::addColumn<QString>("values"); // "Name=value ..." of the sale's money values
        QTest::addColumn<QStringList>("errors");

        // errors defaults to none, so a row that lists nothing requires no error at all.
        auto row = [](const char* name, QStringList steps, const char* d1, const char* d2, QStringList codes,
                      const char* values, QStringList errors = {}) {
            QTest::newRow(name) << steps << QString::fromUtf8(d1) << QString::fromUtf8(d2) << codes
                                << QString::fromUtf8(values) << errors;
        };
        row("net total", {"dept 1 12.34", "NetTotal"}, "NET TOTAL", "12.34", {"1"}, "NetTotal=12.34 SaleKeypadAmount=0");
        // 10.00 less a 3.00 coupon leaves 7.00 due; the coupon row's code is -V.
        row("payment due after part payment", {"dept 1 10", "NetTotal", "type 3", "Coupon", "Due"}, "PAYMENT DUE", "7.00",
            {"1", "-V"}, "PaymentDue=7 CouponPaid=3");
        row("partial cash", {"dept 1 10", "NetTotal", "type 4", "Cash"}, "CASH", "4.00", {"1", "-C"},
            "CashPaid=4 PaymentDue=6 SaleKeypadAmount=0");
        // Two CASH tenders each add a row and a sum: 4.00 + 1.50 = 5.50 paid, 4.50 still due.
        row("two cash tenders", {"dept 1 10", "NetTotal", "type 4", "Cash", "type 1.5", "Cash"}, "CASH", "5.50",
            {"1", "-C", "-C"}, "CashPaid=5.5 PaymentDue=4.5");
        // The second 10 % discount replaces the first, so DiscountAmount stays 2 (10 % of 20)
        // rather than 4, and salepercent is cleared after each use.
        row("10 % discount twice", {"dept 1 20", "NetTotal", "type 10", "Percent", "Discount", "type 10", "Percent", "Discount"},
            "DISCOUNT", "2.00", {"1", "-S"}, "DiscountAmount=2 NetTotal=18 salepercent=0");
        row("percent key shows the percentage", {"dept 1 20", "type 12.5", "Percent"}, "12.5 %", "", {"1"},
            "salepercent=12.5 SaleKeypadAmount=0");
        row("typed discount", {"dept 1 20", "NetTotal", "type 5", "Discount"}, "DISCOUNT", "5.00", {"1", "-S"},
            "DiscountAmount=5 NetTotal=15");
        // A discount as large as the 20.00 it comes off is refused with the error and leaves no
        // discount row.
        row("discount equal to the base", {"dept 1 20", "NetTotal", "type 20", "Discount"}, "", "20.00", {"1"},
            "DiscountAmount=0 NetTotal=20", {"The discount amount greater than net total"});
        row("100 % on the % key", {"dept 1 20", "NetTotal", "type 100", "Percent", "Discount"}, "100 %", "", {"1"},
            "DiscountAmount=0 NetTotal=20", {"The discount should not more than 100%"});
        // From the keypad, 100 % is accepted and leaves a net total of 0; the % key refuses it in
        // the row above.
        row("100 % on the keypad", {"dept 1 20", "NetTotal", "Discount", "percent 100"}, "DISCOUNT", "20.00", {"1", "-S"},
            "DiscountAmount=20 NetTotal=0");
        row("over 100 % on the keypad", {"dept 1 20", "NetTotal", "Discount", "percent 100.5"}, "NET TOTAL", "20.00", {"1"},
            "DiscountAmount=0", {"The discount should not more than 100%"});
        row("keypad discount amount", {"dept 1 20", "NetTotal", "Discount", "keypad 4"}, "DISCOUNT", "4.00", {"1", "-S"},
            "DiscountAmount=4 NetTotal=16");
        row("keypad discount equal to the base", {"dept 1 20", "NetTotal", "Discount", "keypad 20"}, "NET TOTAL", "20.00",
            {"1"}, "DiscountAmount=0", {"The discount amount greater than net total"});
        row("net total removes the discount", {"dept 1 20", "NetTotal", "type 5", "Discount", "NetTotal"}, "NET TOTAL",
            "20.00", {"1"}, "DiscountAmount=0 NetTotal=20");
        // The 2.00 discount stays and the second surcharge replaces the first: 10 − 2 + 0.50 =
        // 8.50.
        row("card charge replaces", {"dept 1 10", "NetTotal", "type 2", "Discount", "type 1", "CreditCharge", "type 0.5",
                                     "CreditCharge"},
            "CREDITCARD CHARGE", "0.50", {"1", "-S", "-R"}, "CardCharge=0.5 NetTotal=8.5");
        row("keypad card charge", {"dept 1 10", "NetTotal", "CreditCharge", "keypad 0.75"}, "CREDITCARD CHARGE", "0.75",
            {"1", "-R"}, "CardCharge=0.75 NetTotal=10.75");
        row("stand-alone card", {"dept 1 10", "NetTotal", "type 6", "Card"}, "CARD PAYMENT", "6.00", {"1", "-B"},
            "Card=6 SaleKeypadAmount=0");
        row("keypad card", {"dept 1 10", "NetTotal", "Card", "keypad 2.5"}, "CARD PAYMENT", "2.50", {"1", "-B"}, "Card=2.5");
        row("coupons add up", {"dept 1 10", "NetTotal", "type 1", "Coupon", "Coupon", "keypad 2"}, "COUPON", "3.00",
            {"1", "-V", "-V"}, "CouponPaid=3");
        row("layaway without customer", {"dept 1 20", "NetTotal", "type 15", "Layaway"}, "", "15.00", {"1"},
            "LayawayAmount=0 SaleKeypadAmount=0", {"Please set the customer for this sale"});
        // Customer 8 already owes 40, so 15 more passes the 50 limit and is refused.
        row("layaway over the limit", {"dept 1 20", "customer 8", "NetTotal", "type 15", "Layaway"}, "", "15.00",
            {"1"}, "LayawayAmount=0 SaleKeypadAmount=0", {"The layaway more than credit limit"});
        // A second layaway from the keypad replaces the first: 12 stands, not 15 + 12.
        row("layaway replaces", {"dept 1 20", "customer 7", "NetTotal", "type 15", "Layaway", "Layaway", "keypad 12"},
            "LAYAWAY", "12.00", {"1", "-L"}, "LayawayAmount=12");
        // 10 owed plus 45 passes the limit, so the refused amount leaves the earlier 15 in place.
        row("over-limit layaway keeps the one before",
            {"dept 1 20", "customer 7", "NetTotal", "type 15", "Layaway", "Layaway", "keypad 45"}, "LAYAWAY", "15.00", {"1", "-L"},
            "LayawayAmount=15", {"The layaway more than credit limit"});
        row("cash back typed", {"dept 1 10", "NetTotal", "type 20", "CashBack"}, "CASH BACK", "20.00", {"1", "-Q"},
            "TempCashback=20 SaleKeypadAmount=0");
        // A second cash back is refused while the first is still there, so 20 stays.
        row("second cash back", {"dept 1 10", "NetTotal", "CashBack", "keypad 20", "CashBack", "keypad 10"}, "CASH BACK",
            "20.00", {"1", "-Q"}, "TempCashback=20", {"Cash back amount already entered. Please void that amount"});
        // A zero from the keypad adds no coupon row and leaves NET TOTAL on the display.
        row("keypad zero does nothing", {"dept 1 10", "NetTotal", "Coupon", "keypad 0"}, "NET TOTAL", "10.00", {"1"},
            "CouponPaid=0");
        // A price inquiry opens the sale for a line: the surcharge and the
        // discount go, and the net total with them.
        row("price inquiry drops the discount", {"dept 1 20", "NetTotal", "type 5", "Discount", "price", "scan milk",
                                                 "NetTotal"},
            "NET TOTAL", "20.00", {"1"}, "DiscountAmount=0 NetTotal=20");
        // As with the discount: the 1.00 surcharge goes and NET TOTAL comes back to 20.00.
        row("price inquiry drops the card charge", {"dept 1 20", "NetTotal", "type 1", "CreditCharge", "price",
                                                    "scan milk", "NetTotal"},
            "NET TOTAL", "20.00", {"1"}, "CardCharge=0 NetTotal=20");
        row("void of a line drops the discount row", {"dept 1 20", "dept 2 5", "NetTotal", "type 5", "Discount", "void 1"},
            "VOID", "", {"1"}, "DiscountAmount=0 NetTotal=20");
        // Paid 5.00, suspended and resumed, then the 10.00 note: 15.00 paid of 20.00, so 5.00 is
        // still due and the sale stays open.
        row("suspended part payment is still owed", {"dept 1 20", "NetTotal", "type 5", "Cash", "suspend", "resume",
                                                     "NetTotal", "Note2"},
            "CASH", "15.00", {"1", "-C", "-C"}, "CashPaid=15 PaymentDue=5");
        // The note is what was handed over: an amount typed before it is not
        // kept to be added by the next CASH.
        row("note key takes the place of a typed amount", {"dept 1 30", "NetTotal", "type 5", "Note1", "Cash"}, "CASH",
            "20.00", {"1", "-C"}, "CashPaid=20 PaymentDue=10 SaleKeypadAmount=0");
        // With nothing sold the card key is refused and the display still shows the empty SUB
        // TOTAL of 0.00.
        row("card is refused without a sale", {"Card"}, "SUB TOTAL", "0.00", {}, "Card=0",
            {"Please scan or add items to invoice"});
    }
    void keys()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, display1);
        QFETCH(QString, display2);
        QFETCH(QStringList, codes);
        QFETCH(QString, values);
        QFETCH(QStringList, errors);
        for (const QString& step : steps)
            run(step);
        QCOMPARE(sale->display1(), display1);
        QCOMPARE(sale->display2(), display2);
        QCOMPARE(gridCodes(), codes);
        for (const QString& pair : values.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(QLatin1Char('='));
            // Adding 1 to both sides lets qFuzzyCompare compare values that should be 0, which it
            // cannot do directly.
            QVERIFY2(qFuzzyCompare(1 + money(kv.at(0)), 1 + kv.at(1).toDouble()), qPrintable(pair));
        }
        QCOMPARE(t.messages().errors(), errors);
        // None of these scripts completes a sale, so the drawer must stay shut.
        QCOMPARE(drawer.opened, 0);
    }

    void needsAnOpenSale_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* k : {"NetTotal", "Due", "Card", "Coupon", "Layaway", "CashBack", "Discount", "CreditCharge"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void needsAnOpenSale()
    {
        QFETCH(QString, key);
        // An amount is typed first, so each key has a value it could wrongly take.
        run(QStringLiteral("type 5"));
        run(key);
        // Every key in the data list is refused with the same message and asks for no keypad.
        QCOMPARE(t.messages().errors(), QStringList{TenderRules::noInvoiceMessage()});
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(keypadShown, 0);
        // Cash and the notes quietly do nothing.
        run(QStringLiteral("Cash"));
        run(QStringLiteral("Note1"));
        QVERIFY(sale->grid().isEmpty());
        QCOMPARE(drawer.opened, 0);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoice")).toInt(), 0);
    }

    void tenderKeysFollowTheBasket()
    {
        // A department line opens the sale; tender keys stay off until NET TOTAL, and Payment Due
        // alone does not turn them on.
        run(QStringLiteral("dept 1 5"));
        QVERIFY(!sale->tenderButtonsEnabled());
        run(QStringLiteral("Due"));
        QVERIFY(!sale->tenderButtonsEnabled());
        run(QStringLiteral("NetTotal"));
        QVERIFY(sale->tenderButtonsEnabled());
        // Any new line after NET TOTAL turns them off again until the next NET TOTAL.
        run(QStringLiteral("dept 2 3"));
        QVERIFY(!sale->tenderButtonsEnabled());
        run(QStringLiteral("NetTotal"));
        QVERIFY(sale->tenderButtonsEnabled());
    }

    void keypadAsksForAmounts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("action");
        // Each money key with nothing typed must leave the sale waiting for the keypad with this
        // pending action value.
        QTest::newRow("card charge") << "CreditCharge" << 27;
        QTest::newRow("layaway") << "Layaway" << 28;
        QTest::newRow("discount") << "Discount" << 29;
        QTest::newRow("card") << "Card" << 30;
        QTest::newRow("coupon") << "Coupon" << 32;
        QTest::newRow("cash back") << "CashBack" << 33;
    }
    void keypadAsksForAmounts()
    {
        QFETCH(QString, key);
        QFETCH(int, action);
        run(QStringLiteral("dept 1 5"));
        run(QStringLiteral("NetTotal"));
        run(key);
        QCOMPARE(keypadShown, 1);
        QCOMPARE(sale->snapshot().PendingKeypadAction, action);
        // The keypad is pointed at the sales screen, so its Enter returns to the sale.
        QCOMPARE(keypad.KeypadTarget, int(Keypad::Sales));
    }

    // Completion: what the invoice records, what the customer sees.
    void completes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("change");
        // The last payment row appended before the grid was cleared, as code|description|amount.
        QTest::addColumn<QString>("tenderRow"); // the last payment row the grid showed
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("changedue");
        QTest::addColumn<double>("layaway");
        // Customer 7's credit after completion; 10 means it is left untouched.
        QTest::addColumn<double>("credit");
        // Card covers the whole 10.00, so CASH with nothing typed completes with no cash and no
        // change.
        QTest::newRow("due exactly 0") << QStringList{"dept 1 10", "NetTotal", "type 10", "Card", "Cash"} << "0.00"
                                       << "-B|Card Payment|10.00" << 0.0 << 0.0 << 0.0 << 10.0;
        // The 20.00 note on 12.34 completes with 20.00 − 12.34 = 7.66 change.
        QTest::newRow("20 note on 12.34") << QStringList{"dept 1 12.34", "NetTotal", "Note1"} << "7.66"
                                          << "-C|Cash Payment|20.00" << 20.0 << 7.66 << 0.0 << 10.0;
        QTest::newRow("typed cash") << QStringList{"dept 1 3.2", "NetTotal", "type 5", "Cash"} << "1.80"
                                    << "-C|Cash Payment|5.00" << 5.0 << 1.8 << 0.0 << 10.0;
        // Layaway 15 on 20.00 leaves 5.00, which the 5.00 note covers exactly; the customer's
        // credit rises from 10 to 25.
        QTest::newRow("layaway 15 for customer 7")
            << QStringList{"dept 1 20", "customer 7", "NetTotal", "type 15", "Layaway", "Note3"} << "0.00"
            << "-C|Cash Payment|5.00" << 5.0 << 0.0 << 15.0 << 25.0;
        // 20.00 less a 2.00 discount is 18.00, so the 20.00 note leaves 2.00 change.
        QTest::newRow("discount, then note") << QStringList{"dept 1 20", "NetTotal", "type 2", "Discount", "Note1"}
                                             << "2.00" << "-C|Cash Payment|20.00" << 20.0 << 2.0 << 0.0 << 10.0;
    }
    void completes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, change);
        QFETCH(QString, tenderRow);
        QFETCH(double, cash);
        QFETCH(double, changedue);
        QFETCH(double, layaway);
        QFETCH(double, credit);
        for (const QString& step : steps)
            run(step);
        // The sale's invoice is read as the newest one, because completion clears
        // CurrentInvoiceId.
        const qint64 invoiceId = t.value(QStringLiteral("select max(invoiceid) from invoice")).toLongLong();
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(sale->display1(), QStringLiteral("CHANGE DUE"));
        QCOMPARE(sale->display2(), change);
        QCOMPARE(pole.last(), QStringLiteral("one|Change due|%1").arg(change));
        // appended keeps the tender row even though completion has emptied the grid.
        const GridRow last = appended.last();
        QCOMPARE(QStringList({last.code, last.description, last.amount}).join(QLatin1Char('|')), tenderRow);

        // The sale is gone from the screen, the drawer opened.
        QVERIFY(sale->grid().isEmpty());
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(t.session().CurrentInvoiceId, 0);
        QVERIFY(!sale->tenderButtonsEnabled());
        QCOMPARE(sale->snapshot().SubTotal, 0.0);
        QCOMPARE(sale->snapshot().CashPaid, 0.0);
        QCOMPARE(sale->snapshot().PaymentDue, 0.0);
        QCOMPARE(drawer.opened, 1);
        // init's fresh Session leaves AutoReceipt off, so nothing is printed.
        QVERIFY(printer->documents.isEmpty());

        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        QCOMPARE(inv.number(QStringLiteral("cash")), cash);
        QCOMPARE(inv.number(QStringLiteral("changedue")), changedue);
        QCOMPARE(inv.number(QStringLiteral("layaway")), layaway);
        // endtime must be the test clock's time, not the wall clock's.
        QCOMPARE(inv.value(QStringLiteral("endtime")).toTime(), t.clock().now().time());
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), credit);
    }

    // Two of a product under a 2-for offer, with a tax: NET TOTAL takes the
    // offer off and the tax on, and completion keeps both with the invoice.
    void offersAndTaxesReachTheInvoice()
    {
        const QString crisps = addCrispsOnOfferWithVat();
        for (int i = 0; i < 2; ++i) {
            SaleFixture::scan(*sale, crisps);
        }
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        run(QStringLiteral("NetTotal"));
        // The two crisp lines, the offer row -D1 and the tax row -T1, worth 1.60 − 0.40 + 0.24 =
        // 1.44.
        QCOMPARE(gridCodes(), (QStringList{"1", "2", "-D1", "-T1"}));
        QCOMPARE(sale->display2(), QStringLiteral("1.44"));
        QCOMPARE(pole.last(), QStringLiteral("one|Net Total|1.44"));
        run(QStringLiteral("NetTotal")); // again: the same rows, not twice
        QCOMPARE(gridCodes(), (QStringList{"1", "2", "-D1", "-T1"}));
        // The 5.00 note covers 1.44: 3.56 change.
        run(QStringLiteral("Note3"));
        QCOMPARE(sale->display2(), QStringLiteral("3.56"));

        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        // total is the sum of the lines before the offer (1.60); nettotal is the 1.44 paid.
        QCOMPARE(inv.number(QStringLiteral("total")), 1.6);
        QCOMPARE(inv.number(QStringLiteral("nettotal")), 1.44);
        QCOMPARE(inv.number(QStringLiteral("changedue")), 3.56);
        // The offer is written into the sale table as a line with no units, holding the -0.40.
        QCOMPARE(t.value(QStringLiteral("select totalamount from sale where invoiceid=? and units=0"), {invoiceId}).toDouble(),
                 -0.4);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoicetaxes where invoiceid=?"), {invoiceId}).toInt(), 1);
        // Completion leaves nothing behind in tempitems.
        QCOMPARE(t.value(QStringLiteral("select count(*) from tempitems")).toInt(), 0);
    }

    // One sale from first scan to payment: offers and taxes follow every
    // void, through a suspend and resume, and the invoice gets what was due.
    void wholeSaleWithVoidsAndASuspend()
    {
        const QString crisps = addCrispsOnOfferWithVat();
        const QString scanCrisps = QStringLiteral("scan ") + crisps;
        for (const QString& step : {scanCrisps, scanCrisps, scanCrisps, QStringLiteral("scan milk")})
            run(step);
        const qint64 invoiceId = t.session().CurrentInvoiceId;

        // Two crisps go at 1.20 (0.40 off); VAT 0.16 on the third, 0.24 on the offer.
        run(QStringLiteral("NetTotal"));
        // 2.40 + 1.25 = 3.65 of lines, −0.40 offer, +0.40 VAT, so 3.65 again.
        QCOMPARE(gridCodes(), (QStringList{"1", "2", "3", "4", "-D1", "-T1"}));
        QCOMPARE(sale->display2(), QStringLiteral("3.65"));
        // A 0.65 discount brings 3.65 to an even 3.00.
        run(QStringLiteral("type 0.65"));
        run(QStringLiteral("Discount"));
        QCOMPARE(sale->snapshot().NetTotal, 3.0);

        // The free crisp goes: the offer stands, the discount and the third crisp's tax go.
        run(QStringLiteral("void 0"));
        QCOMPARE(gridCodes(), (QStringList{"2", "3", "4", "-D1", "-T1"}));
        QCOMPARE(sale->snapshot().DiscountAmount, 0.0);
        run(QStringLiteral("NetTotal"));
        // Two crisps and milk: 1.60 + 1.25 − 0.40 + 0.24 = 2.69.
        QCOMPARE(sale->display2(), QStringLiteral("2.69"));

        // A crisp of the offer goes: the offer is spoiled, and stays so through a suspend.
        run(QStringLiteral("void 0"));
        run(QStringLiteral("suspend"));
        QVERIFY(sale->grid().isEmpty());
        run(QStringLiteral("resume"));
        // After resume the old offer and tax rows are still listed, and the tender keys stay off
        // until NET TOTAL works them out again.
        QCOMPARE(gridCodes(), (QStringList{"3", "4", "-D1", "-T1"}));
        QVERIFY(!sale->tenderButtonsEnabled());
        run(QStringLiteral("NetTotal"));
        QCOMPARE(gridCodes(), (QStringList{"3", "4", "-T1"}));
        QCOMPARE(sale->snapshot().OfferTotal, 0.0);
        // One crisp and milk with no offer: 0.80 + 1.25 + 0.16 VAT = 2.21.
        QCOMPARE(sale->display2(), QStringLiteral("2.21"));

        run(QStringLiteral("type 5"));
        run(QStringLiteral("Cash"));
        QCOMPARE(sale->display1(), QStringLiteral("CHANGE DUE"));
        // 5.00 − 2.21 = 2.79 change.
        QCOMPARE(sale->display2(), QStringLiteral("2.79"));
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(t.session().CurrentInvoiceId, 0);
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        // total 2.05 is the two live lines; nettotal 2.21 adds the 0.16 tax.
        QCOMPARE(inv.number(QStringLiteral("total")), 2.05);
        QCOMPARE(inv.number(QStringLiteral("discount")), 0.0);
        QCOMPARE(inv.number(QStringLiteral("nettotal")), 2.21);
        QCOMPARE(inv.number(QStringLiteral("cash")), 5.0);
        QCOMPARE(inv.number(QStringLiteral("changedue")), 2.79);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoiceoffer where invoiceid=?"), {invoiceId}).toInt(), 0);
        QCOMPARE(t.value(QStringLiteral("select sum(total) from invoicetaxes where invoiceid=?"), {invoiceId}).toDouble(),
                 0.16);
        // Only the live crisp and milk lines are saved uncancelled.
        QCOMPARE(t.value(QStringLiteral("select count(*) from sale where invoiceid=? and voidcancel=0"), {invoiceId}).toInt(),
                 2);
        QCOMPARE(t.value(QStringLiteral("select stock from item where barcode=?"), {crisps}).toInt(), 9);
        QCOMPARE(t.value(QStringLiteral("select count(*) from tempitems")).toInt(), 0);
        // No message of any kind, not only errors, over the whole sale.
        QVERIFY(t.messages().all().isEmpty());
    }

    // A tender still waiting on the keypad when its sale ended (here paid by
    // a note) is not taken on the next sale.
    void keypadTenderOfAFinishedSale()
    {
        // Card opens the keypad; the 20.00 note completes the sale first; after the milk scan
        // opens a new one, the late keypad 5 must not become a card payment.
        for (const char* step : {"dept 1 10", "NetTotal", "Card", "Note1", "scan milk", "keypad 5", "Due"})
            run(QString::fromLatin1(step));
        QCOMPARE(gridCodes(), QStringList{"1"});
        QCOMPARE(sale->snapshot().Card, 0.0);
        // The display shows the milk's 1.25, not a 5.00 card tender.
        QCOMPARE(sale->display2(), QStringLiteral("1.25"));
    }

    // No money is taken on totals the engines could not work out.
    void netTotalNeedsTheEngines()
    {
        const QString crisps = QStringLiteral("5000001");
        SaleFixture::addItem(t, crisps, QStringLiteral("Crisps"), 0.80);
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2)"));
        t.exec(QStringLiteral("insert into itemtax values(1,1,?,'VAT',0.2)"), {crisps});
        SaleFixture::scan(*sale, crisps);
        // The trigger makes every insert into invoicetaxes fail, so NET TOTAL cannot record the
        // tax.
        t.exec(QStringLiteral("create trigger taxes_locked before insert on invoicetaxes for each row "
                              "signal sqlstate '45000' set message_text = 'taxes locked'"));
        run(QStringLiteral("NetTotal"));
        t.exec(QStringLiteral("drop trigger taxes_locked"));
        QVERIFY(!t.messages().errors().isEmpty());
        QVERIFY(!sale->tenderButtonsEnabled());
        // The failed NET TOTAL leaves the display on the last line sold and adds no tax row, so no
        // tender key turns on.
        QCOMPARE(sale->display1(), QStringLiteral("Crisps"));
        QCOMPARE(gridCodes(), QStringList{"1"});

        run(QStringLiteral("NetTotal"));
        QVERIFY(sale->tenderButtonsEnabled());
        // Once the trigger is gone, NET TOTAL works: 0.80 + 0.16 VAT = 0.96.
        QCOMPARE(sale->display2(), QStringLiteral("0.96"));
    }

    // Cancel writes the totals on their own; a failure is reported and
    // flagged for its caller.
    void saveInvoiceTotalsReports()
    {
        run(QStringLiteral("dept 1 20"));
        sale->basket().addCash(5);
        sale->basket().setLayaway(15);
        // No customer 99 exists, so writing the totals fails as a whole: QueryFailed is set, one
        // error is shown and the invoice's cash stays 0.
        sale->basket().setCustomer(99, 0, 0); // gone meanwhile
        QVERIFY(!sale->SaveInvoiceTotals());
        QCOMPARE(t.session().QueryFailed, 1);
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(t.value(QStringLiteral("select cash from invoice")).toDouble(), 0.0);
        sale->basket().setCustomer(customer, 10, 50);
        // With a real customer the totals are written: 5.00 of cash, and credit 10 + 15 = 25.
        QVERIFY(sale->SaveInvoiceTotals());
        QCOMPARE(t.value(QStringLiteral("select cash from invoice")).toDouble(), 5.0);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 25.0);
    }

    void receiptWhenAutoReceiptIsOn()
    {
        t.session().AutoReceipt = true;
        for (const char* step : {"dept 1 10", "NetTotal"})
            run(QString::fromLatin1(step));
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        // Meanwhile the other till opens a sale of its own.
        t.exec(QStringLiteral("insert into invoice(date,staff) values(?,'Bob')"), {QDate(2012, 5, 9)});
        run(QStringLiteral("Note2"));
        QCOMPARE(drawer.opened, 1);
        QCOMPARE(printer->documents.size(), 1);
        // The 10.00 note completes the sale and, with AutoReceipt on, prints one receipt for this
        // till's invoice.
        QVERIFY(printer->documents.first().texts().contains(QStringLiteral("Invoice No : %1").arg(invoiceId)));
        QCOMPARE(t.session().CurrentInvoiceId, 0);
    }

    void nextSaleStartsWithoutCashBack()
    {
        for (const char* step : {"dept 1 10", "NetTotal", "type 20", "CashBack"})
            run(QString::fromLatin1(step));
        // The terminal paid the cash back out with a card payment.
        sale->basket().approveCard(10, 20);
        run(QStringLiteral("Cash"));
        QCOMPARE(pole.last(), QStringLiteral("one|Change due|20.00"));
        QCOMPARE(t.value(QStringLiteral("select cashback from invoice")).toDouble(), 20.0);
        // A new sale after completion must start with every cash back and card value at zero.
        run(QStringLiteral("dept 1 4"));
        QCOMPARE(sale->snapshot().Cashback, 0.0);
        QCOMPARE(sale->snapshot().TempCashback, 0.0);
        QCOMPARE(sale->snapshot().TempCard, 0.0);
        run(QStringLiteral("NetTotal"));
        run(QStringLiteral("type 10"));
        // The earlier cash back is not counted against the new sale, so 10 is taken with no error.
        run(QStringLiteral("CashBack")); // a new cash back is accepted
        QCOMPARE(sale->snapshot().TempCashback, 10.0);
        QVERIFY(t.messages().errors().isEmpty());
    }

    void cardTerminal_data()
    {
        QTest::addColumn<bool>("withTerminal");
        QTest::addColumn<double>("cashback");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<double>("tempCard");
        // Without a terminal the card key refuses with a message; with one it sends the request,
        // and the payment waits for approval.
        QTest::newRow("no terminal") << false << 0.0 << QStringList() << 0.0;
        QTest::newRow("payment") << true << 0.0 << QStringList{"pay 12.5"} << 12.5;
        QTest::newRow("with cash back") << true << 20.0 << QStringList{"pay 12.5 cashback 20"} << 12.5;
    }
    void cardTerminal()
    {
        QFETCH(bool, withTerminal);
        QFETCH(double, cashback);
        QFETCH(QStringList, requests);
        QFETCH(double, tempCard);
        // CardProcess makes CARD go through the terminal instead of recording a stand-alone card
        // payment.
        t.session().CardProcess = true;
        sale->setTenderDevices(&drawer, receipts.get(), withTerminal ? &terminal : nullptr);
        run(QStringLiteral("dept 1 12.5"));
        run(QStringLiteral("NetTotal"));
        if (cashback > 0) {
            run(QStringLiteral("type %1").arg(cashback));
            run(QStringLiteral("CashBack"));
        }
        run(QStringLiteral("type 12.5"));
        run(QStringLiteral("Card"));
        QCOMPARE(terminal.requests, requests);
        // TempCard holds what was asked of the terminal until it approves; Card and the grid stay
        // empty until then.
        QCOMPARE(sale->snapshot().TempCard, tempCard);
        QCOMPARE(sale->snapshot().Card, 0.0); // only the terminal's approval records it
        QVERIFY(!gridCodes().contains(QStringLiteral("-B")));
        // The typed 12.5 is used up by the request, so it cannot be tendered again.
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);
        QCOMPARE(t.messages().errors(), withTerminal ? QStringList() : QStringList{Sale::cardUnavailableMessage()});
    }

    // Whatever the basket, the receipt adds up to the penny: the lines make
    // the SUB TOTAL, SUB TOTAL less offers plus taxes less discount plus
    // surcharge makes the NET TOTAL, the tenders less the NET TOTAL make the
    // CHANGE DUE, and the screen showed the same figures. A half penny goes up.
    void receiptAddsUp_data()
    {
        QTest::addColumn<QStringList>("steps");
        // What Payment Due showed just before paying, which must match the receipt's NET TOTAL
        // less the tenders already made.
        QTest::addColumn<QString>("due");    // shown by Payment Due before paying
        QTest::addColumn<QString>("net");    // NET TOTAL on the receipt
        QTest::addColumn<QString>("change"); // on screen and on the receipt
        // 12.5 % of 3.00 is 0.375, rounded up to 0.38, leaving 2.62; the 5.00 note gives 2.38
        // change.
        QTest::newRow("12.5 % of 3.00, a 5.00 note")
            << QStringList{"dept 1 3", "NetTotal", "type 12.5", "Percent", "Discount", "Due", "Note3"} << "2.62" << "2.62"
            << "2.38";
        // 0.50 + 5 % is 0.525, rounded up to 0.53, paid exactly.
        QTest::newRow("0.50 with 5 % tax") << QStringList{"scan 5000050", "NetTotal", "Due", "type 0.53", "Cash"} << "0.53"
                                           << "0.53" << "0.00";
        // Three buns less one voided: 1.00 + 0.05 tax = 1.05, and the 5.00 note gives 3.95.
        QTest::newRow("two buns, one voided")
            << QStringList{"scan 5000050", "scan 5000050", "scan 5000050", "void 1", "NetTotal", "Due", "Note3"} << "1.05"
            << "1.05" << "3.95";
        // Two sweets at 0.90 less the offer, with VAT, come to 0.72; 1.00 paid gives 0.28 change.
        QTest::newRow("33 % off twice, with VAT")
            << QStringList{"scan 5000045", "scan 5000045", "NetTotal", "Due", "type 1", "Cash"} << "0.72" << "0.72"
            << "0.28";
        // Three crisps make 2.40 after the offer and VAT; 33 % of that is 0.792, about 0.79,
        // leaving 1.61, and the 5.00 note gives 3.39.
        QTest::newRow("crisps offer, odd percent")
            << QStringList{"scan 5000001", "scan 5000001", "scan 5000001", "NetTotal", "Discount", "percent 33", "Due",
                           "Note3"}
            << "1.61" << "1.61" << "3.39";
        // 9.99 + 1.50 surcharge = 11.49; less 2.00 coupon and 3.00 layaway leaves 6.49 due, and
        // 10.00 cash gives 3.51 change.
        QTest::newRow("surcharge, coupon, layaway and cash")
            << QStringList{"dept 1 9.99", "customer 7", "NetTotal", "type 1.5", "CreditCharge", "type 2", "Coupon",
                           "type 3", "Layaway", "Due", "type 10", "Cash"}
            << "6.49" << "11.49" << "3.51";
    }
    void receiptAddsUp()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, due);
        QFETCH(QString, net);
        QFETCH(QString, change);
        // Both product sets are added for every row, so any row can scan any of the products.
        addCrispsOnOfferWithVat();
        addOddPennies();
        // AutoReceipt makes completion print the receipt that readReceipt parses.
        t.session().AutoReceipt = true;
        QString shownDue;
        for (const QString& step : steps) {
            run(step);
            // Due is captured when its key runs, before the later tender steps change the display.
            if (step == QLatin1String("Due"))
                shownDue = sale->display2();
        }
        static const QRegularExpression pence(QStringLiteral("^-?\\d+\\.\\d\\d$"));
        // Every row the grid ever showed, including rows cleared at completion, must show a whole
        // number of pence.
        for (const GridRow& row : std::as_const(appended))
            QVERIFY2(pence.match(row.amount).hasMatch(), qPrintable(row.description + QLatin1Char(' ') + row.amount));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('\n'))));
        QCOMPARE(shownDue, due);
        QCOMPARE(sale->display1(), QStringLiteral("CHANGE DUE"));
        QCOMPARE(sale->display2(), change);

        const PrintedReceipt r = readReceipt();
        QVERIFY2(r.badAmounts.isEmpty(), qPrintable(r.badAmounts.join(QLatin1String(" | "))));
        // The live item lines must add up to the printed SUB TOTAL to the penny.
        QCOMPARE(r.lines, r.subTotal);
        const qint64 netTotal = r.totals.value(QStringLiteral("NET TOTAL"));
        QCOMPARE(Fmt::Money(netTotal / 100.0), net);
        // SUB TOTAL − offers + taxes − Discount + Card Charge must equal the printed NET TOTAL,
        // all in pence.
        QCOMPARE(r.subTotal - r.offers + r.taxes - r.totals.value(QStringLiteral("Discount"))
                     + r.totals.value(QStringLiteral("Card Charge")),
                 netTotal);
        // Missing payment labels read as 0, so only the tenders actually used count.
        const qint64 tendered = r.totals.value(QStringLiteral("Cash")) + r.totals.value(QStringLiteral("Credit/Debit Card"))
                                + r.totals.value(QStringLiteral("Coupon")) + r.totals.value(QStringLiteral("Layaway"));
        QCOMPARE(tendered - netTotal, r.totals.value(QStringLiteral("CHANGE DUE")));
        QCOMPARE(Fmt::Money(r.totals.value(QStringLiteral("CHANGE DUE")) / 100.0), change);

        // The invoice row and the offer deduction lines hold the same pence.
        const qint64 invoiceId = t.session().LastInvoiceId;
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        QCOMPARE(Fmt::Money(inv.number(QStringLiteral("nettotal"))), net);
        QCOMPARE(Fmt::Pence(inv.number(QStringLiteral("nettotal"))) * 100, qRound64(inv.number(QStringLiteral("nettotal")) * 10000));
        // The offer rows saved with no units must hold, in pence, the same deduction the receipt
        // printed.
        QCOMPARE(-Fmt::Pence(t.value(QStringLiteral("select coalesce(sum(totalamount),0) from sale where invoiceid=? and units=0"),
                                     {invoiceId})
                                 .toDouble()),
                 r.offers);
    }

    // A completion that failed leaves the money taken on the sale, and no
    // way of pressing a key counts it a second time.
    void failedCompletionNeverTakesTheMoneyTwice_data()
    {
        QTest::addColumn<QStringList>("retry");
        // Four ways of pressing for completion again after it failed; none may add cash.
        QTest::newRow("CASH with nothing typed") << QStringList{"Cash"};
        QTest::newRow("the same note again") << QStringList{"Note1"};
        QTest::newRow("the amount typed again") << QStringList{"type 20", "Cash"};
        QTest::newRow("another note") << QStringList{"Note0"};
    }
    void failedCompletionNeverTakesTheMoneyTwice()
    {
        QFETCH(QStringList, retry);
        for (const char* step : {"dept 1 12.34", "NetTotal"})
            run(QString::fromLatin1(step));
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        // Any update of an invoice row fails while this trigger exists, so completion cannot
        // finish.
        t.exec(QStringLiteral("create trigger basket_locked before update on invoice for each row "
                              "signal sqlstate '45000' set message_text = 'invoice locked'"));
        run(QStringLiteral("Note1"));
        QCOMPARE(t.messages().errors(), QStringList{InvoiceCompletion::failureMessage()});
        QVERIFY(InvoiceCompletion::failureMessage().contains(QLatin1String("Press CASH")));
        QVERIFY(t.session().InvoiceOpen);
        // The 20.00 note is kept on the sale even though completion failed.
        QCOMPARE(sale->snapshot().CashPaid, 20.0);
        QCOMPARE(sale->display1(), QStringLiteral("CASH"));
        QCOMPARE(sale->display2(), QStringLiteral("20.00"));

        // Still failing: the retry takes nothing more.
        for (const QString& step : retry)
            run(step);
        // While the fault lasts, each retry adds no cash, no row and no typed amount.
        QCOMPARE(sale->snapshot().CashPaid, 20.0);
        QCOMPARE(gridCodes(), (QStringList{"1", "-C"}));
        QCOMPARE(sale->snapshot().SaleKeypadAmount, 0.0);

        // Mended: the same retry completes with the change of the one note.
        t.exec(QStringLiteral("drop trigger basket_locked"));
        for (const QString& step : retry)
            run(step);
        QVERIFY(!t.session().InvoiceOpen);
        // After the trigger is dropped the same retry completes, and the change is that of the one
        // 20.00 note on 12.34.
        QCOMPARE(sale->display2(), QStringLiteral("7.66"));
        QCOMPARE(drawer.opened, 1);
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        QCOMPARE(inv.number(QStringLiteral("cash")), 20.0);
        QCOMPARE(inv.number(QStringLiteral("changedue")), 7.66);
    }

    // Once the basket changed after NET TOTAL, no caller takes money: not a
    // key, not a keypad Enter still pending, not a completion asked for by
    // code (the card terminal's approval).
    void noMoneyOnAStaleTotal_data()
    {
        QTest::addColumn<QString>("call");
        // Each row names one way of trying to take money after the basket has changed.
        for (const char* c : {"typed cash", "note", "finalize", "keypad card", "keypad coupon", "keypad layaway",
                              "keypad discount", "keypad percent", "keypad card charge", "discount key"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void noMoneyOnAStaleTotal()
    {
        QFETCH(QString, call);
        // A keypad asked for by a money key (or a discount in per cent) is
        // still open when a 5.00 product is scanned.
        const QHash<QString, QString> keys{{"keypad card", "Card"},         {"keypad coupon", "Coupon"},
                                           {"keypad layaway", "Layaway"},   {"keypad discount", "Discount"},
                                           {"keypad card charge", "CreditCharge"}, {"keypad percent", "Discount"}};
        // A 5.00 product whose scan changes the basket after NET TOTAL.
        SaleFixture::addItem(t, QStringLiteral("5000055"), QStringLiteral("Five"), 5.0);
        // 10.00 sold, a 10.00 coupon tendered, and the sale still open.
        for (const char* step : {"dept 1 10", "customer 7", "NetTotal", "type 10", "Coupon"})
            run(QString::fromLatin1(step));
        // For keypad rows the money key is pressed first, so its keypad is still waiting when the
        // product is scanned.
        if (keys.contains(call))
            run(keys.value(call));
        run(QStringLiteral("scan 5000055"));
        QVERIFY(!sale->tenderButtonsEnabled());
        t.messages().clear();
        // The totals and grid size before the attempt; the refused call must change neither.
        const InvoiceTotals before = sale->invoiceTotals();
        const int rows = sale->grid().size();
        if (call == QLatin1String("typed cash")) {
            run(QStringLiteral("type 5"));
            run(QStringLiteral("Cash"));
        } else if (call == QLatin1String("note")) {
            run(QStringLiteral("Note3"));
        } else if (call == QLatin1String("finalize")) {
            // FinalizePayment is the completion that code asks for, as with a card terminal's
            // approval; it returns false here.
            QVERIFY(!sale->FinalizePayment());
        } else if (call == QLatin1String("keypad percent")) {
            QCOMPARE(sale->snapshot().PendingKeypadAction, int(Sale::DiscountAction));
            run(QStringLiteral("percent 10"));
        } else if (call == QLatin1String("discount key")) {
            run(QStringLiteral("type 1"));
            run(QStringLiteral("Discount"));
        } else {
            const QHash<QString, int> actions{{"keypad card", Sale::CardAction},
                                              {"keypad coupon", Sale::CouponAction},
                                              {"keypad layaway", Sale::LayawayAction},
                                              {"keypad discount", Sale::DiscountAction},
                                              {"keypad card charge", Sale::CardChargeAction}};
            QCOMPARE(sale->snapshot().PendingKeypadAction, actions.value(call));
            run(QStringLiteral("keypad 3"));
        }
        // Every path gives the same message telling the cashier to press NET TOTAL first.
        QCOMPARE(t.messages().errors(), QStringList{TenderRules::netTotalFirstMessage()});
        QVERIFY(sale->invoiceTotals() == before);
        QCOMPARE(sale->grid().size(), rows);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(drawer.opened, 0);
        // NET TOTAL works the totals out again and money is taken.
        run(QStringLiteral("NetTotal"));
        run(QStringLiteral("Note1"));
        QVERIFY(!t.session().InvoiceOpen);
        // 10 + 5 = 15 less the 10.00 coupon leaves 5.00, so the 20.00 note gives 15.00 change.
        QCOMPARE(sale->display2(), QStringLiteral("15.00"));
    }

    // Void takes back what the line added, as the invoice keeps it, so the
    // sale's sub total is always the sum of its live lines.
    void voidTakesBackTheLinesAmount_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("units");
        // 0.125 is half a penny; 3 × 0.333 is 0.999; 3 × 0.1 is not exact in binary floating
        // point.
        QTest::newRow("a half penny price") << 0.125 << 1;
        QTest::newRow("three at a third") << 0.333 << 3;
        QTest::newRow("binary tenths") << 0.1 << 3;
    }
    void voidTakesBackTheLinesAmount()
    {
        QFETCH(double, price);
        QFETCH(int, units);
        SaleFixture::addItem(t, QStringLiteral("5000099"), QStringLiteral("Odd"), price);
        // The 1.10 department line is row 0; the odd-priced product, sold in the typed number of
        // units, becomes row 1.
        run(QStringLiteral("dept 1 1.10"));
        SaleFixture::typeUnits(*sale, units);
        run(QStringLiteral("scan 5000099"));
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        const auto liveTotal = [&] {
            return t.value(QStringLiteral("select coalesce(sum(totalamount),0) from sale where invoiceid=? and voidcancel=0"),
                           {invoiceId})
                .toDouble();
        };
        // Compared as formatted money, since the line's amount can fall between pennies.
        QCOMPARE(Fmt::Money(sale->snapshot().SubTotal), Fmt::Money(liveTotal()));
        run(QStringLiteral("void 1"));
        // Voiding row 1 must take back exactly what it added, leaving 1.1 both on the sale and in
        // the database.
        QCOMPARE(sale->snapshot().SubTotal, 1.1);
        QCOMPARE(liveTotal(), 1.1);
        run(QStringLiteral("void 0"));
        QCOMPARE(sale->snapshot().SubTotal, 0.0);
        QVERIFY(t.messages().errors().isEmpty());
    }

    // Two tills on one server: RECEIPT prints the invoice this till last
    // completed or cancelled, never the other till's newer one.
    void receiptIsThisTillsOwn()
    {
        OtherTill other(t);
        QVERIFY(other.db->isOpen());
        // This till's sale completes first; the other till's completes after, so the two invoices
        // get consecutive ids.
        for (const char* step : {"dept 1 10", "NetTotal", "Note2"})
            run(QString::fromLatin1(step));
        other.department(7);
        other.sale->NetTotalKey();
        other.sale->NoteKey(2);
        QCOMPARE(t.value(QStringLiteral("select count(*) from invoice where endtime is not null")).toInt(), 2);
        // Reads the number after the Invoice No label on the last printed document, or 0 if there
        // is none.
        const auto printedInvoice = [](const RecordingPrinter& p) {
            for (const QString& line : p.documents.last().texts())
                if (line.startsWith(QLatin1String("Invoice No : ")))
                    return line.mid(13).toInt();
            return 0;
        };
        sale->Receipt();
        other.sale->Receipt();
        // Each till prints its own last invoice, not the newest one on the server.
        QCOMPARE(printedInvoice(*printer), 1);
        QCOMPARE(printedInvoice(other.printer), 2);

        // A cancelled sale is this till's last invoice too.
        run(QStringLiteral("dept 1 4"));
        // Cancelling this till's new sale makes that invoice this till's last, even though the
        // other till then completes a newer one.
        sale->Cancel();
        other.department(3);
        other.sale->NetTotalKey();
        other.sale->NoteKey(3);
        sale->Receipt();
        QCOMPARE(printedInvoice(*printer), 3);
        QVERIFY(printer->documents.last().texts().join(QLatin1Char('\n')).contains(QLatin1String("THIS INVOICE CANCELLED")));
        QVERIFY(t.messages().errors().isEmpty());
    }

    // Two tills put a layaway on the same account, each within the limit
    // as it read the balance: the second completion finds the balance
    // raised by the first and is refused, with nothing written.
    void layawayLimitHoldsAcrossTills()
    {
        OtherTill other(t);
        // This till puts a 30 layaway on customer 7, who owes 10.
        for (const char* step : {"dept 1 40", "customer 7", "NetTotal", "type 30", "Layaway"})
            run(QString::fromLatin1(step));
        other.department(35);
        other.sale->SetCustomer(customer);
        other.sale->NetTotalKey();
        // The other till does the same for its own sale, directly through the keypad's return.
        other.sale->TenderKeypadReturn(Sale::LayawayAction, 30);
        QCOMPARE(other.sale->snapshot().LayawayAmount, 30.0); // 10 + 30 is within 50 as this till read it
        QVERIFY(t.messages().errors().isEmpty());

        // This till completes first, so the customer now owes 40.
        run(QStringLiteral("Note2"));
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 40.0);

        const qint64 otherInvoice = other.session.CurrentInvoiceId;
        // The other till's completion reads 40 + 30 = 70, over 50, and is refused: no drawer,
        // invoice still open, nothing written.
        other.sale->NoteKey(3);
        QCOMPARE(t.messages().errors(), QStringList{InvoiceCompletion::overLimitMessage()});
        QVERIFY(other.session.InvoiceOpen);
        QCOMPARE(other.drawer.opened, 0);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 40.0);
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {otherInvoice}).first();
        QVERIFY(inv.isNull(QStringLiteral("endtime")));
        QCOMPARE(inv.number(QStringLiteral("layaway")), 0.0);
    }

    void failedCompletionKeepsTheSale()
    {
        run(QStringLiteral("dept 1 20"));
        SaleFixture::scan(*sale, SaleFixture::Milk);
        // 20.00 + 1.25 = 21.25; with the 15.00 layaway, the 6.25 typed is exactly what is left.
        for (const char* step : {"customer 7", "NetTotal", "type 15", "Layaway", "type 6.25"})
            run(QString::fromLatin1(step));
        const QList<GridRow> rowsBefore = sale->grid().rows();
        const qint64 invoiceId = t.session().CurrentInvoiceId;
        // Deleting from tempitems fails, so completion cannot clear the basket and must roll back.
        t.exec(QStringLiteral("create trigger basket_locked before delete on tempitems for each row "
                              "signal sqlstate '45000' set message_text = 'basket locked'"));
        t.messages().clear();
        // Counts saleCompleted signals, to show that a failed completion sends none.
        QSignalSpy completed(&t.events(), &TillEvents::saleCompleted);

        run(QStringLiteral("Cash"));
        QCOMPARE(completed.size(), 0);

        QCOMPARE(t.messages().errors(), QStringList{InvoiceCompletion::failureMessage()});
        QCOMPARE(drawer.opened, 0);
        QVERIFY(t.session().InvoiceOpen);
        QCOMPARE(t.session().CurrentInvoiceId, invoiceId);
        // The rows that were there before must be unchanged; rows after them are not checked.
        QCOMPARE(sale->grid().rows().mid(0, rowsBefore.size()), rowsBefore);
        QCOMPARE(sale->snapshot().CashPaid, 6.25);
        QCOMPARE(sale->snapshot().LayawayAmount, 15.0);
        QVERIFY(sale->tenderButtonsEnabled());
        const Row inv = t.db().query(QStringLiteral("select * from invoice where invoiceid=?"), {invoiceId}).first();
        QVERIFY(inv.isNull(QStringLiteral("endtime")));
        QCOMPARE(inv.number(QStringLiteral("cash")), 0.0);
        // Credit stays 10 and tempitems keeps its row, so none of the failed completion's writes
        // were kept.
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 10.0);
        QCOMPARE(t.value(QStringLiteral("select count(*) from tempitems where invoiceid=?"), {invoiceId}).toInt(), 1);

        // Once the fault is gone, CASH with nothing typed completes it.
        t.exec(QStringLiteral("drop trigger basket_locked"));
        // CASH with nothing typed uses the 6.25 already tendered and completes; credit rises to 25
        // and the signal carries this invoice's id.
        run(QStringLiteral("Cash"));
        QCOMPARE(drawer.opened, 1);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed.first().first().toLongLong(), invoiceId);
        QVERIFY(!t.session().InvoiceOpen);
        QCOMPARE(t.value(QStringLiteral("select cash from invoice where invoiceid=?"), {invoiceId}).toDouble(), 6.25);
        QCOMPARE(t.value(QStringLiteral("select credit from customer where customerid=?"), {customer}).toDouble(), 25.0);
    }
};

QTEST_GUILESS_MAIN(TestSaleTendering)
#include "test_saletendering.moc"
