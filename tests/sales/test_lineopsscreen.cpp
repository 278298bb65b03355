/*
 * Shows frmSales over a real Sale offscreen, clicks its buttons and touches grid rows with
 * simulated mouse events, then reads the grid model and the display labels back. init registers a
 * plain widget as "frmMain" and the sales form as "frmSales", loads the form once, shows it and
 * waits until it is exposed before adding the milk product, so the clicks land on a laid-out
 * window. cleanup destroys the form before the Sale it was built over, then the menu and the
 * registry.
 */
#include "core/keypad.h"
#include "core/screens/screenregistry.h"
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

/// The line-operation keys of the sales screen, clicked offscreen.
class TestLineOpsScreen : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("sales_lineopsscreen")};
    Keypad keypad;
    RecordingPoleDisplay pole;
    std::unique_ptr<ScreenRegistry> screens;
    std::unique_ptr<QWidget> mainMenu;
    std::unique_ptr<Sale> sale;
    std::unique_ptr<frmSales> sales;

    // The grid and the display labels are found by object name, so these tests depend on those
    // names.
    QTableView* grid() { return sales->findChild<QTableView*>(QStringLiteral("flexGridSale")); }
    QString display(int n)
    {
        return sales->findChild<QLabel*>(QStringLiteral("lblDisplay%1").arg(n))->text();
    }
    // Fails with the button's name if it is missing or disabled; otherwise it clicks it.
    void click(const QString& name)
    {
        QPushButton* b = sales->button(name);
        QVERIFY2(b && b->isEnabled(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Clicks the centre of the row's column 1 cell in the viewport, selecting the row the way a
    // touch does.
    void touchRow(int row)
    {
        QTableView* g = grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, 1)).center());
    }
    void scan(const QString& code) { SaleFixture::scan(*sale, code); }
    QStringList codes()
    {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << grid()->model()->index(r, 0).data().toString();
        return out;
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        keypad = Keypad();
        screens = std::make_unique<ScreenRegistry>();
        mainMenu = std::make_unique<QWidget>();
        screens->registerScreen(QStringLiteral("frmMain"), mainMenu.get());
        sale = std::make_unique<Sale>(t.till(), pole, keypad);
        sales = std::make_unique<frmSales>(*sale, keypad, screens.get());
        screens->registerScreen(QStringLiteral("frmSales"), sales.get());
        sales->LoadOnce();
        sales->resize(1280, 800);
        sales->show();
        QVERIFY(QTest::qWaitForWindowExposed(sales.get()));
        addMilk(t);
    }
    void cleanup()
    {
        sales.reset();
        sale.reset();
        mainMenu.reset();
        screens.reset();
    }

    void voidTheTouchedRowThenSuspendAndResume()
    {
        for (int i = 0; i < 3; ++i)
            scan(Milk);
        touchRow(1);
        click(QStringLiteral("cmdVoid"));
        QCOMPARE(codes(), QStringList({"1", "3"}));
        QCOMPARE(display(1), QStringLiteral("VOID"));
        QVERIFY(grid()->selectionModel()->selectedRows().isEmpty());
        // With no row touched Void takes the first.
        click(QStringLiteral("cmdVoid"));
        QCOMPARE(codes(), QStringList({"3"}));

        click(QStringLiteral("cmdSuspend"));
        QCOMPARE(grid()->model()->rowCount(), 0);
        QCOMPARE(display(1), QStringLiteral("SUSPENDED"));
        click(QStringLiteral("cmdResume"));
        QCOMPARE(codes(), QStringList({"3"}));
        QCOMPARE(display(1), QStringLiteral("RESUMED"));
        QVERIFY(t.messages().all().isEmpty());
    }

    // Home is refused while a sale is open and the form stays up. Once Cancel has ended the sale,
    // Home hides the form and shows the widget registered as "frmMain".
    void homeOnlyWithNoSaleOpen()
    {
        scan(Milk);
        click(QStringLiteral("cmdHome"));
        QCOMPARE(t.messages().errors(), QStringList{"Please finish or suspend current transaction"});
        QVERIFY(sales->isVisible());
        QVERIFY(!mainMenu->isVisible());

        click(QStringLiteral("cmdCancel"));
        QCOMPARE(display(1), QStringLiteral("CHANGE DUE"));
        click(QStringLiteral("cmdNoSale"));
        QCOMPARE(display(1), QStringLiteral("NO SALE"));
        click(QStringLiteral("cmdHome"));
        QVERIFY(!sales->isVisible());
        QVERIFY(mainMenu->isVisible());
    }
};

QTEST_MAIN(TestLineOpsScreen)
#include "test_lineopsscreen.moc"
