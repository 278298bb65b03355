#include "app/tillapp.h"
#include "core/appfolder.h"
#include "core/processlauncher.h"
#include "core/querytablemodel.h"
#include "core/settingsfile.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{
class RecordingLauncher : public ProcessLauncher
{
public:
    bool Launch(const QString& program, const QStringList& arguments, const QString&, QString*) override
    {
        launches << (QStringList{program} + arguments).join(QLatin1Char(' '));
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
    QTemporaryDir home;
    RecordingPoleDisplay pole;
    RecordingLauncher launcher;
    std::unique_ptr<TillApp> app;

    QWidget* screen(const char* name) { return app->screens().screen(QString::fromLatin1(name)); }
    template <typename T = QPushButton> T* control(const char* form, const char* name)
    {
        QWidget* s = screen(form);
        return s ? s->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QWidget* w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void keypad(const char* form, const char* box, const QString& digits, int target)
    {
        click(control<QLineEdit>(form, box));
        QVERIFY(screen("frmSmallKeypad")->isVisible());
        QCOMPARE(app->keypad().KeypadTarget, target);
        app->keypad().Result.Text = digits;
        app->keypad().Result.Value = digits.toDouble() / 100;
        app->keypad().KeypadEnter();
    }
    QString text(const char* form, const char* box) { return control<QLineEdit>(form, box)->text(); }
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
    void openFromMenu(const char* button, const char* form)
    {
        screen("frmStockControl")->show();
        click(control("frmStockControl", button));
        QVERIFY(screen(form)->isVisible());
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        qputenv("TILLORA_HOME", home.path().toLocal8Bit());
        SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
        QString error;
        QVERIFY2(settings.Create(TestDatabase::serverSettings(), &error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        launcher.launches.clear();
        TillApp::Options options;
        options.databaseName = t.databaseName();
        options.messages = &t.messages();
        options.clock = &t.clock();
        options.poleDisplay = &pole;
        options.launcher = &launcher;
        app = std::make_unique<TillApp>(options);
        QVERIFY(app->LoginLoad());
        app->context().session.CurrentStaff = QStringLiteral("Anna Bell");
    }
    void cleanup() { app.reset(); }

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
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(control("frmStockControl", qPrintable(names[i]))->text(), captions[i]);
        QCOMPARE(control<QLabel>("frmStockControl", "lblHeading")->text(), QStringLiteral("STOCK CONTROL"));

        openFromMenu("cmdStockDetails", "frmStock");
        openFromMenu("cmdPriceChange", "frmPriceChange");
        openFromMenu("cmdStockReport", "rptStock");
        // Not built yet: said, nothing opened.
        click(control("frmStockControl", "cmdViewAdds"));
        QCOMPARE(t.messages().errors().size() + t.messages().infos().size(), 1);
        click(control("frmStockControl", "cmdBack"));
        QVERIFY(!screen("frmStockControl")->isVisible());
        QVERIFY(screen("frmMain")->isVisible());
    }

    void productMadeFoundLabelledAndDeleted()
    {
        t.exec(QStringLiteral("insert into category values(5, 'Sweets')"));
        openFromMenu("cmdStockDetails", "frmStock");
        QCOMPARE(screen("frmStock")->windowTitle(), QStringLiteral("Stock"));
        QCOMPARE(control<QLabel>("frmStock", "lblHeading")->text(), QStringLiteral("Stock Details"));
        labelled("frmStock", {"txtStockId", "txtDescription", "cmbCategory", "txtPluCode", "txtBarcode",
                              "txtUnitPrice", "txtProfitMargin", "txtCostPrice", "txtPkUnits",
                              "cmbExpireable", "txtExpireAlert", "txtStockQty", "txtLeastStock",
                              "txtOrderAmount", "txtLocation", "txtSupplier", "cmbAddPos"});
        for (const char* b : {"cmdFind", "cmdNew", "cmdSave", "cmdDelete", "cmdClear", "cmdPrintLabel",
                              "cmdManageTaxes", "cmdClose", "cmdBarcode"})
            QVERIFY2(control("frmStock", b), b);
        auto* category = control<QComboBox>("frmStock", "cmbCategory");
        QCOMPARE(category->count(), 25);
        QCOMPARE(category->itemText(4), QStringLiteral("Sweets"));
        QCOMPARE(control<QComboBox>("frmStock", "cmbAddPos")->currentText(), QStringLiteral("NO"));
        auto* grid = control<QTableView>("frmStock", "flexGridStock");
        QAbstractItemModelTester tester(grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        click(control("frmStock", "cmdManageTaxes"));
        QCOMPARE(t.messages().errors(),
                 QStringList{"Please check all fields eg- id, description, barcode etc."});
        QVERIFY(!screen("frmManageTaxes")->isVisible());
        t.messages().clear();

        click(control("frmStock", "cmdNew"));
        const QString id = text("frmStock", "txtStockId");
        QVERIFY(!id.isEmpty());
        control<QLineEdit>("frmStock", "txtDescription")->setText(QStringLiteral("Toffee 100g"));
        category->setCurrentIndex(4);
        // The scanner types into the barcode box; a line feed ends the code.
        auto* barcode = control<QLineEdit>("frmStock", "txtBarcode");
        barcode->setFocus();
        QTest::keyClicks(barcode, QStringLiteral("5012345678900"));
        QKeyEvent lineFeed(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\n"));
        QApplication::sendEvent(barcode, &lineFeed);
        QCOMPARE(barcode->text(), QStringLiteral("5012345678900"));
        QCOMPARE(text("frmStock", "txtStockId"), id); // a new code: the product stays

        keypad("frmStock", "txtCostPrice", QStringLiteral("1200"), Keypad::Stock);
        keypad("frmStock", "txtPkUnits", QStringLiteral("24"), Keypad::Stock);
        keypad("frmStock", "txtProfitMargin", QStringLiteral("5000"), Keypad::Stock);
        QCOMPARE(text("frmStock", "txtUnitPrice"), QStringLiteral("0.75"));
        keypad("frmStock", "txtUnitPrice", QStringLiteral("100"), Keypad::Stock);
        QCOMPARE(text("frmStock", "txtProfitMargin"), QStringLiteral("100.00"));
        QVERIFY(screen("frmStock")->isVisible());
        control<QComboBox>("frmStock", "cmbExpireable")->setCurrentText(QStringLiteral("No"));
        click(control("frmStock", "cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('|'))));
        QCOMPARE(t.value(QStringLiteral(
                             "select concat_ws('|',description,category,barcode,unitprice,profitmargin) "
                             "from item where itemcode=?"),
                         {id})
                     .toString(),
                 QStringLiteral("Toffee 100g|Sweets|5012345678900|1|100"));

        click(control("frmStock", "cmdClear"));
        QVERIFY(text("frmStock", "txtStockId").isEmpty());
        QCOMPARE(text("frmStock", "txtUnitPrice"), QStringLiteral("0"));
        control<QLineEdit>("frmStock", "txtDescription")->setText(QStringLiteral("toff"));
        click(control("frmStock", "cmdFind"));
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->columnCount(), 17);
        grid->selectRow(0);
        emit grid->clicked(grid->model()->index(0, 1));
        QCOMPARE(text("frmStock", "txtStockId"), id);
        QCOMPARE(text("frmStock", "txtDescription"), QStringLiteral("Toffee 100g"));
        QCOMPARE(text("frmStock", "txtCostPrice"), QStringLiteral("12.00"));

        // Manage Taxes hands the product to the tax screen.
        click(control("frmStock", "cmdManageTaxes"));
        QVERIFY(screen("frmManageTaxes")->isVisible());
        QCOMPARE(control<QLineEdit>("frmManageTaxes", "txtDescription")->text(),
                 QStringLiteral("Toffee 100g"));
        screen("frmManageTaxes")->hide();

        click(control("frmStock", "cmdPrintLabel"));
        QCOMPARE(launcher.launches.size(), 1);
        QVERIFY(launcher.launches.first().endsWith(QLatin1String("tillora-barcode 0 5012345678900")));

        click(control("frmStock", "cmdDelete"));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to remove this item from stock ?"});
        QCOMPARE(t.value(QStringLiteral("select count(*) from item")).toInt(), 0);
        QVERIFY(text("frmStock", "txtStockId").isEmpty());
        QCOMPARE(grid->model()->rowCount(), 0);

        click(control("frmStock", "cmdClose"));
        QVERIFY(!screen("frmStock")->isVisible());
        QVERIFY(screen("frmStockControl")->isVisible());
    }

    void pricesChangedForAList()
    {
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
        QCOMPARE(t.messages().errors(), QStringList{"Please find and list the items"});

        control<QLineEdit>("frmPriceChange", "txtKeywords")->setText(QStringLiteral("choc,bar"));
        keypad("frmPriceChange", "txtCurrentPrice", QStringLiteral("100"), Keypad::PriceChange);
        QCOMPARE(text("frmPriceChange", "txtCurrentPrice"), QStringLiteral("1.00"));
        click(control("frmPriceChange", "cmdFind"));
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->columnCount(), 4);
        keypad("frmPriceChange", "txtNewPrice", QStringLiteral("75"), Keypad::PriceChange);
        click(control("frmPriceChange", "cmdSetPrice"));
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(t.value(QStringLiteral(
                             "select group_concat(concat(unitprice,'/',profitmargin) order by itemcode) "
                             "from item"))
                     .toString(),
                 QStringLiteral("0.75/50,0.75/50,1/0"));
        click(control("frmPriceChange", "cmdClose"));
        QVERIFY(screen("frmStockControl")->isVisible());
    }
};

QTEST_MAIN(TestStockScreens)
#include "test_stockscreens.moc"
