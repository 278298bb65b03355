/*
 * Runs the customer screen and its layaway history screen inside a WholeTill. Each test resets the
 * database and starts the till as Administrator. Keypad numbers go in by writing the Customer
 * target's result and calling KeypadEnter. Card numbers are typed and ended with Return. Grid rows
 * are chosen by emitting clicked. The tests check the boxes, the database and the customerChosen
 * event raised when a customer is handed to the sale.
 */
#include "core/invoicestart.h"
#include "core/keypad.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "wholetill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

/// The customer and layaway history screens inside the whole program: a
/// customer made with the credit limit from the keypad, found by a card
/// scan, paid in against, handed to the sale, and their history listed.
class TestCustomerScreens : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_customerscreens")};
    WholeTill till{t};

    // Defaults to the customer form, so most calls name only the control.
    QWidget* screen(const char* name = "frmCustomer") { return till.screen(QString::fromLatin1(name)); }
    template <typename T = QPushButton> T* control(const char* name, const char* form = "frmCustomer")
    {
        return till.control<T>(form, name);
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    // The keypad must already be aimed at the Customer target. Otherwise a click that opened
    // nothing, or opened another target, would pass silently.
    void keypad(double value)
    {
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::Customer));
        till.app().keypad().Result.Value = value;
        till.app().keypad().KeypadEnter();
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
        QVERIFY(till.start(QStringLiteral("Administrator")));
    }
    void cleanup() { till.stop(); }

    void everyBoxByItsCaption()
    {
        const char* boxes[] = {"txtCustomerid", "txtFirstname",   "txtSurname", "txtEmail",  "txtTelephone",
                               "txtAddress",    "txtCreditlimit", "txtCredit",  "txtBarcode"};
        for (const char* name : boxes) {
            QWidget* w = control<QWidget>(name);
            QVERIFY2(w, name);
            bool labelled = false;
            for (QLabel* l : screen()->findChildren<QLabel*>())
                labelled = labelled || l->buddy() == w;
            QVERIFY2(labelled, name);
        }
        for (const char* name : {"cmdFind", "cmdNew", "cmdSave", "cmdDelete", "cmdClear", "cmdPaidin",
                                 "cmdSetCustomer", "cmdHistory", "cmdClose"})
            QVERIFY2(control(name), name);
        // The history screen's own controls, looked up on frmCustomerLayaways.
        for (const char* name : {"cmdStartDate", "cmdEndDate", "calStart", "calEnd", "flexGridLayaway",
                                 "flexGridPayment", "cmdFind", "cmdClose"})
            QVERIFY2(control<QWidget>(name, "frmCustomerLayaways"), name);
    }

    void madeWithTheKeypadAndFoundByCard()
    {
        screen()->show();
        click(control("cmdNew"));
        // On an empty table, New hands out id 1. Later tests depend on that id.
        QCOMPARE(box("txtCustomerid")->text(), QStringLiteral("1"));
        box("txtFirstname")->setText(QStringLiteral("Ann"));
        box("txtSurname")->setText(QStringLiteral("O'Brien"));
        click(box("txtCreditlimit"));
        keypad(50);
        // The keypad value 50 is shown with two decimals.
        QCOMPARE(box("txtCreditlimit")->text(), QStringLiteral("50.00"));
        // The card number comes only from the scanner, ended by a line feed.
        QTest::keyClicks(box("txtBarcode"), QStringLiteral("6000000000000016"));
        // Return ends the scan. No customer holds this number yet, so the box keeps it for Save.
        QTest::keyClick(box("txtBarcode"), Qt::Key_Return);
        QCOMPARE(box("txtBarcode")->text(), QStringLiteral("6000000000000016"));
        click(control("cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        // Checks the apostrophe surname, the limit from the keypad and the scanned card as stored.
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',surname,creditlimit,barcode) from customer")).toString(),
                 QStringLiteral("O'Brien|50|6000000000000016"));

        click(control("cmdClear"));
        QCOMPARE(box("txtCustomerid")->text(), QString());
        // Scanning the stored card into the cleared screen loads customer 1 with all its fields.
        QTest::keyClicks(box("txtBarcode"), QStringLiteral("6000000000000016"));
        QTest::keyClick(box("txtBarcode"), Qt::Key_Return);
        QCOMPARE(box("txtCustomerid")->text(), QStringLiteral("1"));
        QCOMPARE(box("txtSurname")->text(), QStringLiteral("O'Brien"));
        QCOMPARE(box("txtCredit")->text(), QStringLiteral("0.00"));
        // A double-click empties the card box.
        QTest::mouseDClick(box("txtBarcode"), Qt::LeftButton);
        QCOMPARE(box("txtBarcode")->text(), QString());
    }

    void paidInSetAndHistory()
    {
        t.exec(QStringLiteral("insert into customer(firstname,creditlimit,credit) values('Bob',100,40)"));
        const QDate today = t.clock().now().date();
        // An invoice for customer 1 dated today, with 40 on layaway, gives the history screen one
        // row to list.
        t.exec(QStringLiteral("insert into invoice(date,customerid,layaway) values(?,1,40)"), {today});
        QSignalSpy chosen(&till.app().context().events, &TillEvents::customerChosen);
        screen()->show();
        click(control("cmdHistory"));
        // History needs a loaded customer. Without one it is refused with this error.
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Please select customer")});
        t.messages().clear();

        // Typing "bo" in lower case finds Bob, so Find matches part of a name regardless of case.
        box("txtFirstname")->setText(QStringLiteral("bo"));
        click(control("cmdFind"));
        auto* grid = control<QTableView>("flexGridCustomer");
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->selectRow(0);
        // selectRow does not emit clicked, so the signal is sent to make the screen load that row.
        emit grid->clicked(grid->model()->index(0, 0));
        QCOMPARE(box("txtCredit")->text(), QStringLiteral("40.00"));

        click(control("cmdPaidin"));
        // 40.01 is more than the 40.00 owed, so it is refused and the credit stays 40.
        keypad(40.01);
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Paying in more than credit")});
        click(control("cmdPaidin"));
        keypad(15);
        // Traced: 40.00 − 15 = 25.00, shown in the box and stored in the table.
        QCOMPARE(box("txtCredit")->text(), QStringLiteral("25.00"));
        QCOMPARE(t.value(QStringLiteral("select credit from customer")).toDouble(), 25.0);
        // Below the credit now owed: the limit box keeps its value.
        click(box("txtCreditlimit"));
        // 20 is below the 25.00 now owed, so the limit box keeps 100.00.
        keypad(20);
        QCOMPARE(box("txtCreditlimit")->text(), QStringLiteral("100.00"));

        click(control("cmdHistory"));
        QVERIFY(screen("frmCustomerLayaways")->isVisible());
        // The start date button shows today in d/M/yyyy form.
        QCOMPARE(control("cmdStartDate", "frmCustomerLayaways")->text(), today.toString(QStringLiteral("d/M/yyyy")));
        click(control("cmdFind", "frmCustomerLayaways"));
        QCOMPARE(control<QTableView>("flexGridLayaway", "frmCustomerLayaways")->model()->rowCount(), 1);
        auto* payments = control<QTableView>("flexGridPayment", "frmCustomerLayaways")->model();
        QCOMPARE(payments->rowCount(), 1);
        // The one payment row shows the 15.00 paid in column 1 and the 25.00 left owing in column
        // 2.
        QCOMPARE(payments->index(0, 1).data().toString(), QStringLiteral("15.00"));
        QCOMPARE(payments->index(0, 2).data().toString(), QStringLiteral("25.00"));
        click(control("cmdClose", "frmCustomerLayaways"));
        QVERIFY(screen()->isVisible());

        click(control("cmdSetCustomer"));
        QCOMPARE(chosen.count(), 1);
        // The event carries the chosen customer's id, 1, as its first argument. The screen then
        // gives way to the sales screen.
        QCOMPARE(chosen.first().first().toLongLong(), 1);
        QVERIFY(!screen()->isVisible());
        QVERIFY(screen("frmSales")->isVisible());
    }

    void aKeyTypedIntoTheCreditLimitBringsUpTheKeyboard()
    {
        // With the on-screen keyboard turned off in the session, typing a key into the limit box
        // must still show the keyboard.
        till.app().context().session.VirtualKeyboard = false;
        QWidget* keyboard = till.app().screens().screen(QStringLiteral("frmKeyboard"));
        QVERIFY(keyboard);
        screen()->show();
        click(control("cmdNew"));
        box("txtFirstname")->setText(QStringLiteral("Ann"));
        box("txtCreditlimit")->setFocus();
        QTest::keyClicks(box("txtCreditlimit"), QStringLiteral("ten"));
        QVERIFY(keyboard->isVisible());
        QCOMPARE(box("txtCreditlimit")->text(), QStringLiteral("ten"));
        click(control("cmdSave"));
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Credit limit should not less than 0")});
        // The refused Save leaves the placeholder row that New made, still named temp.
        QCOMPARE(t.value(QStringLiteral("select firstname from customer")).toString(), QStringLiteral("temp"));
        box("txtCreditlimit")->clear();
        QTest::keyClicks(box("txtCreditlimit"), QStringLiteral("12.5"));
        click(control("cmdSave"));
        QCOMPARE(t.value(QStringLiteral("select concat_ws('|',firstname,creditlimit) from customer")).toString(),
                 QStringLiteral("Ann|12.5"));
    }

    void setCustomerAttachesToTheOpenSale()
    {
        t.exec(QStringLiteral("insert into customer(firstname,creditlimit,credit) values('Ann',100,0),('Bob',100,40)"));
        // CreateInvoice opens a sale and records it as the session's CurrentInvoiceId.
        QVERIFY(CreateInvoice(till.app().context()));
        const qint64 invoice = till.app().context().session.CurrentInvoiceId;
        screen()->show();
        box("txtFirstname")->setText(QStringLiteral("Bob"));
        click(control("cmdFind"));
        auto* grid = control<QTableView>("flexGridCustomer");
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->selectRow(0);
        emit grid->clicked(grid->model()->index(0, 0));
        click(control("cmdSetCustomer"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));
        // Bob was inserted second, so he has id 2. That id must now be on the open invoice.
        QCOMPARE(t.value(QStringLiteral("select customerid from invoice where invoiceid=?"), {invoice}).toLongLong(), 2);
        QVERIFY(screen("frmSales")->isVisible());
    }
};

QTEST_MAIN(TestCustomerScreens)
#include "test_customerscreens.moc"
