/*
 * Drives frmPaidinout and frmDepartmentSettings inside the running program, opening them from
 * frmManagerFunction's buttons and entering amounts through the small keypad. Settings are written
 * once for the whole run. Before each test the database is reset and the till is started as "Anna
 * Bell" with the recording drawer put into its options; cleanup stops it. Screens and controls are
 * looked up by object name, and results are read from both the widgets and the database.
 */
#include "backoffice/screens/frmdepartmentsettings.h"
#include "backoffice/screens/frmpaidinout.h"
#include "core/screens/frmkeyboard.h"
#include "wholetill.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// Paid IN / Paid OUT and Department Settings inside the whole program,
/// opened from the manager functions menu's buttons.
class TestPaidScreens : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_paidscreens")};
    RecordingCashDrawer drawer;
    // Built from t, so it must stay declared after t.
    WholeTill till{t};

    QWidget* screen(const char* name) { return till.screen(QString::fromLatin1(name)); }
    // QPushButton is the default type, so buttons need no type argument.
    template <typename T = QPushButton> T* control(const char* form, const char* name)
    {
        return till.control<T>(form, name);
    }
    // The menu must be showing for its button's click to open the form.
    void fromMenu(const char* button, const char* form)
    {
        screen("frmManagerFunction")->show();
        click(control("frmManagerFunction", button));
        QVERIFY(screen(form)->isVisible());
    }
    // Clicking the read-only amount box opens frmSmallKeypad aimed at Paidinout. The test sets the
    // keypad's result directly and calls KeypadEnter instead of pressing digits; 12.5 comes back
    // as "12.50".
    void typeAmount(double keypadValue)
    {
        click(control<QLineEdit>("frmPaidinout", "txtAmount"));
        QVERIFY(screen("frmSmallKeypad")->isVisible());
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::Paidinout));
        till.app().keypad().Result.Value = keypadValue;
        till.app().keypad().KeypadEnter();
    }
    int count(const char* table)
    {
        return t.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        drawer = RecordingCashDrawer();
        // The till's own options are copied and only the drawer is swapped, so everything else
        // starts as configured.
        TillApp::Options options = till.options();
        options.cashDrawer = &drawer;
        QVERIFY(till.start(QStringLiteral("Anna Bell"), options));
    }
    void cleanup() { till.stop(); }

    void paidInAndOutFromTheMenu_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("status");
        // The status column is the inoutstatus value expected in the stored row: 0 for paid in, 1
        // for paid out.
        QTest::newRow("paid in") << "cmdPaidin"
                                 << "PAID IN" << 0;
        QTest::newRow("paid out") << "cmdPaidout"
                                  << "PAID OUT" << 1;
    }
    void paidInAndOutFromTheMenu()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, status);
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(6, 1, 2)));
        fromMenu(qPrintable(button), "frmPaidinout");
        QCOMPARE(control("frmPaidinout", "cmdPaidinout")->text(), caption);
        QCOMPARE(control<QLineEdit>("frmPaidinout", "txtAmount")->text(), QStringLiteral("0.00"));
        QVERIFY(control<QLineEdit>("frmPaidinout", "txtAmount")->isReadOnly());

        // Nothing typed: refused, nothing stored, the drawer stays shut.
        control<QLineEdit>("frmPaidinout", "txtDescription")->setText(QStringLiteral("Milkman"));
        // The amount is still "0.00", so this save is refused and the form stays open.
        click(control("frmPaidinout", "cmdPaidinout"));
        QCOMPARE(t.messages().errors(), QStringList{"Please enter valid amount"});
        QVERIFY(screen("frmPaidinout")->isVisible());

        typeAmount(12.5); // keypad digits 1250
        QCOMPARE(control<QLineEdit>("frmPaidinout", "txtAmount")->text(), QStringLiteral("12.50"));
        click(control("frmPaidinout", "cmdPaidinout"));
        // Still the one earlier error: the save with 12.50 adds none.
        QCOMPARE(t.messages().errors().size(), 1);
        QCOMPARE(t.value(QStringLiteral("select concat(staff,'|',date_format(date,'%Y-%m-%d %H:%i:%s'),'|',"
                                        "format(amount,2),'|',description,'|',inoutstatus) from paidinout"))
                     .toString(),
                 QStringLiteral("Anna Bell|2026-12-13 06:01:02|12.50|Milkman|%1").arg(status));
        // The stored row uses the clock set above and the started staff name.
        QCOMPARE(drawer.opened, 1);
        // After a saved record the form hides and the menu shows again.
        QVERIFY(!screen("frmPaidinout")->isVisible());
        QVERIFY(screen("frmManagerFunction")->isVisible());
        // Back to "0.00"; the description stays.
        QCOMPARE(control<QLineEdit>("frmPaidinout", "txtAmount")->text(), QStringLiteral("0.00"));
        QCOMPARE(control<QLineEdit>("frmPaidinout", "txtDescription")->text(), QStringLiteral("Milkman"));
    }

    void emptyDescriptionStoresNothing()
    {
        fromMenu("cmdPaidout", "frmPaidinout");
        // The description is cleared first, so the amount is valid and only the description is
        // missing.
        control<QLineEdit>("frmPaidinout", "txtDescription")->clear();
        typeAmount(3.0);
        click(control("frmPaidinout", "cmdPaidinout"));
        QCOMPARE(t.messages().errors(), QStringList{"Please enter description"});
        QCOMPARE(count("paidinout"), 0);
        QCOMPARE(drawer.opened, 0);
        QVERIFY(screen("frmPaidinout")->isVisible());
    }

    // Department 1 exists before the form opens; department 5 does not, and is made and then
    // renamed through the form.
    void departmentRenamedFromTheMenu()
    {
        t.exec(QStringLiteral("insert into category values(1, 'Grocery')"));
        fromMenu("cmdDepartmentSettings", "frmDepartmentSettings");
        auto* form = till.app().screens().screenAs<frmDepartmentSettings>(QStringLiteral("frmDepartmentSettings"));
        // The combo holds 25 departments whether or not they have rows.
        QCOMPARE(control<QComboBox>("frmDepartmentSettings", "cmbDepartment")->count(), 25);
        // Department 1 is read on show.
        QVERIFY(form->RowExists());
        QCOMPARE(control<QLineEdit>("frmDepartmentSettings", "txtName")->text(), QStringLiteral("Grocery"));

        auto* choice = control<QComboBox>("frmDepartmentSettings", "cmbDepartment");
        choice->setCurrentIndex(4);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to make the form load index 4. That is department 5.
        emit choice->activated(4);
        QVERIFY(!form->RowExists());
        QVERIFY(control<QLineEdit>("frmDepartmentSettings", "txtName")->text().isEmpty());
        click(control("frmDepartmentSettings", "cmdSave"));
        // An empty name is refused and the form stays open.
        QCOMPARE(t.messages().errors(), QStringList{"Please enter any name"});
        QVERIFY(screen("frmDepartmentSettings")->isVisible());

        control<QLineEdit>("frmDepartmentSettings", "txtName")->setText(QStringLiteral("Fruit"));
        click(control("frmDepartmentSettings", "cmdSave"));
        QCOMPARE(t.value(QStringLiteral("select name from category where categoryid=5")).toString(),
                 QStringLiteral("Fruit"));
        QVERIFY(!screen("frmDepartmentSettings")->isVisible());
        QVERIFY(screen("frmManagerFunction")->isVisible());

        fromMenu("cmdDepartmentSettings", "frmDepartmentSettings");
        // Reopening keeps the combo on index 4, and the form reads the row saved a moment ago.
        QVERIFY(form->RowExists()); // department 5 is still chosen and now read
        control<QLineEdit>("frmDepartmentSettings", "txtName")->setText(QStringLiteral("Fresh"));
        click(control("frmDepartmentSettings", "cmdSave"));
        // Grocery and department 5: the rename changed the row instead of adding one.
        QCOMPARE(count("category"), 2);
        QCOMPARE(t.value(QStringLiteral("select name from category where categoryid=5")).toString(),
                 QStringLiteral("Fresh"));
    }
};

// A full application main is needed because these tests show widgets.
QTEST_MAIN(TestPaidScreens)
#include "test_paidscreens.moc"
