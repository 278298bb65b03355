/*
 * Exercises the settings screen of a whole TillApp built on a reset test database, a temporary
 * home folder and a recording pole display. The screen is reached from the manager functions menu,
 * as a user would reach it. Helpers find widgets on the form by object name, read stored keys back
 * from the sysdatatext table, and read the scrambled settings file through SettingsFile. Before
 * each test, init writes a settings file that points at the good server, deletes the error log and
 * builds a new app that has loaded its login; cleanup destroys that app. Tests that need a
 * different start reset the app, change the file and call makeApp again.
 */
#include "app/tillapp.h"
#include "backoffice/serversettings.h"
#include "core/appfolder.h"
#include "core/loginservice.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmlogin.h"
#include "core/settingsfile.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

/// The settings screen inside the whole program: stored values shown at the
/// first show, each frame's Save writing its keys, the checks, the Defaults;
/// the server connection and administrator password in the settings file, and
/// the screen that opens when the database cannot be reached at start.
class TestSettingsScreen : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_settingsscreen")};
    // Named in TILLORA_HOME by initTestCase. The folder and its contents are removed when the test
    // object is destroyed.
    QTemporaryDir home;
    // Handed to every app built by makeApp.
    RecordingPoleDisplay pole;
    // Held by pointer so a test can destroy the app, change the settings file and build a new app
    // with makeApp.
    std::unique_ptr<TillApp> app;

    // Looked up anew on each call, so it follows whichever app is current.
    QWidget* form() { return app->screens().screen(QStringLiteral("frmSettings")); }
    template <typename T = QPushButton> T* control(const char* name)
    {
        return form()->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    // Selects an existing entry by its text. The lists are not editable, so a text missing from
    // the list fails the test instead of being typed in.
    void choose(const char* name, const QString& text)
    {
        QComboBox* c = list(name);
        QVERIFY(c);
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
    }
    // Clicks any widget by name, and fails with that name if the form has no such widget.
    void click(const char* name)
    {
        QWidget* w = control<QWidget>(name);
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Reaches the settings screen the user's way: it shows the manager functions menu and clicks
    // its Settings button.
    void open()
    {
        screenOf("frmManagerFunction")->show();
        QTest::mouseClick(
            screenOf("frmManagerFunction")->findChild<QPushButton*>(QStringLiteral("cmdSettings")),
            Qt::LeftButton);
        QVERIFY(form()->isVisible());
    }
    QWidget* screenOf(const char* name) { return app->screens().screen(QString::fromLatin1(name)); }
    // Reads one key's value from sysdatatext, matched by property name.
    QString stored(const char* key)
    {
        return t
            .value(QStringLiteral("select value from sysdatatext where property=?"),
                   {QString::fromLatin1(key)})
            .toString();
    }
    // Opens the app folder's settings file with the app folder's scramble key, the same pair the
    // stored passwords are read back through.
    SettingsFile settingsFile() const
    {
        return SettingsFile(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
    }
    // Returns the whole contents of an app folder file, or an empty array when the file cannot be
    // opened, so a log that was never written counts as containing nothing.
    QByteArray fileBytes(const QString& name) const
    {
        QFile f(AppFolder::filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /// The secret appears in no message and no error log line.
    void verifyNotShownOrLogged(const QString& secret)
    {
        for (const QString& m : t.messages().all())
            QVERIFY2(!m.contains(secret), qPrintable(m));
        QVERIFY(!fileBytes(QStringLiteral("Errorlog.log")).contains(secret.toUtf8()));
    }
    /// A settings file whose server nobody listens on.
    void pointAtNoServer()
    {
        // Listening on port 0 lets the system pick a free local port. Closing the probe before the
        // file is written leaves that port with no listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        // Only the server changes; the user, password and driver stay the good ones.
        ConnectionSettings cs = TestDatabase::serverSettings();
        cs.server = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        QString error;
        QVERIFY2(settingsFile().Create(cs, &error), qPrintable(error));
    }
    // Builds a new app on the test database that shares the test's message recorder, clock and
    // pole display, so the checks can read what the app showed.
    void makeApp()
    {
        TillApp::Options options;
        options.databaseName = t.databaseName();
        options.messages = &t.messages();
        options.clock = &t.clock();
        options.poleDisplay = &pole;
        app = std::make_unique<TillApp>(options);
    }
    // Counts the rows for one property, so a Save that inserts a second row instead of updating is
    // caught.
    int rows(const char* key)
    {
        return t
            .value(QStringLiteral("select count(*) from sysdatatext where property=?"),
                   {QString::fromLatin1(key)})
            .toInt();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        // Set once, before any app is made or any settings file is written.
        qputenv("TILLORA_HOME", home.path().toLocal8Bit());
    }
    void init()
    {
        t.reset();
        // Some tests change the settings file: each starts from a good one.
        QString error;
        // Writes a fresh good settings file and deletes the error log before a new app is built;
        // LoginLoad must succeed on it.
        QVERIFY2(settingsFile().Create(TestDatabase::serverSettings(), &error), qPrintable(error));
        QFile::remove(AppFolder::filePath(QStringLiteral("Errorlog.log")));
        makeApp();
        QVERIFY(app->LoginLoad());
    }
    void cleanup() { app.reset(); }

    void pagesAndFrames()
    {
        open();
        // The advanced frame is hidden at first, shown by Advanced and hidden again by Back.
        QVERIFY(!control<QWidget>("fraAdvSettings")->isVisible());
        click("cmdAdvanced");
        QVERIFY(control<QWidget>("fraAdvSettings")->isVisible());
        click("cmdBack");
        QVERIFY(!control<QWidget>("fraAdvSettings")->isVisible());
        // The sorted captions of all group boxes must be exactly these eleven frames.
        QStringList captions;
        for (QGroupBox* g : form()->findChildren<QGroupBox*>())
            captions << g->title();
        captions.sort();
        QCOMPARE(captions,
                 (QStringList{"Admin Password", "Auto Receipt Print", "Cash Back", "Cash Drawer", "MySQL Server",
                              "Pole Display Settings", "Receipt Advertisement Text", "Shop Details",
                              "Till Float Money", "Virtual Keyboard", "YESPay Credit Card Processing"}));
        // No list may accept typed text.
        for (QComboBox* c : form()->findChildren<QComboBox*>())
            QVERIFY2(!c->isEditable(), qPrintable(c->objectName()));
        click("cmdClose");
        QVERIFY(!form()->isVisible());
    }

    void storedValuesShownAndMissingKeysInForce()
    {
        // Seven keys are stored. The rest are left out to show the values in force when a key has
        // no row.
        t.exec(QStringLiteral(
            "insert into sysdatatext values ('yespayip','10.1.1.9'), ('cashback','Yes'), "
            "('poledisplaysettings','19200,E,7,2'), ('businessname','Corner Shop'), "
            "('businessaddress','1 High St\nTown'), ('tillfloat','50'), ('cashdrawerport','/dev/lp0')"));
        open();
        // Stored.
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10.1.1.9"));
        QCOMPARE(list("cmbCashback")->currentText(), QStringLiteral("Yes"));
        // The single stored value 19200,E,7,2 is split over four lists, in order: baud, parity,
        // data bits and stop bits.
        QCOMPARE(list("cmbPoledisplaybaud")->currentText(), QStringLiteral("19200"));
        QCOMPARE(list("cmbPoledisplayparity")->currentText(), QStringLiteral("E"));
        QCOMPARE(list("cmbPoledisplaydatabits")->currentText(), QStringLiteral("7"));
        QCOMPARE(list("cmbPoledisplaystopbits")->currentText(), QStringLiteral("2"));
        QCOMPARE(box("txtBusinessName")->text(), QStringLiteral("Corner Shop"));
        QCOMPARE(control<QPlainTextEdit>("txtBusinessAddress")->toPlainText(),
                 QStringLiteral("1 High St\nTown"));
        // The float is shown with two decimals, so 50 becomes 50.00.
        QCOMPARE(box("txtTillFloat")->text(), QStringLiteral("50.00"));
        QCOMPARE(box("txtCashDrawerPort")->text(), QStringLiteral("/dev/lp0"));
        // Missing: the value in force.
        QCOMPARE(list("cmbCreditcard")->currentText(), QStringLiteral("No"));
        QVERIFY(!control<QWidget>("fraCashback")->isEnabled());
        QCOMPARE(box("txtPortno")->text(), QStringLiteral("8050"));
        QCOMPARE(list("cmbAutoreceipt")->currentText(), QStringLiteral("No"));
        QCOMPARE(list("cmbVKeyboard")->currentText(), QStringLiteral("Yes"));
        QCOMPARE(list("cmbPoledisplayport")->currentText(), QStringLiteral("4"));
        QCOMPARE(box("txtCashDrawerCode")->text(), QStringLiteral("27,112,0,25,250"));
    }

    void everyKeyRoundTrips()
    {
        // Each frame's Save: the first inserts, the second updates, one row per key.
        struct Case {
            // Each case names a frame's Save button and a setter that is called with 0 and then 1.
            // For each key the Save writes, it lists the value expected after each of the two
            // saves.
            const char* save;
            std::function<void(int)> set;
            QList<QPair<const char*, QStringList>> keys; // key, value after save 1 and 2
        };
        const QList<Case> cases = {
            {"cmdSaveCreditcard",
             [&](int n) {
                 choose("cmbCreditcard", n ? "Yes" : "No"); // ends "Yes": the Cash Back frame is next
                 box("txtIPAddress")->setText(n ? "10.0.0.2" : "10.0.0.1");
                 box("txtPortno")->setText(n ? "9001" : "9000");
             },
             {{"cardprocess", {"No", "Yes"}},
              {"yespayip", {"10.0.0.1", "10.0.0.2"}},
              {"yespayport", {"9000", "9001"}}}},
            {"cmdSaveCashback",
             [&](int n) { choose("cmbCashback", n ? "No" : "Yes"); },
             {{"cashback", {"Yes", "No"}}}},
            {"cmdSaveVKeyboard",
             [&](int n) { choose("cmbVKeyboard", n ? "Yes" : "No"); },
             {{"vkeyboard", {"No", "Yes"}}}},
            {"cmdSavePoledisplay",
             [&](int n) {
                 // The port is stored on its own, while baud, parity, data bits and stop bits are
                 // joined with commas in that order, as in 2400,S,9,1.5.
                 choose("cmbPoledisplayport", n ? "3" : "2");
                 choose("cmbPoledisplaybaud", n ? "4800" : "2400");
                 choose("cmbPoledisplayparity", n ? "O" : "S");
                 choose("cmbPoledisplaydatabits", n ? "5" : "9");
                 choose("cmbPoledisplaystopbits", n ? "2" : "1.5");
             },
             {{"poledisplayport", {"2", "3"}}, {"poledisplaysettings", {"2400,S,9,1.5", "4800,O,5,2"}}}},
            {"cmdSaveCashDrawer",
             [&](int n) {
                 box("txtCashDrawerCode")->setText(n ? "27,112" : "7");
                 box("txtCashDrawerPort")->setText(n ? "/dev/usb/lp1" : "/dev/lp0");
             },
             {{"cashdrawercode", {"7", "27,112"}}, {"cashdrawerport", {"/dev/lp0", "/dev/usb/lp1"}}}},
            {"cmdSaveShopDetails",
             [&](int n) {
                 box("txtBusinessName")->setText(n ? "Bob's Shop" : "Corner Shop");
                 control<QPlainTextEdit>("txtBusinessAddress")
                     ->setPlainText(n ? "2 Low Rd" : "1 High St\nTown");
             },
             {{"businessname", {"Corner Shop", "Bob's Shop"}},
              {"businessaddress", {"1 High St\nTown", "2 Low Rd"}}}},
            {"cmdSaveAdvertisement",
             [&](int n) {
                 // The second save stores an empty text, so the key keeps its row with an empty
                 // value.
                 control<QPlainTextEdit>("txtAdvertisement")->setPlainText(n ? "" : "Fresh bread daily");
             },
             {{"receiptadvert", {"Fresh bread daily", ""}}}},
            {"cmdSaveAutoreceipt",
             [&](int n) { choose("cmbAutoreceipt", n ? "No" : "Yes"); },
             {{"autoreceipt", {"Yes", "No"}}}},
            {"cmdSaveTillFloat",
             [&](int n) {
                 // The till float box is read-only, so the value arrives the way the keypad
                 // delivers it with the Settings target: 100 is stored as 100.00 and 75.5 as
                 // 75.50.
                 app->keypad().KeypadTarget = Keypad::Settings;
                 app->keypad().Result.Value = n ? 75.5 : 100;
                 app->keypad().KeypadEnter();
             },
             {{"tillfloat", {"100.00", "75.50"}}}},
        };
        open();
        // Cases run in order on one open screen, so later frames see earlier saves. A frame on the
        // advanced page is reached by clicking Advanced whenever its Save button is not visible.
        for (const Case& c : cases) {
            for (int n = 0; n < 2; ++n) {
                c.set(n);
                // The advanced page's frames are reached through its button.
                if (!control<QWidget>(c.save)->isVisible())
                    click("cmdAdvanced");
                click(c.save);
                for (const auto& [key, values] : c.keys) {
                    // After each save, every key has exactly one row, holding that save's value.
                    QCOMPARE(rows(key), 1);
                    QCOMPARE(stored(key), values.at(n));
                }
            }
        }
        // Three credit card keys, plus cashback, vkeyboard, two pole keys, two drawer keys, two
        // shop keys, advert, autoreceipt and tillfloat, make 14 rows. This shows no Save wrote a
        // stray key.
        QCOMPARE(t.value(QStringLiteral("select count(*) from sysdatatext")).toInt(), 14);
        QVERIFY(t.messages().errors().isEmpty());
        // Saved settings are in force at once.
        QVERIFY(!app->context().session.AutoReceipt);
        // The last autoreceipt save stored No and the last port save stored 9001, and the session
        // already holds both.
        QCOMPARE(app->context().session.YespayPort, QStringLiteral("9001"));
    }

    // Each row puts one bad text into one box and names the Save that must refuse it with exactly
    // that message.
    void refusedFramesWriteNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("message");
        const QString port = QStringLiteral("Please enter a port number from 1 to 65535");
        const QString ip = QStringLiteral("Please enter an IP address such as 127.0.0.1");
        const QString code =
            QStringLiteral("Please enter the cash drawer code as numbers from 0 to 255 separated by commas");
        // Ports must lie from 1 to 65535: 0 and 70000 fall just outside that range, and an empty
        // box is refused too.
        QTest::newRow("port 0") << "txtPortno"
                                << "0"
                                << "cmdSaveCreditcard" << port;
        QTest::newRow("port 70000") << "txtPortno"
                                    << "70000"
                                    << "cmdSaveCreditcard" << port;
        QTest::newRow("port empty") << "txtPortno"
                                    << ""
                                    << "cmdSaveCreditcard" << port;
        // An address with three parts, or with a part over 255, is refused.
        QTest::newRow("ip three parts") << "txtIPAddress"
                                        << "10.0.0"
                                        << "cmdSaveCreditcard" << ip;
        QTest::newRow("ip 300") << "txtIPAddress"
                                << "10.0.0.300"
                                << "cmdSaveCreditcard" << ip;
        // For the drawer code, an empty box, an empty item between commas, a number over 255 and a
        // non-digit are each refused.
        QTest::newRow("drawer empty") << "txtCashDrawerCode"
                                      << ""
                                      << "cmdSaveCashDrawer" << code;
        QTest::newRow("drawer 27,,112") << "txtCashDrawerCode"
                                        << "27,,112"
                                        << "cmdSaveCashDrawer" << code;
        QTest::newRow("drawer 27,300") << "txtCashDrawerCode"
                                       << "27,300"
                                       << "cmdSaveCashDrawer" << code;
        QTest::newRow("drawer 27x") << "txtCashDrawerCode"
                                    << "27x"
                                    << "cmdSaveCashDrawer" << code;
        // The till float must be above zero, so empty and 0.00 are both refused.
        QTest::newRow("float empty") << "txtTillFloat"
                                     << ""
                                     << "cmdSaveTillFloat"
                                     << "Please enter valid value";
        QTest::newRow("float 0.00") << "txtTillFloat"
                                    << "0.00"
                                    << "cmdSaveTillFloat"
                                    << "Please enter valid value";
    }
    void refusedFramesWriteNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, save);
        QFETCH(QString, message);
        open();
        // The text is set directly, bypassing the box's key filters, so it is the Save's own check
        // that is exercised.
        box(qPrintable(field))->setText(text);
        click(qPrintable(save));
        QCOMPARE(t.messages().errors(), QStringList{message});
        // A count of 0 shows the refusal came before any key of that frame was written, including
        // the keys whose boxes held valid text.
        QCOMPARE(t.value(QStringLiteral("select count(*) from sysdatatext")).toInt(), 0);
    }

    void savingTheAddressKeepsThePort()
    {
        // The stored port 9100 is shown in its box on open and saved back unchanged alongside the
        // new address; cardprocess keeps No.
        t.exec(QStringLiteral("insert into sysdatatext values ('yespayport','9100'), ('cardprocess','No')"));
        open();
        box("txtIPAddress")->setText(QStringLiteral("10.0.0.7"));
        click("cmdSaveCreditcard");
        QCOMPARE(stored("yespayip"), QStringLiteral("10.0.0.7"));
        QCOMPARE(stored("yespayport"), QStringLiteral("9100"));
        QCOMPARE(stored("cardprocess"), QStringLiteral("No"));
    }

    void drawerDefaultsWithoutSaveChangeNothing()
    {
        t.exec(QStringLiteral(
            "insert into sysdatatext values ('cashdrawercode','7,7'), ('cashdrawerport','/dev/lp0')"));
        open();
        // Defaults only refills the boxes, with code 27,112,0,25,250 and an empty port. The stored
        // rows keep 7,7 and /dev/lp0 because no Save follows.
        click("cmdCashDrawerDefault");
        QCOMPARE(box("txtCashDrawerCode")->text(), QStringLiteral("27,112,0,25,250"));
        QVERIFY(box("txtCashDrawerPort")->text().isEmpty());
        QCOMPARE(stored("cashdrawercode"), QStringLiteral("7,7"));
        QCOMPARE(stored("cashdrawerport"), QStringLiteral("/dev/lp0"));
    }

    void poleDefaultsThenSave()
    {
        t.exec(QStringLiteral(
            "insert into sysdatatext values ('poledisplayport','6'), ('poledisplaysettings','2400,E,7,2')"));
        open();
        QCOMPARE(list("cmbPoledisplayport")->currentText(), QStringLiteral("6"));
        // Defaults alone leaves port 6 stored. The following Save writes the default port 1 and
        // settings 9600,N,8,1.
        click("cmdPoledisplaydefaults");
        QCOMPARE(stored("poledisplayport"), QStringLiteral("6"));
        click("cmdSavePoledisplay");
        QCOMPARE(stored("poledisplayport"), QStringLiteral("1"));
        QCOMPARE(stored("poledisplaysettings"), QStringLiteral("9600,N,8,1"));
    }

    void keyFiltersAndTheCashBackFrame()
    {
        open();
        box("txtPortno")->clear();
        // The port box takes digits only, so the letter and the dot are dropped: typing 80a5.
        // gives 805.
        QTest::keyClicks(box("txtPortno"), QStringLiteral("80a5."));
        QCOMPARE(box("txtPortno")->text(), QStringLiteral("805"));
        box("txtIPAddress")->clear();
        // The address box keeps digits and dots and drops other characters, so 1x0.2 gives 10.2.
        // Backspace then removes the last character.
        QTest::keyClicks(box("txtIPAddress"), QStringLiteral("1x0.2"));
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10.2"));
        QTest::keyClick(box("txtIPAddress"), Qt::Key_Backspace);
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10."));

        // The Cash Back frame follows the card processing list, enabled at Yes and disabled at No.
        choose("cmbCreditcard", QStringLiteral("Yes"));
        QVERIFY(control<QWidget>("fraCashback")->isEnabled());
        choose("cmbCreditcard", QStringLiteral("No"));
        QVERIFY(!control<QWidget>("fraCashback")->isEnabled());
    }

    void tillFloatByKeypad()
    {
        open();
        click("cmdAdvanced");
        // The float box cannot be typed into. Clicking it opens the small keypad aimed at
        // Settings, and Enter writes 12.3 back as 12.30.
        QVERIFY(box("txtTillFloat")->isReadOnly());
        click("txtTillFloat");
        QCOMPARE(app->keypad().KeypadTarget, int(Keypad::Settings));
        QVERIFY(screenOf("frmSmallKeypad")->isVisible());
        app->keypad().Result.Value = 12.3;
        app->keypad().KeypadEnter();
        QCOMPARE(box("txtTillFloat")->text(), QStringLiteral("12.30"));
    }

    // Lengths from 6 to 35 are accepted: 35 letters is the top of the range, and five characters
    // is one too few. Confirm must match, and every character must be single-byte.
    void adminPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::newRow("stored") << "Till-Boss 7" << "Till-Boss 7" << "";
        QTest::newRow("35 characters") << QString(35, u'k') << QString(35, u'k') << "";
        QTest::newRow("too short") << "Boss5" << "Boss5" << "Password length must between 6 - 35";
        QTest::newRow("not matching") << "Till-Boss 7" << "Till-Boss 8" << "Password and confirm field not matching";
        QTest::newRow("not single-byte") << "Till\u20ACBoss" << "Till\u20ACBoss"
                                         << "The password may only use plain letters, digits and signs";
    }
    void adminPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // The frame and its Save belong to the administrator, so the session's staff is set before
        // the screen is shown.
        app->context().session.CurrentStaff = QStringLiteral("Administrator");
        open();
        QVERIFY(control<QWidget>("fraAdminPassword")->isEnabled());
        QCOMPARE(box("txtPassword")->echoMode(), QLineEdit::Password);
        box("txtPassword")->setText(password);
        box("txtConfirm")->setText(confirm);
        // Reading the file must succeed in both outcomes; isStored tells whether a password is now
        // in the file.
        click("cmdAdminPwd");
        // Emptied after every Save, stored or not.
        QVERIFY(box("txtPassword")->text().isEmpty());
        QVERIFY(box("txtConfirm")->text().isEmpty());
        QString stored;
        bool isStored = false;
        QString error;
        QVERIFY(settingsFile().ReadAdminPassword(&stored, &isStored, &error));
        if (message.isEmpty()) {
            QVERIFY(t.messages().shown.isEmpty());
            QVERIFY(isStored);
            QCOMPARE(stored, password);
            // Scrambled in the file, never in clear.
            QVERIFY(!fileBytes(QStringLiteral("quendal.dll")).contains(password.toLatin1()));
            // The administrator logs in with it.
            const SettingsFile file = settingsFile();
            // A login service built on the same file must accept admin with the new password.
            LoginService login(app->context(), file);
            QCOMPARE(login.Login(QStringLiteral("admin"), password), LoginService::LoginOutcome::LoggedIn);
        } else {
            QCOMPARE(t.messages().errors(), QStringList{message});
            QVERIFY(!isStored);
        }
        // Whether stored or refused, the password must appear in no message, no error log and no
        // text box on the form.
        verifyNotShownOrLogged(password);
        for (QLineEdit* other : form()->findChildren<QLineEdit*>())
            QVERIFY2(!other->text().contains(password), qPrintable(other->objectName()));
    }

    void adminPasswordIsTheAdministratorsOnly()
    {
        app->context().session.CurrentStaff = QStringLiteral("Ann Smith");
        open();
        QVERIFY(!control<QWidget>("fraAdminPassword")->isEnabled());
        // Nor does the Save behind it store anything for her.
        const SettingsFile file = settingsFile();
        // Calling the Save logic directly, without the screen, must still refuse a
        // non-administrator with its own message.
        ServerSettings server(app->context(), file, QString());
        QVERIFY(!server.SaveAdminPassword(QStringLiteral("Takeover1"), QStringLiteral("Takeover1")));
        QCOMPARE(t.messages().errors(),
                 QStringList{QStringLiteral("Only the administrator can change the administrator password")});
        QString stored;
        bool isStored = false;
        QString error;
        QVERIFY(settingsFile().ReadAdminPassword(&stored, &isStored, &error));
        QVERIFY(!isStored);
        // The frame follows whoever is logged in when the screen is shown.
        form()->hide();
        // Once the administrator is the logged-in staff, showing the screen again enables the
        // frame.
        app->context().session.CurrentStaff = QStringLiteral("Administrator");
        form()->show();
        QVERIFY(control<QWidget>("fraAdminPassword")->isEnabled());
    }

    void serverFrameShowsTheFileButNotThePassword()
    {
        open();
        const ConnectionSettings cs = TestDatabase::serverSettings();
        QCOMPARE(box("txtMySQLIPAddr")->text(), cs.server);
        QCOMPARE(box("txtMySQLUser")->text(), cs.user);
        QCOMPARE(box("txtMySQLDriver")->text(), cs.driverVersion);
        // The database password from the file is never put into the box, and whatever is typed
        // there is masked.
        QVERIFY(box("txtMySQLPwd")->text().isEmpty());
        QCOMPARE(box("txtMySQLPwd")->echoMode(), QLineEdit::Password);
    }

    // Server, user and password are checked in that order, and an empty one is refused with its
    // own message.
    void serverSettingsSave_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: stored, the program ends
        QTest::newRow("stored") << "db.shop.lan:3307" << "till2" << "S3cret-pw" << "";
        QTest::newRow("no server") << "" << "till2" << "S3cret-pw" << "Please specify IP address";
        QTest::newRow("no user") << "db.shop.lan" << "" << "S3cret-pw" << "Please specify username";
        QTest::newRow("no password") << "db.shop.lan" << "till2" << "" << "Please specify password";
    }
    void serverSettingsSave()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // Watches the program's end request, which only a Save that stores may raise.
        QSignalSpy ending(&app->events(), &TillEvents::endRequested);
        open();
        click("cmdAdvanced");
        box("txtMySQLIPAddr")->setText(server);
        box("txtMySQLUser")->setText(user);
        box("txtMySQLPwd")->setText(password);
        box("txtMySQLDriver")->setText(QStringLiteral("8.0"));
        click("cmdMySQL");
        // The password box is emptied after every Save, whether the Save stored or refused.
        QVERIFY(box("txtMySQLPwd")->text().isEmpty());
        ConnectionSettings read;
        QString error;
        QVERIFY(settingsFile().ReadConnectionSettings(&read, &error));
        if (message.isEmpty()) {
            QVERIFY(t.messages().errors().isEmpty());
            QCOMPARE(t.messages().infos(), QStringList{QStringLiteral("Tillora shutting down. Please restart again ...")});
            QCOMPARE(read.server, server);
            QCOMPARE(read.user, user);
            QCOMPARE(read.password, password);
            QCOMPARE(read.driverVersion, QStringLiteral("8.0"));
            // Private to its owner.
            const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            // Every group and other permission bit must be clear on the saved file.
            QCOMPARE(QFile::permissions(settingsFile().path()) & others, QFile::Permissions());
            // A stored change ends the program with exit code 0 and hides the screen.
            QCOMPARE(ending.size(), 1);
            QCOMPARE(app->requestedExit(), std::optional<int>(0));
            QVERIFY(!form()->isVisible());
        } else {
            QCOMPARE(t.messages().errors(), QStringList{message});
            // A refused Save leaves the file's server as init wrote it.
            QCOMPARE(read.server, TestDatabase::serverSettings().server);
            QCOMPARE(ending.size(), 0);
            QVERIFY(!app->requestedExit());
        }
        // An empty password gives nothing to search for.
        if (!password.isEmpty())
            verifyNotShownOrLogged(password);
    }

    // A database is made only with the right server password and a Yes to the confirmation. Only
    // then are both messages shown and the program ended.
    void setupDatabase_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("infos");
        QTest::addColumn<bool>("ends");
        const QString shutdown = QStringLiteral("Tillora shutting down. Please restart again ...");
        QTest::newRow("created") << true << true << QStringList{"Database created sucessfully", shutdown} << true;
        QTest::newRow("not confirmed") << true << false << QStringList{} << false;
        QTest::newRow("wrong password") << false << true << QStringList{} << false;
    }
    void setupDatabase()
    {
        QFETCH(bool, rightPassword);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, infos);
        QFETCH(bool, ends);
        // A separate schema name, so the script never touches the test database itself.
        const QString made = t.databaseName() + QStringLiteral("_made");
        {
            // The script drops and recreates that schema with one table, shelf, and ends with an
            // End Of File line. The scope closes the file before the screen reads it.
            QFile script(AppFolder::filePath(QStringLiteral("retaildbstructure.sql")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("DROP DATABASE IF EXISTS %1;\nCREATE DATABASE %1;\nUSE %1;\n"
                                        "CREATE TABLE shelf (x INT);\nEnd Of File\n")
                             .arg(made)
                             .toUtf8());
        }
        QSignalSpy ending(&app->events(), &TillEvents::endRequested);
        const QString wrong = QStringLiteral("Not-the-pw-9");
        open();
        click("cmdAdvanced");
        box("txtMySQLPwd")->setText(rightPassword ? TestDatabase::serverSettings().password : wrong);
        // The answer to the confirmation is queued before Create is clicked.
        t.messages().answers.enqueue(confirmed ? Messages::Yes : Messages::No);
        click("cmdCreateDB");
        // Created means the new schema holds exactly one table. It is dropped straight away,
        // before any comparison can stop the test and leave the schema behind.
        const bool created =
            t.value(QStringLiteral("select count(*) from information_schema.tables where table_schema=?"), {made})
                .toInt() == 1;
        if (created)
            t.exec(QStringLiteral("drop database ") + made);
        QCOMPARE(created, rightPassword && confirmed);
        QCOMPARE(t.messages().infos(), infos);
        QCOMPARE(ending.size(), ends ? 1 : 0);
        // A wrong password is reported and kept out of messages and the log, while the server's
        // reason still reaches the log.
        if (!rightPassword) {
            QVERIFY(t.messages().errors().contains(
                QStringLiteral("MySQL database not connected. Please enter valid MySQL server settings")));
            verifyNotShownOrLogged(wrong);
            QVERIFY(!fileBytes(QStringLiteral("Errorlog.log")).isEmpty()); // the server's reason was logged
        }
    }

    void multiLineBoxesBringUpTheKeyboard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("address") << "txtBusinessAddress";
        QTest::newRow("advertisement") << "txtAdvertisement";
    }
    void multiLineBoxesBringUpTheKeyboard()
    {
        QFETCH(QString, name);
        // The virtual keyboard only opens when the session has it turned on.
        app->context().session.VirtualKeyboard = true;
        open();
        click("cmdAdvanced");
        auto* textBox = control<QPlainTextEdit>(qPrintable(name));
        // A touch lands on the box's viewport.
        QTest::mouseClick(textBox->viewport(), Qt::LeftButton);
        frmKeyboard& keyboard = app->keyboard();
        QVERIFY(keyboard.isVisible());
        // The keyboard must be attached to the box that was touched.
        QCOMPARE(keyboard.TextBox(), textBox);
        // Its keys type into the box.
        textBox->clear();
        keyboard.alphabetKey(0)->click();
        keyboard.alphabetKey(1)->click();
        // Two key clicks type their labels, in lower case.
        QCOMPARE(textBox->toPlainText(),
                 (keyboard.alphabetKey(0)->text() + keyboard.alphabetKey(1)->text()).toLower());
    }

    void keyboardNeverCopiesAPassword()
    {
        app->context().session.VirtualKeyboard = true;
        open();
        click("cmdAdvanced");
        // A known clipboard text shows whether Copy changed it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        box("txtMySQLPwd")->setText(QStringLiteral("Clip-secret1"));
        QTest::mouseClick(box("txtMySQLPwd"), Qt::LeftButton);
        QCOMPARE(app->keyboard().TextBox(), box("txtMySQLPwd"));
        // Copy from a password box leaves the clipboard as it was.
        app->keyboard().findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // A plain box still copies.
        QTest::mouseClick(box("txtMySQLUser"), Qt::LeftButton);
        app->keyboard().findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
        // Copy from the user box puts that box's text on the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), box("txtMySQLUser")->text());
    }

    // Close and Save both end the program from this screen. The last row starts with no settings
    // file at all.
    void unreachableDatabaseOpensTheServerSettings_data()
    {
        QTest::addColumn<bool>("fileMissing");
        QTest::addColumn<QString>("then");
        QTest::newRow("close") << false << "cmdClose";
        QTest::newRow("save") << false << "cmdMySQL";
        QTest::newRow("no settings file, save") << true << "cmdMySQL";
    }
    void unreachableDatabaseOpensTheServerSettings()
    {
        QFETCH(bool, fileMissing);
        QFETCH(QString, then);
        // The old app is destroyed before the file is changed, and a new one is built afterwards,
        // so the new start reads the bad or absent file.
        app.reset();
        if (fileMissing)
            QVERIFY(QFile::remove(settingsFile().path()));
        else
            pointAtNoServer();
        t.messages().clear();
        makeApp();
        QSignalSpy ending(&app->events(), &TillEvents::endRequested);
        // OpenLogin finds the database unreachable and shows the settings screen instead of the
        // login.
        app->OpenLogin();
        QVERIFY(app->databaseUnreachable());
        QCOMPARE(t.messages().errors().last(),
                 QStringLiteral("MySQL database not connected. Please do MySQL server settings through following "
                                "settings window ..."));
        QCOMPARE(t.messages().errors().size(), fileMissing ? 2 : 1); // nothing read from the database
        QVERIFY(!app->login().isVisible());
        QVERIFY(form()->isVisible());
        QVERIFY(control<QWidget>("fraAdvSettings")->isVisible());
        // Only the server frame and Close stay usable. The frames that need the database, Back and
        // the admin password frame are disabled.
        for (const char* off : {"fraAdvertisement", "fraShopDetails", "fraTillFloat", "fraAutoreceipt", "cmdBack"})
            QVERIFY2(!control<QWidget>(off)->isEnabled(), off);
        QVERIFY(control<QWidget>("fraMySQL")->isEnabled());
        QVERIFY(control<QWidget>("cmdClose")->isEnabled());
        QVERIFY(!control<QWidget>("fraAdminPassword")->isEnabled());
        // With a file present, the box shows the dead address written by pointAtNoServer.
        if (!fileMissing)
            QVERIFY(box("txtMySQLIPAddr")->text().startsWith(QStringLiteral("127.0.0.1:")));
        QVERIFY(!app->requestedExit());

        // For Save, the good connection is typed in; Close leaves the fields as they are.
        if (then == QLatin1String("cmdMySQL")) {
            const ConnectionSettings good = TestDatabase::serverSettings();
            box("txtMySQLIPAddr")->setText(good.server);
            box("txtMySQLUser")->setText(good.user);
            box("txtMySQLPwd")->setText(good.password);
            box("txtMySQLDriver")->setText(good.driverVersion);
        }
        t.messages().clear();
        click(qPrintable(then));
        QCOMPARE(ending.size(), 1);
        QCOMPARE(app->requestedExit(), std::optional<int>(0));
        QVERIFY(!form()->isVisible());
        if (then == QLatin1String("cmdMySQL")) {
            QCOMPARE(t.messages().infos(), QStringList{QStringLiteral("Tillora shutting down. Please restart again ...")});
            // The next start connects with what was saved.
            app.reset();
            makeApp();
            QVERIFY(app->LoginLoad());
            QVERIFY(!app->databaseUnreachable());
            // A file made by that Save has no administrator password yet.
            QString stored;
            // Starts true so the read has to clear it.
            bool isStored = true;
            QString error;
            QVERIFY2(settingsFile().ReadAdminPassword(&stored, &isStored, &error), qPrintable(error));
            QVERIFY(!isStored);
        }
    }

    void setupDatabaseWhileUnreachableKeepsTheScreen()
    {
        // There the server fields still need their Save afterwards.
        app.reset();
        // The same unreachable start as above, followed by a script that only creates a schema.
        pointAtNoServer();
        makeApp();
        app->OpenLogin();
        QVERIFY(form()->isVisible());
        const QString made = t.databaseName() + QStringLiteral("_fresh");
        {
            QFile script(AppFolder::filePath(QStringLiteral("retaildbstructure.sql")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("CREATE DATABASE %1;\nEnd Of File\n").arg(made).toUtf8());
        }
        QSignalSpy ending(&app->events(), &TillEvents::endRequested);
        const ConnectionSettings good = TestDatabase::serverSettings();
        box("txtMySQLIPAddr")->setText(good.server);
        box("txtMySQLPwd")->setText(good.password);
        t.messages().clear();
        // Create succeeds with the typed server and password but reports only its success: there
        // is no shutdown message, no end request, and the screen stays open.
        click("cmdCreateDB");
        QCOMPARE(t.messages().infos(), QStringList{QStringLiteral("Database created sucessfully")});
        t.exec(QStringLiteral("drop database ") + made);
        QCOMPARE(ending.size(), 0);
        QVERIFY(form()->isVisible());
        QCOMPARE(box("txtMySQLPwd")->text(), good.password); // not a Save: kept for it
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "test_settingsscreen.moc"
