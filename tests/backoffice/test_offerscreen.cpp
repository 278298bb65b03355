/*
 * Drives the Mix And Match form inside a whole running till, as a user would. Settings are written
 * once; before each test a new session is started on a reset database holding two products, and it
 * is stopped afterwards. One test checks the form's frames and named controls. The other opens the
 * form from the manager function screen, then makes an offer, a group rule and a product line
 * through the keypad, the scanner and the buttons. It then finds that offer by name, loads it
 * again and closes the form. Values are entered by filling the keypad's result and calling
 * KeypadEnter, not by pressing keypad buttons.
 */
#include "wholetill.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

/// The Mix And Match screen inside the whole program: an offer made with
/// the keypad and the scanner, its titled frames, found and loaded again.
class TestOfferScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_offerscreen")};
    // Built over the test database, so the screens read and write the same tables the test
    // inspects.
    WholeTill till{t};

    QWidget* form() { return till.screen(QStringLiteral("frmMixandMatch")); }
    // Finds a named child of the form; the type defaults to a push button.
    template <typename T = QPushButton> T* control(const char* name) { return till.control<T>("frmMixandMatch", name); }
    /// Touches the box and enters `digits` on the keypad.
    void keypad(const char* box, const QString& digits)
    {
        // A null box means the keypad was already aimed, for example by the barcode button.
        if (box)
            click(control<QLineEdit>(box));
        // Fails here if the keypad is not aimed at this form, so digits never reach another
        // screen.
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::MixandMatch));
        till.app().keypad().Result.Text = digits;
        // The value is the digits over 100, as the keypad works in pence: "200" gives 2.0, shown
        // below as "2.00" in the amount box.
        till.app().keypad().Result.Value = digits.toDouble() / 100;
        // Hands the filled result to whichever screen the keypad targets.
        till.app().keypad().KeypadEnter();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        // Written once, before any session starts.
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        // Each test gets a fresh signed-in session and a reset database holding two priced
        // products.
        QVERIFY(till.start(QStringLiteral("Ann")));
        t.exec(QStringLiteral("insert into item(barcode,description,unitprice) values('5001','Sandwich',0.8),"
                              "('5002','Drink',1)"));
    }
    // Stopping after every test lets the next init start a clean session.
    void cleanup() { till.stop(); }

    void threeTitledFramesEachWithItsSaveAndDelete()
    {
        // Each entry packs frame name, title, save button and delete button, separated by '|'.
        const QStringList frames{"fraOffer|Offer|cmdSave|cmdDelete", "fraGroup|Group|CmdSaveGroup|cmdRemoveGroup"};
        for (const QString& f : frames) {
            const QStringList p = f.split(QLatin1Char('|'));
            auto* frame = form()->findChild<QGroupBox*>(p[0]);
            QVERIFY2(frame, qPrintable(p[0]));
            QCOMPARE(frame->title(), p[1]);
            QCOMPARE(frame->findChild<QPushButton*>(p[2])->text(), QStringLiteral("Save"));
            QCOMPARE(frame->findChild<QPushButton*>(p[3])->text(), QStringLiteral("Delete"));
        }
        auto* products = form()->findChild<QGroupBox*>(QStringLiteral("fraProducts"));
        QCOMPARE(products->title(), QStringLiteral("Products"));
        for (const char* name : {"cmdAdd", "cmdRemove", "cmdBarcode", "txtProduct", "txtDescription", "cmbGroupNo"})
            QVERIFY2(products->findChild<QWidget*>(QString::fromLatin1(name)), name);
        for (const char* name : {"txtOfferid", "txtName", "cmbActivate", "txtGroup", "cmbGroup", "txtUnits", "txtAmount",
                                 "cmbType", "lblPercent", "cmdNew", "cmdFind", "cmdClear", "cmdClose",
                                 "flexGridMixandMatch", "flexGridProducts"})
            QVERIFY2(control<QWidget>(name), name);
        // Four offer types; index 3 is the one that shows the percent label.
        QCOMPARE(control<QComboBox>("cmbType")->count(), 4);
    }

    void offerMadeWithKeypadAndScanner()
    {
        // Opened from the manager function screen so that Close can be checked to return there.
        till.app().screens().screen(QStringLiteral("frmManagerFunction"))->show();
        click(till.app().screens().screen(QStringLiteral("frmManagerFunction"))->findChild<QPushButton*>(QStringLiteral("cmdMixandMatch")));
        QVERIFY(form()->isVisible());
        click(control("cmdNew"));
        // On a reset database the new offer takes id 1.
        QCOMPARE(control<QLineEdit>("txtOfferid")->text(), QStringLiteral("1"));
        control<QLineEdit>("txtName")->setText(QStringLiteral("Meal deal"));
        keypad("txtGroup", QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>("txtGroup")->text(), QStringLiteral("1"));
        // Entering one group fills the group list with one entry.
        QCOMPARE(control<QComboBox>("cmbGroup")->count(), 1);
        click(control("cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));

        keypad("txtUnits", QStringLiteral("3"));
        QCOMPARE(control<QLineEdit>("txtUnits")->text(), QStringLiteral("3"));
        keypad("txtAmount", QStringLiteral("200"));
        QCOMPARE(control<QLineEdit>("txtAmount")->text(), QStringLiteral("2.00"));
        // Type index 3 shows the percent label and index 0 hides it again.
        control<QComboBox>("cmbType")->setCurrentIndex(3);
        QVERIFY(control<QLabel>("lblPercent")->isVisibleTo(form()));
        control<QComboBox>("cmbType")->setCurrentIndex(0);
        QVERIFY(!control<QLabel>("lblPercent")->isVisibleTo(form()));
        click(control("CmdSaveGroup"));
        QVERIFY(t.messages().errors().isEmpty());

        // Scanned: the code ends with a line feed.
        QTest::keyClicks(control<QLineEdit>("txtProduct"), QStringLiteral("5001"));
        // Return ends the scanned code and fills the description from the product table.
        QTest::keyClick(control<QLineEdit>("txtProduct"), Qt::Key_Return);
        QCOMPARE(control<QLineEdit>("txtDescription")->text(), QStringLiteral("Sandwich"));
        click(control("cmdAdd"));
        QCOMPARE(control<QTableView>("flexGridProducts")->model()->rowCount(), 1);
        // A code from the keypad must have four digits.
        click(control("cmdBarcode"));
        // Three digits are refused with an error; the barcode button is pressed again before the
        // next try.
        keypad(nullptr, QStringLiteral("502"));
        QCOMPARE(t.messages().errors(), QStringList{"Barcode should 4 digits"});
        click(control("cmdBarcode"));
        keypad(nullptr, QStringLiteral("5002"));
        QCOMPARE(control<QLineEdit>("txtDescription")->text(), QStringLiteral("Drink"));
        // The offer is saved switched on with one group; only 5001 is in the offer's items, since
        // the drink was looked up but never added.
        QCOMPARE(t.value(QStringLiteral("select concat(name,'|',activate,'|',`groups`) from offer")).toString(),
                 QStringLiteral("Meal deal|Yes|1"));
        QCOMPARE(t.value(QStringLiteral("select concat(barcode,'|',activate) from offeritem")).toString(),
                 QStringLiteral("5001|Yes"));

        // Found again and loaded.
        click(control("cmdClear"));
        control<QLineEdit>("txtName")->setText(QStringLiteral("deal"));
        click(control("cmdFind"));
        auto* offers = control<QTableView>("flexGridMixandMatch");
        QCOMPARE(offers->model()->rowCount(), 1);
        // The clicked signal is emitted by hand, as a mouse click would, to run the form's load.
        offers->selectRow(0);
        emit offers->clicked(offers->model()->index(0, 0));
        QCOMPARE(control<QLineEdit>("txtOfferid")->text(), QStringLiteral("1"));
        QCOMPARE(control<QLineEdit>("txtUnits")->text(), QStringLiteral("3"));
        QCOMPARE(control<QTableView>("flexGridProducts")->model()->rowCount(), 1);

        // Close hides the form and leaves the manager function screen showing.
        click(control("cmdClose"));
        QVERIFY(!form()->isVisible());
        QVERIFY(till.app().screens().screen(QStringLiteral("frmManagerFunction"))->isVisible());
    }
};

// Widgets are shown, so a full application is needed.
QTEST_MAIN(TestOfferScreen)
#include "test_offerscreen.moc"
