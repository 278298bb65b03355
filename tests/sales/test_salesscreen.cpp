/*
 * Drives the sales screen and the items page offscreen, as a cashier would. Each test clicks
 * buttons found by object name, types scanner codes that end with a Ctrl+J line feed, and then
 * checks the sale grid, the two display labels, the summary label and the database. init builds a
 * fresh database with milk in it, a default keypad, a pole recorder, a screen registry, the Sale
 * and both screens, and cleanup destroys them in reverse order. A bare widget is registered as the
 * small keypad, so its visibility shows whether a key asked for the keypad. Most tests call
 * LoadOnce and show the screen before touching any key, so captions exist and visibility checks
 * mean something.
 */
#include "core/keypad.h"
#include "core/screens/dialogmessages.h"
#include "core/screens/frmconfirm.h"
#include "core/screens/frmmessage.h"
#include "core/screens/touchkey.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "core/screens/screenregistry.h"
#include "core/screens/touchstyle.h"
#include "recordingdevices.h"
#include "salefixture.h"
#include "sales/sale.h"
#include "sales/screens/frmitems.h"
#include "sales/screens/frmsales.h"
#include "testdatabase.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace SaleFixture;

/// The sales screen and the items page driven offscreen by control name.
class TestSalesScreen : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_screen")};
    // Reassigned to a default Keypad in init, so a Result or Prompt left by one test never reaches
    // the next.
    Keypad keypad;
    RecordingPoleDisplay pole;
    // Screens find each other through the names registered here: frmSales opens whatever is
    // registered as frmSmallKeypad, and the items page is registered as frmItems.
    std::unique_ptr<ScreenRegistry> screens;
    // Stands in for the small keypad window. It is only shown and hidden, so isVisible tells
    // whether the sale asked for an amount.
    std::unique_ptr<QWidget> keypadWindow;
    std::unique_ptr<Sale> sale;
    std::unique_ptr<frmSales> sales;
    std::unique_ptr<frmItems> items;

    // findChild searches the whole widget tree. It returns null when no child has the name or when
    // the child is not a T, and the warning names the missing control before a caller dereferences
    // it.
    template <typename T = QPushButton> T* control(QWidget* screen, const QString& name)
    {
        T* w = screen->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    // Fails the test when the button is missing or disabled, so a click never silently lands on a
    // greyed-out key.
    void click(QWidget* screen, const QString& name)
    {
        QPushButton* b = control(screen, name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // In the sale grid, column 1 holds the line's description and column 2 its amount, as the
    // checks below read them; for example row 0 after scanning milk reads Milk and 1.25.
    QString cell(int row, int column)
    {
        auto* grid = control<QTableView>(sales.get(), QStringLiteral("flexGridSale"));
        return grid->model()->index(row, column).data().toString();
    }
    // What a scanner ending its code with a line feed (Ctrl+J) sends.
    static void lineFeed(QWidget* w)
    {
        // The key event carries Ctrl+J with a line-feed text, the pair a scanner produces, and not
        // a Return key, so the screen's scanner handling is what is exercised.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
    }
    void scanInto(QWidget* w, const QString& code)
    {
        // keyClicks sends each character of the code as its own key press to the widget, which is
        // how the screen's barcode buffer fills.
        QTest::keyClicks(w, code);
        lineFeed(w);
    }
    QString display(int n)
    {
        // n picks lblDisplay1 (top line, description or mode word) or lblDisplay2 (amount), the
        // same two lines the tests compare after each key.
        return control<QLabel>(sales.get(), QStringLiteral("lblDisplay%1").arg(n))->text();
    }

private slots:
    // Applied once before any test, so button sizes, fonts and the active highlight measured later
    // come from the till's own style and not the default one.
    void initTestCase()
    {
        // The program's own look, as the real till runs it.
        TouchStyle::apply(*qApp);
    }
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        // A fresh Sale, screens and registry per test mean no half-typed amount, open mode or open
        // invoice carries over.
        keypad = Keypad();
        pole.calls.clear();
        screens = std::make_unique<ScreenRegistry>();
        keypadWindow = std::make_unique<QWidget>();
        // Registered before frmSales is built, so the screen can find the keypad as soon as it
        // exists.
        screens->registerScreen(QStringLiteral("frmSmallKeypad"), keypadWindow.get());
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        sales = std::make_unique<frmSales>(*sale, keypad, screens.get());
        items = std::make_unique<frmItems>(*sale, screens.get());
        screens->registerScreen(QStringLiteral("frmSales"), sales.get());
        screens->registerScreen(QStringLiteral("frmItems"), items.get());
        // Milk is the one product every test can scan; other products are added by the tests that
        // need them.
        addMilk(t);
    }
    void cleanup()
    {
        // Widgets built on the sale are destroyed before the sale, and the registry last, the
        // reverse of init.
        items.reset();
        sales.reset();
        sale.reset();
        keypadWindow.reset();
        screens.reset();
    }

    void everyKeyIsThere_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Each pair is an object name and the exact caption its button must show after LoadOnce,
        // covering department, digit, mode, note and tender keys.
        const char* const keys[][2] = {{"cmdmnu(0)", "Grocery"},
                                       {"cmdmnu(7)", "Pay Zone"},
                                       {"cmdmnu(8)", "Lottery"},
                                       {"cmdmnu(24)", "Department 25"},
                                       {"cmdMore", "MORE DEPARTMENTS >>"},
                                       {"cmdBack", "<<BACK"},
                                       {"cmdItems", "ITEMS MODE"},
                                       {"cmd0", "0"},
                                       {"cmd9", "9"},
                                       {"cmd00", "00"},
                                       {"cmdC", "C"},
                                       {"cmdX", "X"},
                                       {"cmdBackSlash", "<"},
                                       {"cmdPercent", "%"},
                                       {"cmdPriceInquiry", "Price Inquiry"},
                                       {"cmdStockInquiry", "Stock Inquiry"},
                                       {"cmdPriceReduct", "Price Reduct"},
                                       {"cmdCustomer", "Customer"},
                                       {"cmdNote(0)", "50.00"},
                                       {"cmdNote(3)", "5.00"},
                                       {"cmdNetTotal", "NET TOTAL"},
                                       {"cmdDue", "Payment Due"},
                                       {"cmdCash", "CASH"},
                                       {"cmdCard", "CARD"},
                                       {"cmdCoupon", "Coupon"},
                                       {"cmdLayaway", "Layaway"},
                                       {"cmdCashBack", "Cash Back"},
                                       {"cmdDiscount", "Discount"},
                                       {"cmdCreditCharge", "Credit Card Charge"},
                                       {"cmdVoid", "Void"},
                                       {"cmdCancel", "Cancel"},
                                       {"cmdNoSale", "No Sale"},
                                       {"cmdSuspend", "Suspend"},
                                       {"cmdResume", "Resume"},
                                       {"cmdReceipt", "RECEIPT"},
                                       {"cmdHome", "Home"}};
        // The row name is the button's object name, so a failure names the missing key.
        for (const auto& k : keys)
            QTest::newRow(k[0]) << QString::fromLatin1(k[0]) << QString::fromLatin1(k[1]);
    }
    void everyKeyIsThere()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        sales->LoadOnce();
        QPushButton* b = control(sales.get(), name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // 48 pixels is the smallest height the tests accept for a finger-sized key, here and in
        // looksLikeATill.
        QVERIFY(b->minimumHeight() >= 48);
    }

    void scannerTypesIntoTheScreen()
    {
        sales->LoadOnce();
        sales->show();
        // Milk sells at 1.25, so one scan must give one grid line and put Milk and 1.25 on the two
        // display lines.
        scanInto(sales.get(), Milk);
        QCOMPARE(sale->grid().size(), 1);
        QCOMPARE(cell(0, 1), QStringLiteral("Milk"));
        QCOMPARE(cell(0, 2), QStringLiteral("1.25"));
        QCOMPARE(display(1), QStringLiteral("Milk"));
        QCOMPARE(display(2), QStringLiteral("1.25"));

        // Keys that arrive on a button still reach the scanner buffer, and a
        // space in a code does not press the button.
        QPushButton* grocery = control(sales.get(), QStringLiteral("cmdmnu(0)"));
        // The space is typed while the Grocery button has focus; had it pressed the button, a
        // department line would be added and the keypad would open.
        QTest::keyClicks(grocery, QStringLiteral("12 34"));
        QCOMPARE(sale->snapshot().barcode, QStringLiteral("12 34"));
        lineFeed(grocery);
        // Only the Ctrl+J sends the buffered code, and 12 34 matches no product, so the error is
        // recorded and the grid keeps its one milk line.
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Product not found in database")});
        QCOMPARE(sale->grid().size(), 1);
        QVERIFY(!keypadWindow->isVisible());
    }

    void departmentsByTouch()
    {
        sales->LoadOnce();
        sales->show();
        // Typing 1, 2 and 5 builds 1.25 on the second display line before any department is
        // pressed.
        for (const char* key : {"cmd1", "cmd2", "cmd5"})
            click(sales.get(), QString::fromLatin1(key));
        QCOMPARE(display(2), QStringLiteral("1.25"));
        click(sales.get(), QStringLiteral("cmdmnu(0)"));
        // The grid reaches two lines, both Grocery at 1.25, so a second press of the same
        // department with nothing typed sells again at the same amount.
        click(sales.get(), QStringLiteral("cmdmnu(0)"));
        QCOMPARE(sale->grid().size(), 2);
        QCOMPARE(cell(1, 1), QStringLiteral("Grocery"));
        QCOMPARE(cell(1, 2), QStringLiteral("1.25"));

        // Nothing typed on another department: the keypad opens, and its
        // Enter reaches the sale through the registered receiver.
        QVERIFY(!keypadWindow->isVisible());
        click(sales.get(), QStringLiteral("cmdmnu(1)"));
        QVERIFY(keypadWindow->isVisible());
        // The keypad's Result is filled in as the keypad window would fill it, 2.00 each for 3
        // units, and KeypadEnter hands it to the sale: 3 × 2.00 gives 6.00.
        keypad.Result.Value = 2.0;
        keypad.Result.Quantity = 3;
        keypad.KeypadEnter();
        QCOMPARE(cell(2, 1), QStringLiteral("3 X Alcohol"));
        QCOMPARE(cell(2, 2), QStringLiteral("6.00"));
        QCOMPARE(display(1), QStringLiteral("3 X Alcohol"));

        // The second page stays up while selling from it.
        auto* more = control<QFrame>(sales.get(), QStringLiteral("fraDepartments"));
        QVERIFY(!more->isVisible());
        click(sales.get(), QStringLiteral("cmdMore"));
        QVERIFY(more->isVisible());
        // 5 and then 00 build 5.00, which Lottery sells as the fourth line.
        click(sales.get(), QStringLiteral("cmd5"));
        click(sales.get(), QStringLiteral("cmd00"));
        click(sales.get(), QStringLiteral("cmdmnu(8)"));
        QCOMPARE(cell(3, 1), QStringLiteral("Lottery"));
        QCOMPARE(cell(3, 2), QStringLiteral("5.00"));
        QVERIFY(more->isVisible());
        click(sales.get(), QStringLiteral("cmdBack"));
        QVERIFY(!more->isVisible());
        // The sale table holds every line: 1.25 + 1.25 + 6.00 + 5.00 = 13.50.
        QCOMPARE(t.value(QStringLiteral("select sum(totalamount) from sale")).toDouble(), 13.5);
    }

    void backOfficeChangesReachTheKeys()
    {
        sales->LoadOnce();
        // Reads a key's caption at the moment of the call, so each comparison sees what the screen
        // shows now.
        auto keyText = [this](const char* name) { return control(sales.get(), QString::fromLatin1(name))->text(); };
        QCOMPARE(keyText("cmdmnu(4)"), QStringLiteral("Confectionary"));
        QCOMPARE(keyText("cmdNote(1)"), QStringLiteral("20.00"));
        // New rows go straight into the database; the keys keep their old captions until the
        // matching catalogueChanged event is emitted.
        t.exec(QStringLiteral("insert into category values(5,'Sweets')"));
        t.exec(QStringLiteral("insert into note values(2,25,'25 POUNDS')"));
        // Only the event makes the screen read them again.
        QCOMPARE(keyText("cmdmnu(4)"), QStringLiteral("Confectionary"));
        // The Departments event refreshes only the department keys, so the note key keeps 20.00
        // until the Notes event.
        emit t.events().catalogueChanged(TillEvents::Catalogue::Departments);
        QCOMPARE(keyText("cmdmnu(4)"), QStringLiteral("Sweets"));
        QCOMPARE(keyText("cmdNote(1)"), QStringLiteral("20.00"));
        emit t.events().catalogueChanged(TillEvents::Catalogue::Notes);
        QCOMPARE(keyText("cmdNote(1)"), QStringLiteral("25 POUNDS"));

        // The note key tenders its new value.
        scan(*sale, Milk);
        click(sales.get(), QStringLiteral("cmdNetTotal"));
        click(sales.get(), QStringLiteral("cmdNote(1)"));
        QCOMPARE(display(1), QStringLiteral("CHANGE DUE"));
        QCOMPARE(display(2), QStringLiteral("23.75"));
    }

    void itemsPageSellsAProduct()
    {
        // Builds barcodes 77001 to 77040 by zero-padding i to three digits (i = 7 gives 77007), 40
        // products at 0.50 in Grocery, more than the page's 35 checked buttons.
        for (int i = 1; i <= 40; ++i)
            addItem(t, QStringLiteral("77%1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Tin %1").arg(i), 0.5, 1, 1, 5, QStringLiteral("Grocery"), 1);
        sales->LoadOnce();
        sales->show();
        // In items mode the mode key's caption flips, and a department key opens the items page
        // for that department instead of selling a line.
        click(sales.get(), QStringLiteral("cmdItems"));
        QCOMPARE(control(sales.get(), QStringLiteral("cmdItems"))->text(),
                 QStringLiteral("DEPARTMENTS MODE"));
        click(sales.get(), QStringLiteral("cmdmnu(0)"));
        QVERIFY(items->isVisible());
        QCOMPARE(control(items.get(), QStringLiteral("cmdItem(0)"))->text(), QStringLiteral("Tin 1"));
        QCOMPARE(control(items.get(), QStringLiteral("cmdItem(34)"))->text(), QStringLiteral("Tin 35"));
        // Each item key carries the product's price as its note, formatted to two decimals.
        QCOMPARE(control<TouchKey>(items.get(), QStringLiteral("cmdItem(0)"))->note(), QStringLiteral("0.50"));
        QVERIFY(sale->grid().isEmpty());

        // Typing 3 and X sets a quantity that the item key then sells: 3 × 0.50 gives 1.50, and
        // the items page closes after the sale.
        click(sales.get(), QStringLiteral("cmd3"));
        click(sales.get(), QStringLiteral("cmdX"));
        click(items.get(), QStringLiteral("cmdItem(2)"));
        QVERIFY(!items->isVisible());
        QCOMPARE(cell(0, 1), QStringLiteral("3 X Tin 3"));
        QCOMPARE(cell(0, 2), QStringLiteral("1.50"));

        // A department with fewer products leaves the other buttons blank.
        click(sales.get(), QStringLiteral("cmdmnu(3)"));
        QCOMPARE(control(items.get(), QStringLiteral("cmdItem(0)"))->text(), QString());
        QCOMPARE(control<TouchKey>(items.get(), QStringLiteral("cmdItem(0)"))->note(), QString());
        QVERIFY(!control(items.get(), QStringLiteral("cmdItem(0)"))->isEnabled());
        click(items.get(), QStringLiteral("cmdBack"));
        QVERIFY(!items->isVisible());
    }

    void modesShowOnTheScreen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        // True for modes that a scan ends and false for modes that a second press of the same key
        // turns off.
        QTest::addColumn<bool>("endsByScan"); // else by pressing the key again
        QTest::newRow("price inquiry") << "cmdPriceInquiry" << "PRICE INQUIRY" << true;
        QTest::newRow("stock inquiry") << "cmdStockInquiry" << "STOCK INQUIRY" << true;
        QTest::newRow("price reduct") << "cmdPriceReduct" << "PRICE REDUCT" << false;
        QTest::newRow("items") << "cmdItems" << "ITEMS MODE" << false;
    }
    void modesShowOnTheScreen()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(bool, endsByScan);
        sales->LoadOnce();
        sales->show();
        auto* mode = control<QLabel>(sales.get(), QStringLiteral("lblMode"));
        QPushButton* b = control(sales.get(), key);
        QVERIFY(!mode->isVisible());
        QVERIFY(!b->property("active").toBool());
        // The colour is sampled 4 pixels below the top edge at mid-width before the key is
        // pressed, to compare against the same spot once the mode is on.
        const QColor idle = b->grab().toImage().pixelColor(b->width() / 2, 4);
        click(sales.get(), key);
        QVERIFY(mode->isVisible());
        QCOMPARE(mode->text(), caption);
        QVERIFY(b->property("active").toBool());
        // Highlighted for real, not only flagged.
        QVERIFY(b->grab().toImage().pixelColor(b->width() / 2, 4) != idle);
        // Price and stock inquiries end after one scanned product; price reduct and items mode are
        // toggled off by the same key.
        if (endsByScan)
            scanInto(sales.get(), Milk);
        else
            click(sales.get(), key);
        QVERIFY(!mode->isVisible());
        QVERIFY(!b->property("active").toBool());
    }

    void keypadSaysWhatItAsks_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("title");
        // Each row lists the keys pressed in order (scan meaning a milk scan) and the title the
        // keypad must show; every one must be a money prompt.
        QTest::newRow("department") << QStringList{"cmdmnu(1)"} << "Alcohol";
        QTest::newRow("reduced price") << QStringList{"cmdPriceReduct", "scan"} << "Reduced Price";
        QTest::newRow("discount") << QStringList{"scan", "cmdNetTotal", "cmdDiscount"} << "Discount";
        QTest::newRow("card charge") << QStringList{"scan", "cmdNetTotal", "cmdCreditCharge"} << "Credit Card Charge";
        QTest::newRow("coupon") << QStringList{"scan", "cmdNetTotal", "cmdCoupon"} << "Coupon";
        QTest::newRow("cash back") << QStringList{"scan", "cmdNetTotal", "cmdCashBack"} << "Cash Back";
    }
    void keypadSaysWhatItAsks()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, title);
        // Cash back is enabled in the session for the cash back row; the other rows do not depend
        // on it.
        t.session().CashbackEnabled = true;
        sales->LoadOnce();
        sales->show();
        for (const QString& key : keys) {
            if (key == QLatin1String("scan"))
                scanInto(sales.get(), Milk);
            else
                click(sales.get(), key);
        }
        QVERIFY(keypadWindow->isVisible());
        QCOMPARE(keypad.Prompt.title, title);
        QVERIFY(keypad.Prompt.money);
    }

    void saleSummaryKeepsCount()
    {
        sales->LoadOnce();
        sales->show();
        auto* summary = control<QLabel>(sales.get(), QStringLiteral("lblSaleSummary"));
        // The summary counts units, not lines, and totals the live lines.
        QCOMPARE(summary->text(), QStringLiteral("Items: 0      Sub Total: 0.00"));
        scanInto(sales.get(), Milk);
        for (const char* key : {"cmd3", "cmdX"})
            click(sales.get(), QString::fromLatin1(key));
        scanInto(sales.get(), Milk);
        for (const char* key : {"cmd2", "cmd5", "cmd0", "cmdmnu(4)"})
            click(sales.get(), QString::fromLatin1(key));
        // The display shows the last line only; the summary the whole sale.
        QCOMPARE(display(2), QStringLiteral("2.50"));
        // Milk 1.25, 3 × milk 3.75 and 2.50 on department 4 make 5 units and 7.50; the display
        // shows only the last line's 2.50.
        QCOMPARE(summary->text(), QStringLiteral("Items: 5      Sub Total: 7.50"));
        click(sales.get(), QStringLiteral("cmdVoid")); // the first line
        // Voiding the first line removes one unit and 1.25: 4 units and 6.25.
        QCOMPARE(summary->text(), QStringLiteral("Items: 4      Sub Total: 6.25"));
    }

    void scansDuringAMessageArriveAfterIt()
    {
        // The real message window, as the till shows it.
        frmMessage message;
        // Real message and confirm windows replace the test database's message recorder for this
        // Sale, so a not-found error opens a real modal window.
        frmConfirm confirm;
        DialogMessages dialogs(message, confirm);
        TillContext till{t.db(), dialogs, t.session(), t.clock(), t.log(), t.events()};
        Sale dialogSale(till, pole, keypad);
        // A null registry means no other screen can be opened; only scanning is used here.
        frmSales screen(dialogSale, keypad, nullptr);
        addItem(t, QStringLiteral("5000112"), QStringLiteral("Bread"), 1.10);
        screen.LoadOnce();
        screen.show();
        screen.activateWindow();
        // Waiting for the window to become active lets the key events reach the screen and its
        // focus chain.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.setFocus();
        bool stuck = false;
        // A zero-delay timer runs inside the message window's own event loop, which starts when
        // the not-found error for 999 is shown.
        QTimer::singleShot(0, &message, [&] {
            QVERIFY(message.isVisible());
            // Two codes scanned while the error is still up, then it is closed.
            scanInto(&message, Milk);
            scanInto(&message, QStringLiteral("5000112"));
            QTest::keyClick(&message, Qt::Key_Return);
        });
        // A guard: if the message is still not Ready after 3 seconds it is closed and stuck is
        // set, so a hung dialog fails the test instead of blocking it.
        QTimer::singleShot(3000, &message, [&] {
            if (!message.Ready) {
                stuck = true;
                message.close();
            }
        });
        // Blocks while the error for 999 is up, and returns only after the timer has typed two
        // codes and pressed Return on the message.
        scanInto(&screen, QStringLiteral("999"));
        QVERIFY(!stuck);
        QVERIFY(!message.isVisible());
        // QTRY_COMPARE keeps processing events until the two held-back scans are sold, in the
        // order they were scanned.
        QTRY_COMPARE(dialogSale.grid().size(), 2);
        QCOMPARE(dialogSale.grid().row(0).description, QStringLiteral("Milk"));
        QCOMPARE(dialogSale.grid().row(1).description, QStringLiteral("Bread"));
        // The barcode buffer must be empty afterwards, so neither code is left half-typed for the
        // next scan.
        QVERIFY(dialogSale.snapshot().barcode.isEmpty());
    }

    void tenderKeysFollowTheSale()
    {
        t.session().CashbackEnabled = true;
        // Only the pole display is initialised, not the key captions; the enabled checks below
        // read button states as constructed.
        sales->IniPoleDisplay();
        QCOMPARE(pole.calls, QStringList{QStringLiteral("init")});
        QPushButton* cash = control(sales.get(), QStringLiteral("cmdCash"));
        // With no net total taken, Cash is disabled while Cash Back and Net Total stay enabled.
        QVERIFY(!cash->isEnabled());
        QVERIFY(control(sales.get(), QStringLiteral("cmdCashBack"))->isEnabled());
        QVERIFY(control(sales.get(), QStringLiteral("cmdNetTotal"))->isEnabled());
        sale->EnableTenderButtons();
        QVERIFY(cash->isEnabled());
        QVERIFY(control(sales.get(), QStringLiteral("cmdNote(2)"))->isEnabled());
        // Scanning a product after EnableTenderButtons disables the tender keys again, so money
        // can only be taken after a fresh NET TOTAL.
        scanInto(sales.get(), Milk);
        QVERIFY(!cash->isEnabled());
        QVERIFY(!control(sales.get(), QStringLiteral("cmdCreditCharge"))->isEnabled());
    }

    void looksLikeATill_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void looksLikeATill()
    {
        QFETCH(QSize, size);
        // A category with id 20 gives the department pages a caption beyond the first 20 keys.
        t.exec(QStringLiteral("insert into category values(20,'Bakery')"));
        addItem(t, QStringLiteral("5000112"), QStringLiteral("Semi Skimmed Milk 2 Litre"), 1.45);
        sales->LoadOnce();
        sales->show();
        sales->resize(size); // after showing, which gives it the whole (offscreen) display
        scanInto(sales.get(), Milk);
        for (const char* key : {"cmd3", "cmdX"})
            click(sales.get(), QString::fromLatin1(key));
        scanInto(sales.get(), QStringLiteral("5000112"));
        // 2.50 on department 4 and 1.00 on department 7 make four lines with the milk and the
        // long-named product.
        for (const char* key : {"cmd2", "cmd5", "cmd0", "cmdmnu(4)", "cmd1", "cmd00", "cmdmnu(7)"})
            click(sales.get(), QString::fromLatin1(key));
        QCOMPARE(sale->grid().size(), 4);
        QCOMPARE(sales->size(), size);

        // Fourteen long product names make the items page's captions wrap, which the text-fit
        // check below measures.
        for (int i = 1; i <= 14; ++i)
            addItem(t, QStringLiteral("77%1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Walkers Crisps Ready Salted %1").arg(i), 0.5, 1, 1, 5,
                    QStringLiteral("Grocery"), 1);
        items->LoadItems(QStringLiteral("Grocery"));
        items->show();
        items->resize(size);
        for (QWidget* screen : {static_cast<QWidget*>(sales.get()), static_cast<QWidget*>(items.get())}) {
            // Every key fits on the screen, big enough for a finger, its caption shown in full.
            const QRect screenRect = screen->rect();
            for (QPushButton* b : screen->findChildren<QPushButton*>()) {
                if (!b->isVisible())
                    continue;
                // mapTo gives the button's position in the screen's coordinates, so nested frames
                // are taken into account.
                const QRect r(b->mapTo(screen, QPoint(0, 0)), b->size());
                QVERIFY2(screenRect.contains(r), qPrintable(b->objectName()));
                QVERIFY2(r.height() >= 48, qPrintable(b->objectName()));
                // The 1000-pixel-high box with 8 pixels less width lets only the width force word
                // wrapping; the result must then fit inside the button less 8 pixels across and 4
                // down.
                const QRect need = b->fontMetrics().boundingRect(
                    QRect(0, 0, r.width() - 8, 1000), Qt::AlignCenter | Qt::TextWordWrap, b->text());
                QVERIFY2(need.width() <= r.width() - 8 && need.height() <= r.height() - 4,
                         qPrintable(b->objectName()));
            }
            // When this environment variable names a directory, each screen is saved as a PNG
            // named after the screen and the size, for example frmSales-1024x768.png; otherwise
            // nothing is saved.
            const QString shots = qEnvironmentVariable("TILLORA_SHOTS_DIR");
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                const QString file = QStringLiteral("%1-%2x%3.png")
                                         .arg(screen->objectName())
                                         .arg(size.width())
                                         .arg(size.height());
                QVERIFY(screen->grab().save(QDir(shots).filePath(file)));
            }
        }
    }
};

QTEST_MAIN(TestSalesScreen)
#include "test_salesscreen.moc"
