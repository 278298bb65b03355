/*
 * Drives the till's stock screens end to end through WholeTill on a test database. It clicks
 * controls by their object names and checks both what the forms show and which rows the database
 * ends up holding. Each test slot starts from a reset database and a freshly started program, and
 * the program is stopped again afterwards. Keypad entry is simulated by filling the keypad's
 * Result and calling KeypadEnter, and scanner input by typed keys that end in Return. External
 * programs go through a launcher that only records command lines. Messages to the user are
 * captured by t.messages(), so tests read errors, confirmations and infos there and queue answers
 * to confirmations.
 */
#include "core/analysislink.h"
#include "core/processlauncher.h"
#include "core/querytablemodel.h"
#include "stock/screens/frmstock.h"
#include "wholetill.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Stands in for process launching: it records each command line instead of running anything, so
// tests can inspect what would have been started.
class RecordingLauncher : public ProcessLauncher
{
public:
    bool Launch(const QString& program, const QStringList& arguments, const QString&, QString*) override
    {
        // Program and arguments are joined with single spaces, e.g. program "p" with arguments
        // "a","b" becomes "p a b"; tests match on the end of this string.
        launches << (QStringList{program} + arguments).join(QLatin1Char(' '));
        // Reporting success for every launch keeps the calling screen on its success path.
        return true;
    }
    QStringList launches;
};
} // namespace

/// The stock control menu, the item screen and the price change inside the
/// whole program: one flow each, by the controls' names.
class TestStockScreens : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("stock_screens")};
    // Members are built in declaration order and destroyed in reverse, so t and launcher exist
    // before till is constructed and outlive it; till is given both.
    RecordingLauncher launcher;
    WholeTill till{t};
    // Holds the CSV files written and exported by the import/export test; the directory is removed
    // with the test object.
    QTemporaryDir files;

    QWidget* screen(const char* name) { return till.screen(QString::fromLatin1(name)); }
    template <typename T = QPushButton> T* control(const char* form, const char* name)
    {
        return till.control<T>(form, name);
    }
    // Opens the small keypad by clicking a box, checks that it aims at the expected target, then
    // fills in its result as if typed and confirms it.
    void keypad(const char* form, const char* box, const QString& digits, int target)
    {
        click(control<QLineEdit>(form, box));
        QVERIFY(screen("frmSmallKeypad")->isVisible());
        QCOMPARE(till.app().keypad().KeypadTarget, target);
        till.app().keypad().Result.Text = digits;
        // Value is the digits divided by 100: "1200" gives 12.00, "75" gives 0.75. Quantity boxes
        // show the Text as typed ("10" stays "10"), while price boxes show the Value.
        till.app().keypad().Result.Value = digits.toDouble() / 100;
        till.app().keypad().KeypadEnter();
    }
    QString text(const char* form, const char* box) { return control<QLineEdit>(form, box)->text(); }
    // Each named box must exist and be the buddy of at least one QLabel on the form; the failure
    // message names the box that broke the rule.
    void labelled(const char* form, const QStringList& boxes)
    {
        for (const QString& box : boxes) {
            QWidget* w = screen(form)->findChild<QWidget*>(box);
            QVERIFY2(w, qPrintable(box));
            bool found = false;
            for (QLabel* l : screen(form)->findChildren<QLabel*>())
                found = found || l->buddy() == w;
            QVERIFY2(found, qPrintable(box));
        }
    }
    /// Keys typed (or scanned) into a control, a line feed at the end.
    void scanInto(QWidget* w, const QString& code)
    {
        QVERIFY(w);
        w->setFocus();
        QTest::keyClicks(w, code);
        QTest::keyClick(w, Qt::Key_Return);
    }
    QString cell(const char* form, const char* grid, int row, int column)
    {
        QAbstractItemModel* m = control<QTableView>(form, grid)->model();
        // Reads the grid's model directly, as text, so the check does not depend on how the view
        // renders the cell.
        return m->index(row, column).data().toString();
    }
    // Inserts an item with fixed pack units 12, least stock 5, unit price 0.99, expireable 'Yes',
    // expire alert 7 and supplier 1, and returns its item code.
    qint64 product(const QString& barcode, int stock, double cost = 6.0, double orderamount = 2)
    {
        t.exec(QStringLiteral("insert into item(description,barcode,stock,costprice,packunits,orderamount,leaststock,"
                              "unitprice,expireable,expirealert,supplier) values(?,?,?,?,12,?,5,0.99,'Yes',7,1)"),
               {QString(QStringLiteral("Item ") + barcode), barcode, stock, cost, orderamount});
        // The code is found again by barcode, so each barcode passed here must be unique within a
        // test.
        return t.value(QStringLiteral("select itemcode from item where barcode=?"), {barcode}).toLongLong();
    }
    QString stockOf(const QString& barcode)
    {
        return t.value(QStringLiteral("select stock from item where barcode=?"), {barcode}).toString();
    }
    void openFromMenu(const char* button, const char* form)
    {
        // The menu is shown first so the clicked button belongs to a visible screen; the target
        // form must be visible afterwards.
        screen("frmStockControl")->show();
        click(control("frmStockControl", button));
        QVERIFY(screen(form)->isVisible());
    }

    /// The whole program on the test database, its analysis link at `analysisPort`.
    void startApp(quint16 analysisPort = AnalysisLink::DefaultPort)
    {
        // Starts from the till's default options and overrides only the launcher and the analysis
        // link's port.
        TillApp::Options options = till.options();
        options.launcher = &launcher;
        options.analysisPort = analysisPort;
        // Starts as the named staff member; a failed start fails the calling slot.
        QVERIFY(till.start(QStringLiteral("Anna Bell"), options));
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        // Settings are written once for all slots; the error text is reported if writing fails.
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        // Each slot starts on an empty database and an empty launch record, so no slot sees
        // another's rows or launches.
        t.reset();
        launcher.launches.clear();
        startApp();
    }
    // Stopping here lets init start the program again for the next slot.
    void cleanup() { till.stop(); }

    void stockControlMenuOpensItsScreens()
    {
        screen("frmMain")->show();
        click(control("frmMain", "cmdStock"));
        QVERIFY(screen("frmStockControl")->isVisible());
        const QStringList captions{"Stock Details",          "Add Stock",    "Update Stock", "View Adds",
                                   "View Updates",           "Stock Report", "Waste/Return", "Price Change",
                                   "Paper Round Allocation", "<< Back"};
        const QStringList names{"cmdStockDetails", "cmdAddStock",    "cmdUpdateStock",
                                "cmdViewAdds",     "cmdViewUpdates", "cmdStockReport",
                                "cmdWasteReturns", "cmdPriceChange", "cmdPaperRoundAllocation",
                                "cmdBack"};
        // Captions and names are paired by index, so both lists must keep the same length and
        // order.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(control("frmStockControl", qPrintable(names[i]))->text(), captions[i]);
        QCOMPARE(control<QLabel>("frmStockControl", "lblHeading")->text(), QStringLiteral("STOCK CONTROL"));

        // Add Stock and Update Stock both open frmAddUpdateStock; Stock Details and Price Change
        // open their own forms.
        for (const auto& [button, form] : {std::pair{"cmdStockDetails", "frmStock"},
                                           {"cmdPriceChange", "frmPriceChange"},
                                           {"cmdStockReport", "rptStock"},
                                           {"cmdAddStock", "frmAddUpdateStock"},
                                           {"cmdUpdateStock", "frmAddUpdateStock"},
                                           {"cmdViewAdds", "frmViewAddStock"},
                                           {"cmdViewUpdates", "frmViewUpdateStock"},
                                           {"cmdWasteReturns", "frmWasteReturn"}})
            openFromMenu(button, form);
        // Opening every screen in turn must raise no message of any kind.
        QVERIFY(t.messages().all().isEmpty());
        click(control("frmStockControl", "cmdBack"));
        QVERIFY(!screen("frmStockControl")->isVisible());
        QVERIFY(screen("frmMain")->isVisible());
    }

    /// The stock value window: its total and one row per department on
    /// show, Print on the till's printer, Close.
    void stockValueWindow()
    {
        // Stock value is unit price times stock: 2.5×4 + 1×3 + 0.5×2 = 10 + 3 + 1 = 14.00, with
        // Grocery at 10 and Drinks at 4.
        t.exec(QStringLiteral("insert into item (barcode, category, unitprice, stock) values "
                              "('901','Grocery',2.5,4),('902','Drinks',1,3),('903','Drinks',0.5,2)"));
        openFromMenu("cmdStockReport", "rptStock");
        QCOMPARE(control<QLabel>("rptStock", "lblTitle")->text(), QStringLiteral("Stock Report (Departmental)"));
        QCOMPARE(control<QLabel>("rptStock", "lblTotal")->text(), QStringLiteral("14.00"));
        QAbstractItemModel* rows = control<QTableView>("rptStock", "grdStock")->model();
        // Three rows: Grocery, Drinks and a total row, the last of which holds 14.00 in its value
        // column.
        QCOMPARE(rows->rowCount(), 3); // two departments and their total
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Stock Value"));
        QCOMPARE(rows->index(2, 1).data().toString(), QStringLiteral("14.00"));
        click(control("rptStock", "cmdPrint"));
        // Printing must not report an error; any message other than an error is allowed here.
        QVERIFY(t.messages().errors().isEmpty());
        click(control("rptStock", "cmdClose"));
        QVERIFY(!screen("rptStock")->isVisible());
    }

    void productMadeFoundLabelledAndDeleted()
    {
        t.exec(QStringLiteral("insert into category values(5, 'Sweets')"));
        openFromMenu("cmdStockDetails", "frmStock");
        QCOMPARE(screen("frmStock")->windowTitle(), QStringLiteral("Stock"));
        QCOMPARE(control<QLabel>("frmStock", "lblHeading")->text(), QStringLiteral("Stock Details"));
        // Every data entry control on the item screen must carry a label whose buddy it is.
        labelled("frmStock", {"txtStockId", "txtDescription", "cmbCategory", "txtPluCode", "txtBarcode",
                              "txtUnitPrice", "txtProfitMargin", "txtCostPrice", "txtPkUnits",
                              "cmbExpireable", "txtExpireAlert", "txtStockQty", "txtLeastStock",
                              "txtOrderAmount", "txtLocation", "txtSupplier", "cmbAddPos"});
        for (const char* b : {"cmdFind", "cmdNew", "cmdSave", "cmdDelete", "cmdClear", "cmdPrintLabel",
                              "cmdManageTaxes", "cmdClose", "cmdBarcode"})
            QVERIFY2(control("frmStock", b), b);
        auto* category = control<QComboBox>("frmStock", "cmbCategory");
        // The category id 5 inserted above shows as the fifth entry, index 4, of the 25 in the
        // list.
        QCOMPARE(category->count(), 25);
        QCOMPARE(category->itemText(4), QStringLiteral("Sweets"));
        QCOMPARE(control<QComboBox>("frmStock", "cmbAddPos")->currentText(), QStringLiteral("NO"));
        auto* grid = control<QTableView>("frmStock", "flexGridStock");
        // The tester checks the grid's model for consistency throughout the flow and reports any
        // breach as a test failure.
        QAbstractItemModelTester tester(grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        click(control("frmStock", "cmdManageTaxes"));
        // With no product on screen, Manage Taxes refuses with this error and does not open the
        // tax screen.
        QCOMPARE(t.messages().errors(),
                 QStringList{"Please check all fields eg- id, description, barcode etc."});
        QVERIFY(!screen("frmManageTaxes")->isVisible());
        t.messages().clear();

        // New fills in a fresh item code, which the rest of the flow compares against.
        click(control("frmStock", "cmdNew"));
        const QString id = text("frmStock", "txtStockId");
        QVERIFY(!id.isEmpty());
        control<QLineEdit>("frmStock", "txtDescription")->setText(QStringLiteral("Toffee 100g"));
        category->setCurrentIndex(4);
        // The scanner types into the barcode box; a line feed ends the code.
        auto* barcode = control<QLineEdit>("frmStock", "txtBarcode");
        barcode->setFocus();
        QTest::keyClicks(barcode, QStringLiteral("5012345678900"));
        // Return is sent with a "\n" text, matching the line feed a scanner ends with, rather than
        // a bare key click.
        QKeyEvent lineFeed(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\n"));
        QApplication::sendEvent(barcode, &lineFeed);
        QCOMPARE(barcode->text(), QStringLiteral("5012345678900"));
        // An unknown barcode leaves the new product on screen instead of replacing it.
        QCOMPARE(text("frmStock", "txtStockId"), id); // a new code: the product stays

        // Cost 12.00 for 24 units gives 0.50 a unit; a 50% margin then makes the unit price 0.50 ×
        // 1.5 = 0.75.
        keypad("frmStock", "txtCostPrice", QStringLiteral("1200"), Keypad::Stock);
        keypad("frmStock", "txtPkUnits", QStringLiteral("24"), Keypad::Stock);
        keypad("frmStock", "txtProfitMargin", QStringLiteral("5000"), Keypad::Stock);
        QCOMPARE(text("frmStock", "txtUnitPrice"), QStringLiteral("0.75"));
        // Setting the price to 1.00 works the margin back out: (1.00 − 0.50) / 0.50 = 100%.
        keypad("frmStock", "txtUnitPrice", QStringLiteral("100"), Keypad::Stock);
        QCOMPARE(text("frmStock", "txtProfitMargin"), QStringLiteral("100.00"));
        QVERIFY(screen("frmStock")->isVisible());
        control<QComboBox>("frmStock", "cmbExpireable")->setCurrentText(QStringLiteral("No"));
        click(control("frmStock", "cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('|'))));
        // The saved row holds the category by name and unit price 1, margin 100, as the database
        // formats them.
        QCOMPARE(t.value(QStringLiteral(
                             "select concat_ws('|',description,category,barcode,unitprice,profitmargin) "
                             "from item where itemcode=?"),
                         {id})
                     .toString(),
                 QStringLiteral("Toffee 100g|Sweets|5012345678900|1|100"));

        click(control("frmStock", "cmdClear"));
        QVERIFY(text("frmStock", "txtStockId").isEmpty());
        // Clearing empties the code but resets the unit price to "0", not to an empty box.
        QCOMPARE(text("frmStock", "txtUnitPrice"), QStringLiteral("0"));
        control<QLineEdit>("frmStock", "txtDescription")->setText(QStringLiteral("toff"));
        // The lower-case fragment "toff" must find "Toffee 100g", so Find matches part of the
        // description regardless of case.
        click(control("frmStock", "cmdFind"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->columnCount(), 17);
        grid->selectRow(0);
        // The click signal is emitted directly; selection alone does not load the row into the
        // boxes.
        emit grid->clicked(grid->model()->index(0, 1));
        QCOMPARE(text("frmStock", "txtStockId"), id);
        QCOMPARE(text("frmStock", "txtDescription"), QStringLiteral("Toffee 100g"));
        // The cost price comes back as 12.00, two decimals, as it was entered through the keypad.
        QCOMPARE(text("frmStock", "txtCostPrice"), QStringLiteral("12.00"));

        // Manage Taxes hands the product to the tax screen.
        click(control("frmStock", "cmdManageTaxes"));
        QVERIFY(screen("frmManageTaxes")->isVisible());
        QCOMPARE(control<QLineEdit>("frmManageTaxes", "txtDescription")->text(),
                 QStringLiteral("Toffee 100g"));
        screen("frmManageTaxes")->hide();

        click(control("frmStock", "cmdPrintLabel"));
        QCOMPARE(launcher.launches.size(), 1);
        // Printing a label launches one command whose last arguments are 0 and the product's
        // barcode.
        QVERIFY(launcher.launches.first().endsWith(QLatin1String("tillora-barcode 0 5012345678900")));

        click(control("frmStock", "cmdDelete"));
        // Deleting asks this confirmation; with no answer queued, the item is removed, the boxes
        // are cleared and the grid is emptied.
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to remove this item from stock ?"});
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 0);
        QVERIFY(text("frmStock", "txtStockId").isEmpty());
        QCOMPARE(grid->model()->rowCount(), 0);

        click(control("frmStock", "cmdClose"));
        QVERIFY(!screen("frmStock")->isVisible());
        QVERIFY(screen("frmStockControl")->isVisible());
    }

    void productsFileImportedAndExported()
    {
        openFromMenu("cmdStockDetails", "frmStock");
        // The form is cast to frmStock so its file chooser can be replaced with one that returns
        // the test's path.
        auto* form = qobject_cast<frmStock*>(screen("frmStock"));
        QVERIFY(form);
        QString chosen;
        // The chooser returns whatever chosen holds; while it is empty the dialog counts as
        // cancelled.
        form->chooseFile = [&chosen](bool) { return chosen; };
        auto writeFile = [this](const QString& name, const QByteArray& data) {
            QFile f(files.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        // Rows end in CRLF; the bad file differs from the good one only by "x" in the sixth
        // column, packunits.
        const QByteArray header = "barcode,description,category,unitprice,costprice,packunits,profitmargin\r\n";
        writeFile(QStringLiteral("bad.csv"), header + "96385074,Gum,Confectionary,0.50,6,x,100\r\n");
        writeFile(QStringLiteral("good.csv"), header + "96385074,Gum,Confectionary,0.50,6,24,100\r\n");

        // Cancelled: nothing asked, nothing read.
        click(control("frmStock", "cmdImportItems"));
        // A cancelled choice shows no message at all.
        QVERIFY(t.messages().all().isEmpty());
        // A bad file names its line and column; a No after the dry run
        // stores nothing either.
        chosen = files.filePath(QStringLiteral("bad.csv"));
        click(control("frmStock", "cmdImportItems"));
        QCOMPARE(t.messages().errors(),
                 QStringList{"line 2, column 6 (packunits): \"x\" is not a number; nothing was imported"});
        t.messages().clear();
        chosen = files.filePath(QStringLiteral("good.csv"));
        // The queued No answers the dry-run summary, so nothing may be stored afterwards.
        t.messages().answers.enqueue(Messages::No);
        click(control("frmStock", "cmdImportItems"));
        // The summary counts rows before anything is written: one new barcode, so 1 added.
        QCOMPARE(t.messages().confirms(), QStringList{"Import good.csv: 1 added, 0 updated, 0 unchanged ?"});
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 0);
        t.messages().clear();
        // With no answer queued this time, the import goes ahead and reports the same counts as an
        // info message.
        click(control("frmStock", "cmdImportItems"));
        QCOMPARE(t.messages().infos(), QStringList{"Products imported: 1 added, 0 updated, 0 unchanged"});
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',description,category,unitprice) from item where "
                                        "barcode='96385074'"))
                     .toString(),
                 QStringLiteral("Gum|Confectionary|0.5"));

        t.messages().clear();
        chosen = files.filePath(QStringLiteral("out.csv"));
        // Export writes to the chosen path, here out.csv in the temporary directory.
        click(control("frmStock", "cmdExportItems"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('|'))));
        QFile out(chosen);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray exported = out.readAll();
        QVERIFY(exported.startsWith("barcode,description,category,"));
        // The imported row must follow a CRLF, so records are CRLF-separated and the first record
        // follows the header.
        QVERIFY(exported.contains("\r\n96385074,Gum,Confectionary,"));
    }

    void pricesChangedForAList()
    {
        // Three items at price 1 with cost 12 for 24 units, so each costs 0.50 a unit.
        t.exec(QStringLiteral(
            "insert into item(description,category,barcode,unitprice,costprice,packunits) values"
            "('Chocolate Bar','Grocery','1',1,12,24),('Choc nut bar','Grocery','2',1,12,24),"
            "('Bread','Grocery','3',1,12,24)"));
        openFromMenu("cmdPriceChange", "frmPriceChange");
        QCOMPARE(control<QLabel>("frmPriceChange", "lblHeading")->text(), QStringLiteral("Price Change"));
        labelled("frmPriceChange", {"cmbCategory", "txtKeywords", "txtCurrentPrice", "txtNewPrice"});
        QCOMPARE(control<QComboBox>("frmPriceChange", "cmbCategory")->currentText(),
                 QStringLiteral("Grocery"));
        auto* grid = control<QTableView>("frmPriceChange", "flexGridPriceChange");
        QAbstractItemModelTester tester(grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        click(control("frmPriceChange", "cmdSetPrice"));
        // Setting a price before any list has been found is refused.
        QCOMPARE(t.messages().errors(), QStringList{"Please find and list the items"});

        // Both keywords must match: "Chocolate Bar" and "Choc nut bar" do, "Bread" lacks "bar" and
        // stays out.
        control<QLineEdit>("frmPriceChange", "txtKeywords")->setText(QStringLiteral("choc,bar"));
        keypad("frmPriceChange", "txtCurrentPrice", QStringLiteral("100"), Keypad::PriceChange);
        // "100" from the keypad is 1.00 and narrows the search to items currently priced at 1.
        QCOMPARE(text("frmPriceChange", "txtCurrentPrice"), QStringLiteral("1.00"));
        click(control("frmPriceChange", "cmdFind"));
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->columnCount(), 4);
        // "75" becomes 0.75, the new price for both listed items.
        keypad("frmPriceChange", "txtNewPrice", QStringLiteral("75"), Keypad::PriceChange);
        click(control("frmPriceChange", "cmdSetPrice"));
        // The single error is the one left from the first click; setting the price adds none.
        QCOMPARE(t.messages().errors().size(), 1);
        // Listed items get 0.75 with margin (0.75 − 0.50) / 0.50 = 50%; Bread keeps 1 and margin
        // 0.
        QCOMPARE(t.value(QStringLiteral(
                             "select group_concat(concat(unitprice,'/',profitmargin) order by itemcode) "
                             "from item"))
                     .toString(),
                 QStringLiteral("0.75/50,0.75/50,1/0"));
        click(control("frmPriceChange", "cmdClose"));
        QVERIFY(screen("frmStockControl")->isVisible());
    }

    void intakeAndCount()
    {
        // Stock 7, pack units 12, order amount 2, cost 6 for the pack.
        product(QStringLiteral("5000"), 7);
        // Stale text on the item screen, used below to check that the intake clears it.
        screen("frmStock")->findChild<QLineEdit*>(QStringLiteral("txtDescription"))->setText(QStringLiteral("old"));
        openFromMenu("cmdAddStock", "frmAddUpdateStock");
        QCOMPARE(screen("frmAddUpdateStock")->windowTitle(), QStringLiteral("Stock Add/Update"));
        QCOMPARE(control<QLabel>("frmAddUpdateStock", "lblHeading")->text(), QStringLiteral("Add/Update Stock"));
        labelled("frmAddUpdateStock", {"txtCurrentStock", "txtDescription", "txtPackQty", "txtQty", "cmdDate",
                                       "txtCostprice", "txtInvoice"});
        QCOMPARE(control("frmAddUpdateStock", "cmdAddUpdate")->text(), QStringLiteral("Add"));
        QVERIFY(control("frmAddUpdateStock", "cmdBarcode"));

        // The scanner's keys reach the dialog from a read-only box.
        scanInto(control<QLineEdit>("frmAddUpdateStock", "txtDescription"), QStringLiteral("5000"));
        // The dialog suggests order amount × pack units = 2 × 12 = 24 as the quantity and 6 / 12 =
        // 0.5 as the unit cost.
        QCOMPARE(text("frmAddUpdateStock", "txtCurrentStock"), QStringLiteral("7"));
        QCOMPARE(text("frmAddUpdateStock", "txtDescription"), QStringLiteral("Item 5000"));
        QCOMPARE(text("frmAddUpdateStock", "txtQty"), QStringLiteral("24"));
        QCOMPARE(text("frmAddUpdateStock", "txtCostprice"), QStringLiteral("0.5"));
        QCOMPARE(text("frmAddUpdateStock", "txtPackQty"), QStringLiteral("12"));

        // Quantity shows the typed text "10", while cost "55" shows as its value 0.55.
        keypad("frmAddUpdateStock", "txtQty", QStringLiteral("10"), Keypad::AddUpdateStock);
        QCOMPARE(text("frmAddUpdateStock", "txtQty"), QStringLiteral("10"));
        keypad("frmAddUpdateStock", "txtCostprice", QStringLiteral("55"), Keypad::AddUpdateStock);
        QCOMPARE(text("frmAddUpdateStock", "txtCostprice"), QStringLiteral("0.55"));
        click(control("frmAddUpdateStock", "cmdDate"));
        auto* calendar = control<QCalendarWidget>("frmAddUpdateStock", "calHistory");
        QVERIFY(calendar->isVisible());
        // Picking a date closes the calendar and writes it on the button as day/month/year.
        emit calendar->clicked(QDate(2012, 5, 10));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(control("frmAddUpdateStock", "cmdDate")->text(), QStringLiteral("10/5/2012"));
        control<QLineEdit>("frmAddUpdateStock", "txtInvoice")->setText(QStringLiteral("INV 1"));
        click(control("frmAddUpdateStock", "cmdAddUpdate"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('|'))));
        // Adding 10 to the stock of 7 gives 17, and the dialog's current stock follows.
        QCOMPARE(stockOf(QStringLiteral("5000")), QStringLiteral("17"));
        QCOMPARE(text("frmAddUpdateStock", "txtCurrentStock"), QStringLiteral("17"));
        // The intake row keeps the invoice, quantity and unit cost, with the picked date as its
        // expiry date.
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',invoiceid,quantity,costprice,expiredate) from stockadd"))
                     .toString(),
                 QStringLiteral("INV 1|10|0.55|2012-05-10"));
        // The item screen no longer shows what it showed before the intake.
        QVERIFY(screen("frmStock")->findChild<QLineEdit*>(QStringLiteral("txtDescription"))->text().isEmpty());

        // The barcode button opens the keypad for the same dialog; only the text is filled in
        // here.
        click(control("frmAddUpdateStock", "cmdBarcode"));
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::AddUpdateStock));
        till.app().keypad().Result.Text = QStringLiteral("500");
        till.app().keypad().KeypadEnter();
        // Three digits are refused with this error.
        QCOMPARE(t.messages().errors(), QStringList{"Barcode should 4 digits"});
        t.messages().clear();

        // Typed but not yet added: still there when the dialog comes back.
        control<QLineEdit>("frmAddUpdateStock", "txtInvoice")->setText(QStringLiteral("INV 2"));
        // Closing without adding keeps typed values; reopening for Add shows the invoice again.
        click(control("frmAddUpdateStock", "cmdClose"));
        openFromMenu("cmdAddStock", "frmAddUpdateStock");
        QCOMPARE(text("frmAddUpdateStock", "txtInvoice"), QStringLiteral("INV 2"));
        click(control("frmAddUpdateStock", "cmdClose"));
        // In Update mode the button reads Update and cost, invoice and date are disabled, since a
        // count changes only the quantity.
        openFromMenu("cmdUpdateStock", "frmAddUpdateStock");
        QCOMPARE(control("frmAddUpdateStock", "cmdAddUpdate")->text(), QStringLiteral("Update"));
        QVERIFY(!control<QLineEdit>("frmAddUpdateStock", "txtCostprice")->isEnabled());
        QVERIFY(!control<QLineEdit>("frmAddUpdateStock", "txtInvoice")->isEnabled());
        QVERIFY(!control("frmAddUpdateStock", "cmdDate")->isEnabled());
        keypad("frmAddUpdateStock", "txtQty", QStringLiteral("5"), Keypad::AddUpdateStock);
        click(control("frmAddUpdateStock", "cmdAddUpdate"));
        // A count sets stock to the counted 5 outright; the update row records the difference 5 −
        // 17 = −12.
        QCOMPARE(stockOf(QStringLiteral("5000")), QStringLiteral("5"));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',currentqty,newqty,difference) from stockupdate"))
                     .toString(),
                 QStringLiteral("17|5|-12"));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to update this quantity to stock ?"});
    }

    void intakeAndCountLists()
    {
        // Stock 12, with two intakes of 10 and 4 on different dates and one count of −2.
        const qint64 item = product(QStringLiteral("5000"), 12);
        t.exec(QStringLiteral("insert into stockadd(invoiceid,itemcode,quantity,date,staff,expiredate,costprice) values"
                              "('A-1',?,10,'2012-5-9','Anna','2012-6-1',0.5),('B-2',?,4,'2012-4-1','Ben','2012-6-1',0.5)"),
               {item, item});
        t.exec(QStringLiteral("insert into stockupdate(itemcode,date,currentqty,newqty,difference,staff) values"
                              "(?,'2012-5-9',7,5,-2,'Anna')"),
               {item});
        openFromMenu("cmdViewAdds", "frmViewAddStock");
        QCOMPARE(control<QLabel>("frmViewAddStock", "lblHeading")->text(), QStringLiteral("View Stock Adds"));
        labelled("frmViewAddStock", {"cmdStartDate", "cmdEndDate", "txtInvoice"});
        // The start date shown is the date of intake A-1, so Find lists only A-1 while B-2, dated
        // a month earlier, falls outside.
        QCOMPARE(control("frmViewAddStock", "cmdStartDate")->text(), QStringLiteral("9/5/2012"));
        auto* grid = control<QTableView>("frmViewAddStock", "flexGridViewAdd");
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        click(control("frmViewAddStock", "cmdFind"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->columnCount(), 8);
        // The last two of the eight columns are kept in the model but hidden.
        QVERIFY(grid->isColumnHidden(6) && grid->isColumnHidden(7));
        QCOMPARE(cell("frmViewAddStock", "flexGridViewAdd", 0, 0), QStringLiteral("A-1"));
        QCOMPARE(cell("frmViewAddStock", "flexGridViewAdd", 0, 2), QStringLiteral("10"));
        // An invoice reference finds an intake outside the dates.
        control<QLineEdit>("frmViewAddStock", "txtInvoice")->setText(QStringLiteral("B-2"));
        // With an invoice given, B-2 is found despite the dates; column 4 is the staff member.
        click(control("frmViewAddStock", "cmdFind"));
        QCOMPARE(cell("frmViewAddStock", "flexGridViewAdd", 0, 4), QStringLiteral("Ben"));

        click(control("frmViewAddStock", "cmdCancelAdd"));
        // Cancelling with no row selected is refused.
        QCOMPARE(t.messages().errors(), QStringList{"Please select and record"});
        grid->selectRow(0);
        // Cancelling B-2 takes its 4 back off the stock, 12 − 4 = 8, deletes its row and empties
        // the grid; no new error appears.
        click(control("frmViewAddStock", "cmdCancelAdd"));
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(stockOf(QStringLiteral("5000")), QStringLiteral("8"));
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(t.value(QStringLiteral("select group_concat(invoiceid) from stockadd")).toString(),
                 QStringLiteral("A-1"));
        click(control("frmViewAddStock", "cmdClose"));
        QVERIFY(screen("frmStockControl")->isVisible());

        openFromMenu("cmdViewUpdates", "frmViewUpdateStock");
        QCOMPARE(control<QLabel>("frmViewUpdateStock", "lblHeading")->text(), QStringLiteral("View Stock Updates"));
        auto* counts = control<QTableView>("frmViewUpdateStock", "flexGridViewUpdate");
        QAbstractItemModelTester countsTester(counts->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        click(control("frmViewUpdateStock", "cmdFind"));
        QCOMPARE(counts->model()->rowCount(), 1);
        QCOMPARE(cell("frmViewUpdateStock", "flexGridViewUpdate", 0, 4), QStringLiteral("-2"));
        // A range that ends before the count finds nothing.
        click(control("frmViewUpdateStock", "cmdEndDate"));
        // An end date of 2012-5-8 ends before the count made on 2012-5-9, so Find lists nothing.
        emit control<QCalendarWidget>("frmViewUpdateStock", "calEnd")->clicked(QDate(2012, 5, 8));
        click(control("frmViewUpdateStock", "cmdFind"));
        QCOMPARE(counts->model()->rowCount(), 0);
    }

    void wasteAndReturn()
    {
        // Only 2 in stock, so taking 3 below shows that stock may go negative.
        product(QStringLiteral("5000"), 2);
        openFromMenu("cmdWasteReturns", "frmWasteReturn");
        QCOMPARE(control<QLabel>("frmWasteReturn", "lblHeading")->text(), QStringLiteral("Waste/Return"));
        labelled("frmWasteReturn", {"txtBarcode", "cmbType", "txtDescription", "txtQuantity"});
        auto* type = control<QComboBox>("frmWasteReturn", "cmbType");
        QCOMPARE(type->currentText(), QStringLiteral("Return"));
        // The scan is typed while the Save button has focus and still loads the product into the
        // form.
        scanInto(control("frmWasteReturn", "cmdSave"), QStringLiteral("5000"));
        QCOMPARE(text("frmWasteReturn", "txtBarcode"), QStringLiteral("5000"));
        QCOMPARE(text("frmWasteReturn", "txtDescription"), QStringLiteral("Item 5000"));
        // A freshly scanned product starts with quantity 0.
        QCOMPARE(text("frmWasteReturn", "txtQuantity"), QStringLiteral("0"));
        type->setCurrentIndex(1);
        keypad("frmWasteReturn", "txtQuantity", QStringLiteral("3"), Keypad::WasteReturn);
        click(control("frmWasteReturn", "cmdSave"));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to update this record ?"});
        // Waste of 3 from a stock of 2 leaves −1, and the record stores the type by its index, 1.
        QCOMPARE(stockOf(QStringLiteral("5000")), QStringLiteral("-1"));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',type,quantity) from wastereturn")).toString(),
                 QStringLiteral("1|3"));
        // The type used last comes back with the next product.
        type->setCurrentIndex(0);
        // After resetting the box to index 0, scanning the next product brings back the type used
        // last, index 1, "Waste".
        scanInto(control<QLineEdit>("frmWasteReturn", "txtQuantity"), QStringLiteral("5000"));
        QCOMPARE(type->currentText(), QStringLiteral("Waste"));
        click(control("frmWasteReturn", "cmdClose"));
        QVERIFY(screen("frmStockControl")->isVisible());
    }

    void expireItems()
    {
        // Two intakes of 5, expiring on 2012-5-12 and 2012-5-30.
        const qint64 item = product(QStringLiteral("5000"), 2);
        t.exec(QStringLiteral("insert into stockadd(invoiceid,itemcode,quantity,date,expiredate) values"
                              "('A',?,5,'2012-5-1','2012-5-12'),('B',?,5,'2012-5-1','2012-5-30')"),
               {item, item});
        screen("frmMain")->show();
        click(control("frmMain", "cmdExpire"));
        QVERIFY(screen("frmExpireItems")->isVisible());
        QCOMPARE(control<QLabel>("frmExpireItems", "lblHeading")->text(), QStringLiteral("Expire Items"));
        labelled("frmExpireItems", {"txtQty", "txtDays", "cmbRemove"});
        QCOMPARE(text("frmExpireItems", "txtDays"), QStringLiteral("0"));
        QCOMPARE(control<QComboBox>("frmExpireItems", "cmbRemove")->currentText(), QStringLiteral("No"));
        auto* grid = control<QTableView>("frmExpireItems", "flexGridExpire");
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        click(control("frmExpireItems", "cmdPrint"));
        // Printing before a list has been generated is refused.
        QCOMPARE(t.messages().errors(), QStringList{"Please generate the list"});
        t.messages().clear();
        // With days at 0, only the intake expiring on the 12th is listed; 30 days brings in the
        // one on the 30th as well.
        click(control("frmExpireItems", "cmdGenerateList"));
        QCOMPARE(grid->model()->rowCount(), 1);
        keypad("frmExpireItems", "txtDays", QStringLiteral("30"), Keypad::ExpireItems);
        click(control("frmExpireItems", "cmdGenerateList"));
        QCOMPARE(grid->model()->rowCount(), 2);
        // Dates are shown day-month-year without leading zeros.
        QCOMPARE(cell("frmExpireItems", "flexGridExpire", 0, 3), QStringLiteral("12-5-2012"));
        QCOMPARE(cell("frmExpireItems", "flexGridExpire", 0, 4), QStringLiteral("3"));

        grid->selectRow(1);
        // Quantity 2 and remove "Yes" are applied to the selected row, the second one, invoice B.
        keypad("frmExpireItems", "txtQty", QStringLiteral("2"), Keypad::ExpireItems);
        control<QComboBox>("frmExpireItems", "cmbRemove")->setCurrentText(QStringLiteral("Yes"));
        click(control("frmExpireItems", "cmdEdit"));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(cell("frmExpireItems", "flexGridExpire", 1, 5), QStringLiteral("2"));
        QCOMPARE(cell("frmExpireItems", "flexGridExpire", 1, 6), QStringLiteral("Yes"));
        // The stored values concatenate to "21": expire quantity 2 and remove stored as 1.
        QCOMPARE(t.value(QStringLiteral("select concat(expireqty,remove) from stockadd where invoiceid='B'")).toString(),
                 QStringLiteral("21"));

        click(control("frmExpireItems", "cmdPrint"));
        QVERIFY(screen("rptExpireItems")->isVisible());
        QCOMPARE(control<QLabel>("rptExpireItems", "lblTitle")->text(), QStringLiteral("Expiring Items"));
        // The printed report carries both listed rows.
        QCOMPARE(control<QTableView>("rptExpireItems", "grdReport")->model()->rowCount(), 2);
        screen("rptExpireItems")->hide();
        click(control("frmExpireItems", "cmdPrintAsReceipt"));
        // Printing as a receipt must raise no error.
        QVERIFY(t.messages().errors().isEmpty());
        click(control("frmExpireItems", "cmdClose"));
        QVERIFY(!screen("frmExpireItems")->isVisible());
    }

    void orders()
    {
        // Port 0 lets the system pick a free port; the server stands in for the analysis tool and
        // gathers every byte it is sent.
        QTcpServer tool;
        QVERIFY(tool.listen(QHostAddress::LocalHost, 0));
        QByteArray received;
        connect(&tool, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* s = tool.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [&received, s] { received += s->readAll(); });
        });
        // Restarts the program so its analysis link points at this server instead of the default
        // port.
        startApp(tool.serverPort());

        t.exec(QStringLiteral("insert into supplier(supplierid,name) values(1,'Fresh Foods')"));
        // Stock 1 at cost 4.50 with order amount 3, and stock 9 at cost 10.00 with order amount 1;
        // both have least stock 5.
        product(QStringLiteral("0123"), 1, 4.50, 3);
        product(QStringLiteral("123"), 9, 10.00, 1);
        screen("frmMain")->show();
        click(control("frmMain", "cmdOrder"));
        QVERIFY(screen("frmOrder")->isVisible());
        QCOMPARE(screen("frmOrder")->windowTitle(), QStringLiteral("Order"));
        QCOMPARE(control<QLabel>("frmOrder", "lblHeading")->text(), QStringLiteral("Orders"));
        labelled("frmOrder", {"txtQty", "cmbConfirm", "cmbSupplier"});
        auto* grid = control<QTableView>("frmOrder", "flexGridOrder");
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        click(control("frmOrder", "cmdGenerateList"));
        // Only the item with stock 1, below its least stock of 5, is listed, with its order amount
        // 3 as the quantity.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(cell("frmOrder", "flexGridOrder", 0, 3), QStringLiteral("3"));
        // The scanner adds a product not yet listed, refuses one listed.
        scanInto(control("frmOrder", "cmdEdit"), QStringLiteral("0123"));
        // Scanning an item already in the list is refused with this error.
        QCOMPARE(t.messages().errors(), QStringList{"You allready scanned this item"});
        scanInto(grid, QStringLiteral("123"));
        // Scanning the item not listed adds it as a second row.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(control<QComboBox>("frmOrder", "cmbSupplier")->count(), 2);

        emit grid->clicked(grid->model()->index(1, 0));
        // Clicking the added row loads its quantity, its order amount of 1.
        QCOMPARE(text("frmOrder", "txtQty"), QStringLiteral("1"));
        keypad("frmOrder", "txtQty", QStringLiteral("2"), Keypad::Order);
        click(control("frmOrder", "cmdEdit"));
        // The edit changes that row's quantity to 2.
        QCOMPARE(cell("frmOrder", "flexGridOrder", 1, 3), QStringLiteral("2"));

        control<QComboBox>("frmOrder", "cmbSupplier")->setCurrentText(QStringLiteral("1"));
        click(control("frmOrder", "cmdPrint"));
        QVERIFY(screen("rptOrder")->isVisible());
        QCOMPARE(control<QLabel>("rptOrder", "lblTitle")->text(), QStringLiteral("ORDER NOTE"));
        // Estimated total is quantity × cost over the rows: 3 × 4.50 + 2 × 10.00 = 13.50 + 20.00 =
        // 33.50.
        QCOMPARE(control<QLabel>("rptOrder", "lblHeader")->text(),
                 QStringLiteral("Date : 9-5-2012    Estimated Total : 33.50    Supplier : Fresh Foods"));
        screen("rptOrder")->hide();
        click(control("frmOrder", "cmdPrintAsReceipt"));
        // Printing as a receipt adds no error; the one counted is the duplicate-scan error from
        // before.
        QCOMPARE(t.messages().errors().size(), 1);

        click(control("frmOrder", "cmdHistoricalAnalysis"));
        // The bytes arrive asynchronously, so the check retries until the expected
        // barcode@description line with CRLF has been received.
        QTRY_COMPARE(received, QByteArray("123@Item 123\r\n"));
        // The button is expected to be enabled again once the request has been handled.
        QTRY_VERIFY(control("frmOrder", "cmdHistoricalAnalysis")->isEnabled());
        click(control("frmOrder", "cmdClose"));
        QVERIFY(!screen("frmOrder")->isVisible());
    }
};

// Creates the application object and runs every private slot, calling init and cleanup around each
// one.
QTEST_MAIN(TestStockScreens)
#include "test_stockscreens.moc"
