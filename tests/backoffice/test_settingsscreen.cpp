#include "app/tillapp.h"
#include "core/appfolder.h"
#include "core/screens/frmkeyboard.h"
#include "core/settingsfile.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

/// The settings screen inside the whole program: stored values shown at the
/// first show, each frame's Save writing its keys, the checks, the Defaults.
class TestSettingsScreen : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_settingsscreen")};
    QTemporaryDir home;
    RecordingPoleDisplay pole;
    std::unique_ptr<TillApp> app;

    QWidget* form() { return app->screens().screen(QStringLiteral("frmSettings")); }
    template <typename T = QPushButton> T* control(const char* name)
    {
        return form()->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    void choose(const char* name, const QString& text)
    {
        QComboBox* c = list(name);
        QVERIFY(c);
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
    }
    void click(const char* name)
    {
        QWidget* w = control<QWidget>(name);
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void open()
    {
        screenOf("frmManagerFunction")->show();
        QTest::mouseClick(
            screenOf("frmManagerFunction")->findChild<QPushButton*>(QStringLiteral("cmdSettings")),
            Qt::LeftButton);
        QVERIFY(form()->isVisible());
    }
    QWidget* screenOf(const char* name) { return app->screens().screen(QString::fromLatin1(name)); }
    QString stored(const char* key)
    {
        return t
            .value(QStringLiteral("select value from sysdatatext where property=?"),
                   {QString::fromLatin1(key)})
            .toString();
    }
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
        qputenv("TILLORA_HOME", home.path().toLocal8Bit());
        SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
        QString error;
        QVERIFY2(settings.Create(TestDatabase::serverSettings(), &error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        TillApp::Options options;
        options.databaseName = t.databaseName();
        options.messages = &t.messages();
        options.clock = &t.clock();
        options.poleDisplay = &pole;
        app = std::make_unique<TillApp>(options);
        QVERIFY(app->LoginLoad());
    }
    void cleanup() { app.reset(); }

    void pagesAndFrames()
    {
        open();
        QVERIFY(!control<QWidget>("fraAdvSettings")->isVisible());
        click("cmdAdvanced");
        QVERIFY(control<QWidget>("fraAdvSettings")->isVisible());
        click("cmdBack");
        QVERIFY(!control<QWidget>("fraAdvSettings")->isVisible());
        QStringList captions;
        for (QGroupBox* g : form()->findChildren<QGroupBox*>())
            captions << g->title();
        captions.sort();
        QCOMPARE(captions,
                 (QStringList{"Auto Receipt Print", "Cash Back", "Cash Drawer", "Pole Display Settings",
                              "Receipt Advertisement Text", "Shop Details", "Till Float Money",
                              "Virtual Keyboard", "YESPay Credit Card Processing"}));
        for (QComboBox* c : form()->findChildren<QComboBox*>())
            QVERIFY2(!c->isEditable(), qPrintable(c->objectName()));
        click("cmdClose");
        QVERIFY(!form()->isVisible());
    }

    void storedValuesShownAndMissingKeysInForce()
    {
        t.exec(QStringLiteral(
            "insert into sysdatatext values ('yespayip','10.1.1.9'), ('cashback','Yes'), "
            "('poledisplaysettings','19200,E,7,2'), ('businessname','Corner Shop'), "
            "('businessaddress','1 High St\nTown'), ('tillfloat','50'), ('cashdrawerport','/dev/lp0')"));
        open();
        // Stored.
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10.1.1.9"));
        QCOMPARE(list("cmbCashback")->currentText(), QStringLiteral("Yes"));
        QCOMPARE(list("cmbPoledisplaybaud")->currentText(), QStringLiteral("19200"));
        QCOMPARE(list("cmbPoledisplayparity")->currentText(), QStringLiteral("E"));
        QCOMPARE(list("cmbPoledisplaydatabits")->currentText(), QStringLiteral("7"));
        QCOMPARE(list("cmbPoledisplaystopbits")->currentText(), QStringLiteral("2"));
        QCOMPARE(box("txtBusinessName")->text(), QStringLiteral("Corner Shop"));
        QCOMPARE(control<QPlainTextEdit>("txtBusinessAddress")->toPlainText(),
                 QStringLiteral("1 High St\nTown"));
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
                 control<QPlainTextEdit>("txtAdvertisement")->setPlainText(n ? "" : "Fresh bread daily");
             },
             {{"receiptadvert", {"Fresh bread daily", ""}}}},
            {"cmdSaveAutoreceipt",
             [&](int n) { choose("cmbAutoreceipt", n ? "No" : "Yes"); },
             {{"autoreceipt", {"Yes", "No"}}}},
            {"cmdSaveTillFloat",
             [&](int n) {
                 app->keypad().KeypadTarget = Keypad::Settings;
                 app->keypad().Result.Value = n ? 75.5 : 100;
                 app->keypad().KeypadEnter();
             },
             {{"tillfloat", {"100.00", "75.50"}}}},
        };
        open();
        for (const Case& c : cases) {
            for (int n = 0; n < 2; ++n) {
                c.set(n);
                // The advanced page's frames are reached through its button.
                if (!control<QWidget>(c.save)->isVisible())
                    click("cmdAdvanced");
                click(c.save);
                for (const auto& [key, values] : c.keys) {
                    QCOMPARE(rows(key), 1);
                    QCOMPARE(stored(key), values.at(n));
                }
            }
        }
        QCOMPARE(t.value(QStringLiteral("select count(*) from sysdatatext")).toInt(), 14);
        QVERIFY(t.messages().errors().isEmpty());
        // Saved settings are in force at once.
        QVERIFY(!app->context().session.AutoReceipt);
        QCOMPARE(app->context().session.YespayPort, QStringLiteral("9001"));
    }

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
        QTest::newRow("port 0") << "txtPortno"
                                << "0"
                                << "cmdSaveCreditcard" << port;
        QTest::newRow("port 70000") << "txtPortno"
                                    << "70000"
                                    << "cmdSaveCreditcard" << port;
        QTest::newRow("port empty") << "txtPortno"
                                    << ""
                                    << "cmdSaveCreditcard" << port;
        QTest::newRow("ip three parts") << "txtIPAddress"
                                        << "10.0.0"
                                        << "cmdSaveCreditcard" << ip;
        QTest::newRow("ip 300") << "txtIPAddress"
                                << "10.0.0.300"
                                << "cmdSaveCreditcard" << ip;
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
        box(qPrintable(field))->setText(text);
        click(qPrintable(save));
        QCOMPARE(t.messages().errors(), QStringList{message});
        QCOMPARE(t.value(QStringLiteral("select count(*) from sysdatatext")).toInt(), 0);
    }

    void savingTheAddressKeepsThePort()
    {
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
        QTest::keyClicks(box("txtPortno"), QStringLiteral("80a5."));
        QCOMPARE(box("txtPortno")->text(), QStringLiteral("805"));
        box("txtIPAddress")->clear();
        QTest::keyClicks(box("txtIPAddress"), QStringLiteral("1x0.2"));
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10.2"));
        QTest::keyClick(box("txtIPAddress"), Qt::Key_Backspace);
        QCOMPARE(box("txtIPAddress")->text(), QStringLiteral("10."));

        choose("cmbCreditcard", QStringLiteral("Yes"));
        QVERIFY(control<QWidget>("fraCashback")->isEnabled());
        choose("cmbCreditcard", QStringLiteral("No"));
        QVERIFY(!control<QWidget>("fraCashback")->isEnabled());
    }

    void tillFloatByKeypad()
    {
        open();
        click("cmdAdvanced");
        QVERIFY(box("txtTillFloat")->isReadOnly());
        click("txtTillFloat");
        QCOMPARE(app->keypad().KeypadTarget, int(Keypad::Settings));
        QVERIFY(screenOf("frmSmallKeypad")->isVisible());
        app->keypad().Result.Value = 12.3;
        app->keypad().KeypadEnter();
        QCOMPARE(box("txtTillFloat")->text(), QStringLiteral("12.30"));
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "test_settingsscreen.moc"
