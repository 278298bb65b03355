/*
 * Drives the currency note screen inside a WholeTill. Settings are written once per run. Before
 * each test the tables are reset and the till is started, and it is stopped afterwards. Tests open
 * the screen through the manager functions button and choose a note with the combo box. They enter
 * values as if from the small keypad and save or close. The stored note table and the sales
 * screen's note key are then checked.
 */
#include "backoffice/screens/frmcurrencysettings.h"
#include "core/screens/frmkeyboard.h"
#include "sales/screens/frmsales.h"
#include "wholetill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

/// The currency note screen inside the whole program, built with the
/// maintenance kit: opened from the manager functions menu, a value from
/// the keypad, saved, and the sales screen's note key following at once.
class TestCurrencyScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_currency")};
    WholeTill till{t};

    QWidget* screen(const char* name) { return till.screen(QString::fromLatin1(name)); }
    // The type defaults to QPushButton, so buttons need no template argument, while boxes name
    // their own type.
    template <typename T = QPushButton> T* control(const char* name)
    {
        return till.control<T>("frmCurrencySettings", name);
    }
    void open()
    {
        // Opening through the menu button tests the menu wiring as well. The assertion proves the
        // click really showed the screen.
        screen("frmManagerFunction")->show();
        click(screen("frmManagerFunction")->findChild<QPushButton*>(QStringLiteral("cmdCurrencySettings")));
        QVERIFY(screen("frmCurrencySettings")->isVisible());
    }
    void choose(int index)
    {
        control<QComboBox>("cmbCurrency")->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. The
        // signal is emitted here to run the screen's own handler.
        emit control<QComboBox>("cmbCurrency")->activated(index);
    }
    void typeValue(double keypadValue)
    {
        // Clicking the read-only value box must bring up the small keypad aimed at the
        // CurrencySettings target before any value is written.
        click(control<QLineEdit>("txtValue"));
        QVERIFY(screen("frmSmallKeypad")->isVisible());
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::CurrencySettings));
        // The keypad's digit presses are skipped: the final number is put straight into the
        // result, and KeypadEnter then acts as the Enter key.
        till.app().keypad().Result.Value = keypadValue;
        till.app().keypad().KeypadEnter();
    }
    // Counts every note row. A count that stays at 1 after a second Save shows that an update
    // happened, not an insert.
    int notes() { return t.value(QStringLiteral("select count(*) from note")).toInt(); }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        // Written once for all tests. Each test's start reads these settings.
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        // A reset before each start gives every test an empty note table, which
        // refusedSaveStaysOnTheScreen relies on for its count of 0.
        t.reset();
        QVERIFY(till.start({}));
    }
    void cleanup() { till.stop(); }

    void controlsByTheirNames()
    {
        open();
        QCOMPARE(control<QComboBox>("cmbCurrency")->count(), 4);
        QCOMPARE(control<QComboBox>("cmbCurrency")->currentText(), QStringLiteral("Currency 1"));
        QCOMPARE(control("cmdSave")->text(), QStringLiteral("Save"));
        QCOMPARE(control("cmdClose")->text(), QStringLiteral("Close"));
        QVERIFY(control<QLineEdit>("txtValue")->isReadOnly());
        // Each box is known by its caption.
        for (const char* box : {"cmbCurrency", "txtDescription", "txtValue"}) {
            bool labelled = false;
            // A box counts as captioned when some label on the screen names it as its buddy.
            for (QLabel* l : screen("frmCurrencySettings")->findChildren<QLabel*>())
                labelled = labelled || l->buddy() == control<QWidget>(box);
            QVERIFY2(labelled, box);
        }
    }

    void saveInsertsThenUpdatesAndTheSalesKeyFollows()
    {
        auto* sales = till.app().screens().screenAs<frmSales>(QStringLiteral("frmSales"));
        sales->LoadOnce();
        // The note table is empty here, yet key 1 shows 20.00. The later check that it reads £50
        // proves the save reached the sales screen.
        QCOMPARE(sales->findChild<QPushButton*>(QStringLiteral("cmdNote(1)"))->text(), QStringLiteral("20.00"));

        open();
        // Combo index 1 is stored as noteid 2, as the row checked below shows.
        choose(1);
        QVERIFY(!static_cast<frmCurrencySettings*>(screen("frmCurrencySettings"))->RowExists());
        control<QLineEdit>("txtDescription")->setText(QStringLiteral("£50"));
        // The keypad result is already the finished number, so 50.0 shows as 50 in the box.
        typeValue(50.0); // keypad digits 5000
        QCOMPARE(control<QLineEdit>("txtValue")->text(), QStringLiteral("50"));
        click(control("cmdSave"));

        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this description ?"});
        QVERIFY(t.messages().errors().isEmpty());
        // Traced values: noteid 2 from index 1, value 50 from the keypad and the typed description
        // give 2|50|£50.
        QCOMPARE(t.value(QStringLiteral("select concat(noteid,'|',notevalue,'|',description) from note")).toString(),
                 QStringLiteral("2|50|£50"));
        // A successful Save closes the screen and returns to the manager functions menu.
        QVERIFY(!screen("frmCurrencySettings")->isVisible());
        QVERIFY(screen("frmManagerFunction")->isVisible());
        // The key changes without calling LoadOnce again, so the screen must push the change to
        // sales itself.
        QCOMPARE(sales->findChild<QPushButton*>(QStringLiteral("cmdNote(1)"))->text(), QStringLiteral("£50"));

        // Shown again, the stored note is read and Save updates it.
        open();
        choose(1);
        // RowExists is now true, so this Save takes the update path. The count of 1 and the value
        // of 25 check that.
        QVERIFY(static_cast<frmCurrencySettings*>(screen("frmCurrencySettings"))->RowExists());
        QCOMPARE(control<QLineEdit>("txtDescription")->text(), QStringLiteral("£50"));
        QCOMPARE(control<QLineEdit>("txtValue")->text(), QStringLiteral("50"));
        typeValue(25.0);
        click(control("cmdSave"));
        QCOMPARE(notes(), 1);
        QCOMPARE(t.value(QStringLiteral("select notevalue from note where noteid=2")).toInt(), 25);
    }

    void theKeyShownIsReadSoSaveNeverInsertsOverIt()
    {
        // Stores noteid 1 directly. open() without choose shows index 0, which must read this row.
        t.exec(QStringLiteral("insert into note values(1, 10, '£10')"));
        open();
        QCOMPARE(control<QLineEdit>("txtDescription")->text(), QStringLiteral("£10"));
        control<QLineEdit>("txtDescription")->setText(QStringLiteral("TEN"));
        click(control("cmdSave"));
        QVERIFY(t.messages().errors().isEmpty());
        // Still one row: because the shown note was read, Save updated noteid 1 rather than
        // inserting a second row.
        QCOMPARE(notes(), 1);
        QCOMPARE(t.value(QStringLiteral("select description from note where noteid=1")).toString(), QStringLiteral("TEN"));
    }

    void refusedSaveStaysOnTheScreen()
    {
        open();
        control<QLineEdit>("txtDescription")->setText(QStringLiteral("£5"));
        click(control("cmdSave"));
        // A description with no value is refused. Nothing is stored and the screen stays open for
        // correction.
        QCOMPARE(t.messages().errors(), QStringList{"Please enter any value related to description"});
        QCOMPARE(notes(), 0);
        QVERIFY(screen("frmCurrencySettings")->isVisible());

        // Close leaves without storing anything and returns to the manager functions menu.
        click(control("cmdClose"));
        QVERIFY(!screen("frmCurrencySettings")->isVisible());
        QVERIFY(screen("frmManagerFunction")->isVisible());
        QCOMPARE(notes(), 0);
    }

    void descriptionAlwaysBringsTheKeyboard()
    {
        // With the session's on-screen keyboard turned off, the description box must still bring
        // up the keyboard and bind it to itself.
        till.app().context().session.VirtualKeyboard = false;
        open();
        click(control<QLineEdit>("txtDescription"));
        QVERIFY(till.app().keyboard().isVisible());
        QCOMPARE(till.app().keyboard().TextBox(), control<QWidget>("txtDescription"));
    }
};

QTEST_MAIN(TestCurrencyScreen)
#include "test_currencyscreen.moc"
