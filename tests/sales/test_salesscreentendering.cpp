/*
 * Pays for sales on the real frmSales buttons instead of calling Sale directly. init resets the
 * session with a named staff member and wires a Sale to a recording cash drawer, a recording
 * printer behind Receipts, no card terminal, and a registry whose small-keypad entry is a bare
 * widget, then loads the screen once. Tests scan codes as typed keys ending in Ctrl+J, press keys
 * by object name, and read the two display labels and the grid's description and amount columns.
 * They then check how often the drawer opened, what was printed and what the invoice row holds.
 */
#include "core/keypad.h"
#include "core/screens/screenregistry.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "recordingdevices.h"
#include "salefixture.h"
#include "sales/sale.h"
#include "sales/screens/frmsales.h"
#include "testdatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace SaleFixture;

/// Paying for a sale on the sales screen, offscreen, by control name: from
/// the scanned lines through NET TOTAL and the tenders to the drawer and
/// the printed receipt.
class TestSalesScreenTendering : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_screentendering")};
    Keypad keypad;
    RecordingPoleDisplay pole;
    RecordingCashDrawer drawer;
    std::unique_ptr<RecordingPrinter> printer;
    std::unique_ptr<Receipts> receipts;
    std::unique_ptr<ScreenRegistry> screens;
    std::unique_ptr<QWidget> keypadWindow;
    std::unique_ptr<Sale> sale;
    std::unique_ptr<frmSales> sales;

    // Crisps' barcode, used when adding the product and when scanning it.
    const QString crisps = QStringLiteral("5000001");

    // Returns null when no button has that name; click turns that into a test failure.
    QPushButton* key(const QString& name) { return sales->findChild<QPushButton*>(name); }
    void click(const QString& name)
    {
        QPushButton* b = key(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickAll(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            click(QString::fromLatin1(n));
    }
    void scan(const QString& code)
    {
        QTest::keyClicks(sales.get(), code);
        QTest::sendKeyEvent(QTest::Click, sales.get(), Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
    }
    QString display(int n) { return sales->findChild<QLabel*>(QStringLiteral("lblDisplay%1").arg(n))->text(); }
    // Each grid row is read as description|amount, for example Crisps|0.80, so a whole grid is
    // compared in one QCOMPARE.
    QStringList gridRows()
    {
        QAbstractItemModel* m = sales->findChild<QTableView*>(QStringLiteral("flexGridSale"))->model();
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 1).data().toString() + QLatin1Char('|') + m->index(r, 2).data().toString();
        return rows;
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // A fresh Session clears AutoReceipt and any open invoice from the last test;
        // offerTaxAndNote turns AutoReceipt on itself.
        t.session() = Session();
        t.session().CurrentStaff = QStringLiteral("Ann");
        keypad = Keypad();
        drawer.opened = 0;
        // Rebuilt per test so the documents list starts empty.
        printer = std::make_unique<RecordingPrinter>(40);
        receipts = std::make_unique<Receipts>(t.till(), *printer);
        screens = std::make_unique<ScreenRegistry>();
        keypadWindow = std::make_unique<QWidget>();
        screens->registerScreen(QStringLiteral("frmSmallKeypad"), keypadWindow.get());
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        // The null third device means no card terminal: the CARD key records a stand-alone card
        // payment straight away.
        sale->setTenderDevices(&drawer, receipts.get(), nullptr);
        sales = std::make_unique<frmSales>(*sale, keypad, screens.get());
        screens->registerScreen(QStringLiteral("frmSales"), sales.get());
        // Captions and keys are loaded here once, so the tests only need to show the screen.
        sales->LoadOnce();
    }
    void cleanup()
    {
        sales.reset();
        sale.reset();
        keypadWindow.reset();
        screens.reset();
    }

    // Two bags of crisps under "2 for 1.20" with VAT at 20 %, paid with the
    // 5.00 note.
    void offerTaxAndNote()
    {
        // Crisps at 0.80 under offer 1, two for 1.20, with tax 1, VAT at 20 %.
        addItem(t, crisps, QStringLiteral("Crisps"), 0.80);
        t.exec(QStringLiteral("insert into offer(offerid,name,activate) values(1,'2 for 1.20','Yes')"));
        t.exec(QStringLiteral("insert into offergroup values(1,1,2,1.20,0)"));
        t.exec(QStringLiteral("insert into offeritem values(1,?,'Yes',1)"), {crisps});
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2)"));
        t.exec(QStringLiteral("insert into itemtax values(1,1,?,'VAT',0.2)"), {crisps});
        t.session().AutoReceipt = true;
        sales->show();

        scan(crisps);
        scan(crisps);
        // The note keys stay disabled until NET TOTAL has worked out the offers and taxes.
        QVERIFY(!key(QStringLiteral("cmdNote(3)"))->isEnabled());
        click(QStringLiteral("cmdNetTotal"));
        QCOMPARE(display(1), QStringLiteral("NET TOTAL"));
        QCOMPARE(display(2), QStringLiteral("1.44"));
        // 0.80 + 0.80 = 1.60, the offer takes 0.40 off to 1.20, VAT at 20 % adds 0.24, so NET
        // TOTAL is 1.44.
        QCOMPARE(gridRows(), (QStringList{"Crisps|0.80", "Crisps|0.80", "2 for 1.20|-0.40", "VAT|0.24"}));

        click(QStringLiteral("cmdNote(3)"));
        QCOMPARE(display(1), QStringLiteral("CHANGE DUE"));
        QCOMPARE(display(2), QStringLiteral("3.56"));
        // The 5.00 note covers 1.44 and completes the sale: change 5.00 − 1.44 = 3.56, the grid is
        // cleared, the drawer opens once and AutoReceipt prints one receipt.
        QVERIFY(gridRows().isEmpty());
        QVERIFY(!key(QStringLiteral("cmdCash"))->isEnabled());
        QCOMPARE(drawer.opened, 1);
        QCOMPARE(printer->documents.size(), 1);
        // simplified collapses the padding between a label and its amount, so Crisps with its
        // right-aligned 0.80 reads Crisps 0.80.
        QStringList printed;
        for (const QString& line : printer->documents.first().texts())
            printed << line.simplified();
        QCOMPARE(printed.count(QStringLiteral("Crisps 0.80")), 2);
        for (const char* line : {"Offer Deductions", "2 for 1.20 -0.40", "Taxes", "VAT 0.24", "Cash 5.00",
                                 "NET TOTAL 1.44", "CHANGE DUE 3.56"})
            QVERIFY2(printed.contains(QString::fromLatin1(line)), line);
    }

    // The keypad's percent Enter for a discount, then cash in part and the
    // rest by card on a stand-alone machine, completed by CASH alone.
    void discountAndSplitPayment()
    {
        sales->show();
        // Typing 2, 0, 0, 0 builds 20.00, which Grocery sells before NET TOTAL.
        clickAll({"cmd2", "cmd0", "cmd0", "cmd0", "cmdmnu(0)", "cmdNetTotal"});
        QCOMPARE(display(2), QStringLiteral("20.00"));

        click(QStringLiteral("cmdDiscount"));
        QVERIFY(keypadWindow->isVisible());
        // KeypadPercentEnter takes the percentage path, so 10 % of 20.00 gives a 2.00 discount and
        // 18.00 left to pay.
        keypad.Result.Percent = 10;
        keypad.KeypadPercentEnter();
        QCOMPARE(display(1), QStringLiteral("DISCOUNT"));
        QCOMPARE(display(2), QStringLiteral("2.00"));

        // Typed amounts followed by CASH and then CARD are partial tenders: 10.00 cash, then 8.00
        // card, which covers the 18.00.
        clickAll({"cmd1", "cmd0", "cmd0", "cmd0", "cmdCash"});
        QCOMPARE(display(1), QStringLiteral("CASH"));
        QCOMPARE(display(2), QStringLiteral("10.00"));
        clickAll({"cmd8", "cmd0", "cmd0", "cmdCard"});
        QCOMPARE(display(1), QStringLiteral("CARD PAYMENT"));
        QCOMPARE(gridRows(),
                 (QStringList{"Grocery|20.00", "Discount|2.00", "Cash Payment|10.00", "Card Payment|8.00"}));
        // Partial payments do not open the drawer; only completion does.
        QCOMPARE(drawer.opened, 0);

        // CASH with nothing typed completes a sale whose remaining due is 0, so the change is 0.00
        // and the drawer opens once.
        click(QStringLiteral("cmdCash"));
        QCOMPARE(display(1), QStringLiteral("CHANGE DUE"));
        QCOMPARE(display(2), QStringLiteral("0.00"));
        QCOMPARE(drawer.opened, 1);
        QVERIFY(printer->documents.isEmpty()); // AutoReceipt is off
        const Row inv = t.db().query(QStringLiteral("select * from invoice")).first();
        QCOMPARE(inv.number(QStringLiteral("discount")), 2.0);
        QCOMPARE(inv.number(QStringLiteral("nettotal")), 18.0);
        QCOMPARE(inv.number(QStringLiteral("cash")), 10.0);
        QCOMPARE(inv.number(QStringLiteral("card")), 8.0);
    }
};

QTEST_MAIN(TestSalesScreenTendering)
#include "test_salesscreentendering.moc"
