/*
 * Drives the staff, staff permission and login history screens through WholeTill, the whole
 * program running on a test database. Administrator is logged in before each test and the program
 * is stopped after it. Each test opens its screen by showing frmManagerFunction and clicking a
 * button, then finds widgets by form and object name, types into them and clicks. The checks cover
 * captions and password echo, and saving a new person whose password is stored as a hash and whose
 * password boxes are emptied afterwards. They also cover loading another person from the grid
 * without carrying typed passwords, re-reading staff names each time the permission screen opens,
 * and listing one day's logins.
 */
#include "core/staffpassword.h"
#include "wholetill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

/// The staff, permission and login history screens inside the whole
/// program: a person made and saved with the password boxes emptied
/// after, another loaded without them, a denial saved, a day's logins.
class TestStaffScreens : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_staffscreens")};
    // Declared after t, so it is built from a database object that already exists.
    WholeTill till{t};

    QWidget* screen(const char* name) { return till.screen(QString::fromLatin1(name)); }
    // The type defaults to QPushButton, so control(form, name) with no type gives a button ready
    // for click.
    template <typename T = QPushButton> T* control(const char* form, const char* name)
    {
        return till.control<T>(form, name);
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>("frmStaff", name); }
    // Screens are reached as a user would reach them, from the manager menu, and the target form
    // must be visible after the click.
    void openFromManagerMenu(const char* button, const char* form)
    {
        screen("frmManagerFunction")->show();
        click(control("frmManagerFunction", button));
        QVERIFY(screen(form)->isVisible());
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        // Settings are written once for the whole run, and the error text becomes the failure
        // message.
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        // Every test starts from reset tables with Administrator logged in.
        QVERIFY(till.start(QStringLiteral("Administrator")));
    }
    void cleanup() { till.stop(); }

    void everyBoxByItsCaption()
    {
        const char* boxes[] = {"txtStaffid", "txtFirstname", "txtSurname", "txtDisplayName", "txtSalary", "txtUserName",
                               "txtEmail", "txtTelephone", "txtAddress", "txtPassword", "txtConfirm"};
        for (const char* name : boxes) {
            // A box counts as captioned when some QLabel on frmStaff names it as its buddy.
            QWidget* w = control<QWidget>("frmStaff", name);
            QVERIFY2(w, name);
            bool labelled = false;
            for (QLabel* l : screen("frmStaff")->findChildren<QLabel*>())
                labelled = labelled || l->buddy() == w;
            QVERIFY2(labelled, name);
        }
        QCOMPARE(box("txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(box("txtConfirm")->echoMode(), QLineEdit::Password);
        QVERIFY(control<QTableView>("frmStaff", "flexGridStaff"));
        for (const char* name : {"cmbStaff", "cmbPermission", "cmbDenied"})
            QVERIFY2(control<QComboBox>("frmStaffPermission", name), name);
        for (const char* name : {"cmdDate", "cmbNames", "cmdFind", "cmdClose", "flexGridLoginHistory"})
            QVERIFY2(control<QWidget>("frmLoginHistory", name), name);
    }

    void staffSavedLoadedAndPasswordsNeverCarried()
    {
        t.exec(QStringLiteral("insert into staff(firstname,surname,displayname,address,telephone,username,salary) "
                              "values('Bob','Brown','Bob B','Mill Lane','1','bob',900)"));
        openFromManagerMenu("cmdStaff", "frmStaff");
        click(control("frmStaff", "cmdNew"));
        // Bob took staffid 1, so the placeholder made by cmdNew is 2.
        QCOMPARE(box("txtStaffid")->text(), QStringLiteral("2"));
        box("txtFirstname")->setText(QStringLiteral("Ann"));
        box("txtSurname")->setText(QStringLiteral("Smith"));
        box("txtDisplayName")->setText(QStringLiteral("Ann S"));
        box("txtUserName")->setText(QStringLiteral("ann"));
        box("txtTelephone")->setText(QStringLiteral("0123"));
        control<QPlainTextEdit>("frmStaff", "txtAddress")->setPlainText(QStringLiteral("1 High St"));
        click(box("txtSalary"));
        // Clicking the salary box opens the keypad aimed at the staff screen. The result is set
        // directly and KeypadEnter hands it back, shown with two decimals: 1250.5 becomes 1250.50.
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::Staff));
        till.app().keypad().Result.Value = 1250.5; // 125050 typed
        till.app().keypad().KeypadEnter();
        QCOMPARE(box("txtSalary")->text(), QStringLiteral("1250.50"));
        box("txtPassword")->setText(QStringLiteral("Till-Pass1"));
        box("txtConfirm")->setText(QStringLiteral("Till-Pass1"));
        click(control("frmStaff", "cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));
        const QString stored =
            t.value(QStringLiteral("select password from staff where username='ann'")).toString();
        // Only a hash is stored, and Verify accepts it for the typed password.
        QVERIFY(StaffPassword::Verify(stored, QStringLiteral("Till-Pass1")));
        QCOMPARE(box("txtPassword")->text(), QString());
        QCOMPARE(box("txtConfirm")->text(), QString());

        // Saved again without typing the password: refused, nothing changed.
        click(control("frmStaff", "cmdSave"));
        // The first save emptied the boxes, so a second save stops at the empty-password check.
        QCOMPARE(t.messages().errors(), QStringList{"Password should not empty"});

        // Another person loaded from the grid: the boxes stay empty.
        box("txtPassword")->setText(QStringLiteral("Typed-for-Ann"));
        box("txtConfirm")->setText(QStringLiteral("Typed-for-Ann"));
        click(control("frmStaff", "cmdClear"));
        QCOMPARE(box("txtPassword")->text(), QString());
        box("txtFirstname")->setText(QStringLiteral("Bob"));
        click(control("frmStaff", "cmdFind"));
        auto* grid = control<QTableView>("frmStaff", "flexGridStaff");
        QCOMPARE(grid->model()->rowCount(), 1);
        // Typed after the find and before the row is loaded, so the load itself must clear it.
        box("txtPassword")->setText(QStringLiteral("Typed-for-Ann"));
        grid->selectRow(0);
        // selectRow does not emit clicked, so the signal is sent by hand to load the row into the
        // boxes.
        emit grid->clicked(grid->model()->index(0, 0));
        QCOMPARE(box("txtDisplayName")->text(), QStringLiteral("Bob B"));
        QCOMPARE(box("txtSalary")->text(), QStringLiteral("900.00"));
        QCOMPARE(control<QPlainTextEdit>("frmStaff", "txtAddress")->toPlainText(), QStringLiteral("Mill Lane"));
        QCOMPARE(box("txtPassword")->text(), QString());

        click(control("frmStaff", "cmdClose"));
        QVERIFY(!screen("frmStaff")->isVisible());
    }

    void permissionNamesReadAtEachShow()
    {
        openFromManagerMenu("cmdStaffPermission", "frmStaffPermission");
        auto* staff = control<QComboBox>("frmStaffPermission", "cmbStaff");
        // After reset no staff row exists, so the list is empty; the list is not editable, so only
        // listed names can be picked.
        QCOMPARE(staff->count(), 0);
        QVERIFY(!staff->isEditable());
        QCOMPARE(control<QComboBox>("frmStaffPermission", "cmbPermission")->count(), 27);
        click(control("frmStaffPermission", "cmdClose"));
        QVERIFY(screen("frmManagerFunction")->isVisible());

        t.exec(QStringLiteral("insert into staff(firstname,displayname,username) values('Bob','Bob B','bob')"));
        openFromManagerMenu("cmdStaffPermission", "frmStaffPermission");
        // The same combo now holds Bob, which shows the names are read again each time the screen
        // is shown.
        QCOMPARE(staff->count(), 1);
        staff->setCurrentIndex(0);
        control<QComboBox>("frmStaffPermission", "cmbPermission")->setCurrentText(QStringLiteral("Reports"));
        control<QComboBox>("frmStaffPermission", "cmbDenied")->setCurrentText(QStringLiteral("Yes"));
        click(control("frmStaffPermission", "cmdSave"));
        // A denial is saved as one staffpermission row keyed by display name.
        QCOMPARE(t.value(QStringLiteral("select concat(staff,':',permission) from staffpermission")).toString(),
                 QStringLiteral("Bob B:Reports"));
    }

    void loginHistoryOfTheDay()
    {
        t.exec(QStringLiteral("insert into staff(firstname,displayname,username) values('Bob','Bob B','bob')"));
        const QDate today = t.clock().now().date();
        t.exec(QStringLiteral("insert into loginhistory(staff,startdate,starttime,loginstatus) values"
                              "('Bob B',?,'09:00:00',0),('Administrator',?,'10:00:00',2)"),
               {today, today});
        openFromManagerMenu("cmdStaffLoginHistory", "frmLoginHistory");
        auto* names = control<QComboBox>("frmLoginHistory", "cmbNames");
        // "All" plus Administrator and Bob B.
        QCOMPARE(names->count(), 3);
        // The date button starts on the clock's current day in d/M/yyyy form.
        QCOMPARE(control("frmLoginHistory", "cmdDate")->text(), today.toString(QStringLiteral("d/M/yyyy")));
        names->setCurrentText(QStringLiteral("All"));
        click(control("frmLoginHistory", "cmdFind"));
        auto* grid = control<QTableView>("frmLoginHistory", "flexGridLoginHistory");
        QCOMPARE(grid->model()->rowCount(), 2);
        // Column 5 is the status: loginstatus 0 shows as Not Logged Out and 2 as Closed, and the
        // rows come in the order they were inserted.
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("Not Logged Out"));
        QCOMPARE(grid->model()->index(1, 5).data().toString(), QStringLiteral("Closed"));
        click(control("frmLoginHistory", "cmdClose"));
        QVERIFY(screen("frmManagerFunction")->isVisible());
    }
};

QTEST_MAIN(TestStaffScreens)
#include "test_staffscreens.moc"
