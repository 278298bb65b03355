/*
 * Drives the paper allocation screen through WholeTill on a freshly reset test database, the way a
 * user would: codes are scanned into its boxes, the quantity is set through the small keypad, and
 * Allocate and Close are clicked. The helpers look widgets up by object name on a named screen, so
 * each check reads the live form. Before every test, init resets the database and logs in as
 * Administrator, and cleanup stops the program afterwards. The single test therefore starts from
 * empty tables and inserts the item and tax rows it needs.
 */
#include "core/keypad.h"
#include "wholetill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// The paper allocation screen inside the whole program: opened from the
/// stock control menu, a paper scanned and booked with the keypad's
/// quantity, an unknown code clearing the product, Close taxing the day's
/// invoice and going back to the menu.
class TestPaperScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_paperscreen")};
    // Built from t, which is declared first and so already constructed when the program is started
    // on it.
    WholeTill till{t};

    // Looked up anew on each call, so the result always reflects the running program; the name
    // defaults to the paper allocation form.
    QWidget* screen(const char* name = "frmPaperAllocation") { return till.screen(QString::fromLatin1(name)); }
    // Finds a child of the given form by object name. The form defaults to the paper allocation
    // screen and the type defaults to a button.
    template <typename T = QPushButton> T* control(const char* name, const char* form = "frmPaperAllocation")
    {
        return till.control<T>(form, name);
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    // Acts like a barcode scanner: it types the code into the chosen box and then presses Return,
    // after which the screen's lookup result is checked.
    void scan(const char* into, const QString& code)
    {
        QTest::keyClicks(box(into), code);
        QTest::keyClick(box(into), Qt::Key_Return);
    }
    // Clicking the quantity box must open the small keypad aimed at the paper allocation target.
    // The helper then puts the value into the keypad's result and presses Enter, as the keypad
    // itself would. For this target 0.05 appears as 5 in the box, and 327.68 as 32768, one past
    // the 32767 limit.
    void keypad(double value)
    {
        click(box("txtQuantity"));
        QVERIFY(screen("frmSmallKeypad")->isVisible());
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::PaperAllocation));
        till.app().keypad().Result.Value = value;
        till.app().keypad().KeypadEnter();
    }
    // Joins barcode, description and quantity with '|', so a fully emptied screen reads "||".
    QString boxes()
    {
        return QStringList{box("txtBarcode")->text(), box("txtDescription")->text(), box("txtQuantity")->text()}.join(
            QLatin1Char('|'));
    }

private slots:
    // The settings are written once for the whole run, and a failure reports the error text.
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    // Every test starts on a reset database with the program logged in as Administrator.
    void init()
    {
        t.reset();
        QVERIFY(till.start(QStringLiteral("Administrator")));
    }
    void cleanup() { till.stop(); }

    void scannedCountedAllocatedAndClosed()
    {
        // One item at 0.80 a unit with 20 in stock, linked through itemtax to a tax of 0.2.
        t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,stock) "
                              "values('5010001','Echo','News',0.80,6.00,12,20)"));
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2)"));
        t.exec(QStringLiteral("insert into itemtax(itemid,taxid,barcode) values(1,1,'5010001')"));

        screen("frmStockControl")->show();
        // Opening the screen from the stock control menu already creates the paperallocation row
        // read below; its invoice receives every booking made on the screen.
        click(control("cmdPaperRoundAllocation", "frmStockControl"));
        QVERIFY(screen()->isVisible());
        QCOMPARE(screen()->windowTitle(), QStringLiteral("Paper Allocation"));
        // Each of the three boxes must be the buddy of at least one label on the screen.
        for (const char* name : {"txtBarcode", "txtDescription", "txtQuantity"}) {
            bool labelled = false;
            for (QLabel* l : screen()->findChildren<QLabel*>())
                labelled = labelled || l->buddy() == box(name);
            QVERIFY2(labelled, name);
        }
        QCOMPARE(control("cmdSave")->text(), QStringLiteral("Allocate"));
        const qint64 pid = t.value(QStringLiteral("select invoiceid from paperallocation")).toLongLong();
        QVERIFY(pid > 0);

        // The scanner may type into any of the three boxes.
        scan("txtQuantity", QStringLiteral("5010001"));
        // Scanning into the quantity box still fills the barcode and description, and the quantity
        // is reset to 0.
        QCOMPARE(boxes(), QStringLiteral("5010001|Echo|0"));
        keypad(0.05); // 5 typed
        QCOMPARE(box("txtQuantity")->text(), QStringLiteral("5"));
        // Allocate asks for one confirmation and then books 5 units at 0.80, a total of 4 on the
        // allocation's invoice. Stock drops from 20 to 15.
        click(control("cmdSave"));
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to add this item ?")});
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',invoiceid,units,totalamount) from sale")).toString(),
                 QStringLiteral("%1|5|4").arg(pid));
        QCOMPARE(t.value(QStringLiteral("select stock from item")).toInt(), 15);

        // A code not found leaves nothing to book.
        t.messages().clear();
        // Besides reporting the error, the unknown code empties all three boxes, including the one
        // previously filled.
        scan("txtBarcode", QStringLiteral("999"));
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Barcode not found.")});
        QCOMPARE(boxes(), QStringLiteral("||"));
        // Save with empty boxes is refused with its own message, and the sale count stays 1.
        click(control("cmdSave"));
        QCOMPARE(t.messages().errors().last(), QStringLiteral("Please scan barcode"));
        QCOMPARE(t.value(QStringLiteral("select count(*) from sale")).toInt(), 1);

        // A quantity beyond what one allocation takes is refused at the keypad.
        scan("txtDescription", QStringLiteral("5010001"));
        keypad(327.68);
        // The box keeps 0 rather than the refused amount.
        QCOMPARE(box("txtQuantity")->text(), QStringLiteral("0"));
        QCOMPARE(t.messages().errors().last(), QStringLiteral("Quantity should not be more than 32767"));

        // Close returns to stock control and taxes the invoice: 4 plus VAT at 0.2 gives a net
        // total of 4.8, and the same figure lands in the allocation's total.
        click(control("cmdClose"));
        QVERIFY(!screen()->isVisible());
        QVERIFY(screen("frmStockControl")->isVisible());
        QCOMPARE(t.value(QStringLiteral("select nettotal from invoice where invoiceid=?"), {pid}).toDouble(), 4.8);
        QCOMPARE(t.value(QStringLiteral("select total from paperallocation")).toDouble(), 4.8);
    }
};

QTEST_MAIN(TestPaperScreen)
#include "test_paperscreen.moc"
