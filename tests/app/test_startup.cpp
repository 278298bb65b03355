/*
 * Runs the whole till program offscreen through a WholeTill fixture built over a TestDatabase,
 * driving it by clicking and filling widgets found by their object names. Every test starts from a
 * reset database and a freshly created app whose analysis port is one nothing listens on, and
 * whose launcher starts no process. Tests cover start-up, logins, permission gating, unreadable
 * tables, menus, schema upgrade with sale resume, the analysis link and shut-down. cleanup stops
 * the app, removes till.ini and renames back any table a failed test left renamed, so each test
 * sees the same starting files and tables.
 */
#include "core/analysislink.h"
#include "core/appfolder.h"
#include "core/mainmenulogic.h"
#include "core/permissions.h"
#include "core/schemaupgrade.h"
#include "core/processlauncher.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmlogin.h"
#include "core/screens/frmmain.h"
#include "core/screens/frmsplash.h"
#include "sales/sale.h"
#include "sales/screens/frmsales.h"
#include "core/settingsfile.h"
#include "core/staffpassword.h"
#include "wholetill.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Reports every launch as a success without starting any process, so no test runs an external
// program.
class NoLauncher : public ProcessLauncher {
public:
    // Always returns true and leaves the error out-parameter untouched.
    bool Launch(const QString&, const QStringList&, const QString&, QString*) override { return true; }
};

// Searches all of the screen's descendants for a widget with this object name. A null screen gives
// nullptr instead of a crash, which lets gatedState pass screens that may not exist. Callers that
// cast the result assume the widget is there.
QWidget* child(QWidget* screen, const QString& name)
{
    return screen ? screen->findChild<QWidget*>(name) : nullptr;
}
} // namespace

/// The whole program offscreen against the test server: start-up, logins,
/// permission gating across the two menus, logout and shut-down.
class TestStartup : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("app_startup")};
    // Declared before till, so it outlives the app that holds a pointer to it through
    // options.launcher; members are destroyed in reverse order.
    NoLauncher launcher;
    WholeTill till{t};
    // Set by init to a free local port with no listener, and reused when a test rebuilds the app.
    quint16 unusedPort = 0;

    // Types into the login screen's fields and clicks Login; the tests assert on the main menu
    // straight after this returns.
    void login(const QString& user, const QString& password)
    {
        static_cast<QLineEdit*>(child(&till.app().login(), QStringLiteral("txtUserName")))->setText(user);
        static_cast<QLineEdit*>(child(&till.app().login(), QStringLiteral("txtPassword")))->setText(password);
        static_cast<QPushButton*>(child(&till.app().login(), QStringLiteral("cmdLogin")))->click();
    }
    /// Every gated button that exists, with whether it is enabled.
    QStringList gatedState()
    {
        // Walks the permission table in order and records "screen.button=on|off" for each entry.
        // An entry is skipped when its screen or its button is not found, so the list holds only
        // buttons that exist.
        QStringList out;
        for (const Permissions::Entry& e : Permissions::table())
            if (QWidget* b = child(till.app().screens().screen(e.screen), e.button))
                out << QStringLiteral("%1.%2=%3").arg(e.screen, e.button, b->isEnabled() ? u"on" : u"off");
        return out;
    }

    // Looks the sales screen up by the name frmSales on every call instead of caching it.
    frmSales& sales() { return *till.app().screens().screenAs<frmSales>(QStringLiteral("frmSales")); }

    // Starts from the fixture's own options and swaps in only the launcher and the analysis port.
    // The pole's recorded calls are cleared afterwards, so the first call a test sees, such as
    // "init", comes from its own actions.
    void makeApp(quint16 analysisPort)
    {
        TillApp::Options options = till.options();
        options.launcher = &launcher;
        options.analysisPort = analysisPort;
        till.create(options);
        till.pole.calls.clear();
    }

private slots:
    void initTestCase()
    {
        // Guards the whole run on the test database server being reachable.
        REQUIRE_DB(t);
        QString error;
        // The settings file is written once and shared by every test; only till.ini is removed
        // between tests.
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }

    void init()
    {
        t.reset();
        // Listening on port 0 makes the system pick a free local port. Closing the probe at once
        // leaves that port with no listener, so the analysis link's connection attempts find
        // nothing.
        QTcpServer probe; // a port nobody listens on
        probe.listen(QHostAddress::LocalHost, 0);
        unusedPort = probe.serverPort();
        probe.close();
        makeApp(unusedPort);
    }
    void cleanup()
    {
        // The app is stopped before till.ini is removed, so a later makeApp does not read a till
        // name written by an earlier test.
        till.stop();
        QFile::remove(AppFolder::filePath(QStringLiteral("till.ini")));
        // A test that failed half way must not leave a table renamed.
        for (const char* table : {"sysdatatext", "staffpermission"})
            if (t.value(QStringLiteral("select count(*) from information_schema.tables where table_schema=database() "
                                       "and table_name=?"),
                        {QString(QString::fromLatin1(table) + QStringLiteral("_unreadable"))})
                    .toInt() > 0)
                t.exec(QStringLiteral("rename table %1_unreadable to %1").arg(QString::fromLatin1(table)));
    }


    void splashThenLogin()
    {
        // start shows the splash first and the login screen only after a delay. The test allows up
        // to 4 seconds for it and expects exactly three splash ticks by then.
        QVERIFY(till.app().start());
        QVERIFY(till.app().splash().isVisible());
        QVERIFY(!till.app().login().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(till.app().login().isVisible(), 4000);
        QCOMPARE(till.app().splash().ticks(), 3);
        QVERIFY(till.app().context().session.DbConnected);
        QVERIFY(t.messages().shown.isEmpty());
    }

    // Denied permissions are stored by display name. Ann is denied Reports and Tax, while the
    // 'tax' row differs only in case and the expected list turns off only the exact names. 'Bob
    // Other' does not match Bob's display name 'Bob', so Bob is denied nothing.
    void gatingFollowsWhoLogsIn()
    {
        const auto hash = [](const char* pw) { return StaffPassword::Hash(QString::fromLatin1(pw), StaffPassword::Strength::Minimum); };
        t.exec(QStringLiteral("insert into staff(username,displayname,password) values('ann','Ann Smith',?),('bob','Bob',?)"),
               {hash("Secret1"), hash("Secret2")});
        t.exec(QStringLiteral("insert into staffpermission values('Ann Smith','Reports'),('Ann Smith','Tax'),"
                              "('Ann Smith','tax'),('Bob Other','Refund')"));
        // The stored pole port '2.6' is expected to become PolePortNo 3, and vkeyboard 'No' turns
        // the virtual keyboard off after login.
        t.exec(QStringLiteral("insert into sysdatatext values('vkeyboard','No'),('autoreceipt','Yes'),('poledisplayport','2.6')"));
        // Items 1 and 2 are expireable and item 3 is not, so the warning counts two product types.
        t.exec(QStringLiteral("insert into item(itemcode,expireable,expirealert) values(1,'Yes',5),(2,'Yes',5),(3,'No',5)"));
        t.exec(QStringLiteral("insert into stockadd(itemcode,expiredate,remove) values(1,'2012-05-12',0),(2,'2012-05-09',0),"
                              "(2,'2012-05-09',1),(3,'2012-05-10',0),(1,'2012-06-30',0)"));
        QVERIFY(till.app().LoginLoad());
        till.app().login().show();
        QVERIFY(till.app().context().session.VirtualKeyboard); // the login screen offers the keyboard before the settings are read
        QTest::mouseClick(child(&till.app().login(), QStringLiteral("txtUserName")), Qt::LeftButton);
        QVERIFY(till.app().keyboard().isVisible());
        till.app().keyboard().hide();

        login(QStringLiteral("ann"), QStringLiteral("Secret1"));
        QVERIFY(till.app().mainMenu().isVisible());
        QVERIFY(!till.app().login().isVisible());
        QCOMPARE(child(&till.app().mainMenu(), QStringLiteral("lblStaff"))->property("text").toString(), QStringLiteral("Ann Smith"));
        QCOMPARE(t.messages().infos(),
                 QStringList{QStringLiteral("2 Product type(s) about to expire. Please check all expiring items")});
        QVERIFY(!till.app().context().session.VirtualKeyboard);
        QVERIFY(till.app().context().session.AutoReceipt);
        QCOMPARE(till.app().context().session.PolePortNo, 3);
        QStringList expected;
        for (const Permissions::Entry& e : Permissions::table())
            if (child(till.app().screens().screen(e.screen), e.button))
                expected << QStringLiteral("%1.%2=%3").arg(e.screen, e.button,
                                                          e.permission == u"Reports" || e.permission == u"Tax" ? u"off" : u"on");
        QCOMPARE(expected.size(), 27); // the two menus', the stock control menu's, the item, expiring items, customer and supplier screens' gated buttons
        QCOMPARE(gatedState(), expected);

        // Later screens keep the setting: the keyboard no longer comes up.
        QTest::mouseClick(child(&till.app().login(), QStringLiteral("txtUserName")), Qt::LeftButton);
        QVERIFY(!till.app().keyboard().isVisible());

        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdLogout")))->click();
        QVERIFY(till.app().login().isVisible());
        QVERIFY(!till.app().mainMenu().isVisible());
        // Logout closes the terminal on the pole display and sets Ann's login row to status 1;
        // shut-down sets status 2 instead.
        QCOMPARE(till.pole.calls.last(), QStringLiteral("title|TERMINAL CLOSED"));
        QCOMPARE(t.value(QStringLiteral("select loginstatus from loginhistory where staff='Ann Smith'")).toInt(), 1);

        login(QStringLiteral("bob"), QStringLiteral("Secret2"));
        QVERIFY(till.app().mainMenu().isVisible());
        QCOMPARE(child(&till.app().mainMenu(), QStringLiteral("lblStaff"))->property("text").toString(), QStringLiteral("Bob"));
        QVERIFY(!gatedState().join(QLatin1Char(' ')).contains(QLatin1String("off")));
        QCOMPARE(t.messages().infos().size(), 1); // the expiry warning is for the first load only
    }

    // What the till cannot read at the main menu's load is said and logged:
    // an unreadable denied list shuts every gated button (also those the
    // member of staff before was allowed), unreadable settings are not
    // silently replaced by defaults.
    void unreadableStartUpTablesAreReported()
    {
        const auto hash = [](const char* pw) { return StaffPassword::Hash(QString::fromLatin1(pw), StaffPassword::Strength::Minimum); };
        t.exec(QStringLiteral("insert into staff(username,displayname,password) values('ann','Ann Smith',?),('bob','Bob',?)"),
               {hash("Secret1"), hash("Secret2")});
        QVERIFY(till.app().LoginLoad());
        // Deleting the log first means logText reads only what this test causes to be logged.
        QFile::remove(AppFolder::filePath(QStringLiteral("Errorlog.log")));
        const auto logText = [this] {
            QFile f(AppFolder::filePath(QStringLiteral("Errorlog.log")));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };

        // Each table is renamed back right after login, so only the main menu's first load fails
        // to read it. cleanup restores the table if an assertion fails in between.
        t.exec(QStringLiteral("rename table sysdatatext to sysdatatext_unreadable"));
        login(QStringLiteral("ann"), QStringLiteral("Secret1"));
        t.exec(QStringLiteral("rename table sysdatatext_unreadable to sysdatatext"));
        QVERIFY(till.app().mainMenu().isVisible());
        QVERIFY(!gatedState().join(QLatin1Char(' ')).contains(QLatin1String("off"))); // Ann is denied nothing
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().startsWith(MainMenuLogic::settingsFailureMessage()));
        QVERIFY2(logText().contains(QLatin1String("sysdatatext")), qPrintable(logText()));

        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdLogout")))->click();
        // Cleared so that the next comparison sees only the errors from Bob's login.
        t.messages().shown.clear();
        t.exec(QStringLiteral("rename table staffpermission to staffpermission_unreadable"));
        login(QStringLiteral("bob"), QStringLiteral("Secret2"));
        t.exec(QStringLiteral("rename table staffpermission_unreadable to staffpermission"));
        QVERIFY(till.app().mainMenu().isVisible());
        const QStringList gated = gatedState();
        // All 27 gated buttons must exist and be off, including those Ann had on.
        QCOMPARE(gated.size(), 27);
        QVERIFY2(!gated.join(QLatin1Char(' ')).contains(QLatin1String("=on")), qPrintable(gated.join(QLatin1Char(' '))));
        QCOMPARE(t.messages().errors(), QStringList{Permissions::readFailureMessage()});
        QVERIFY2(logText().contains(QLatin1String("Permissions of Bob")), qPrintable(logText()));
    }

    void menusOpenOnlyBuiltScreens()
    {
        QVERIFY(till.app().LoginLoad());
        QString error;
        // Saving an admin password in the settings file lets "admin" log in without any staff row.
        SettingsFile(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey())
            .SaveAdminPassword(QStringLiteral("Till-boss"), &error);
        login(QStringLiteral("admin"), QStringLiteral("Till-boss"));
        QVERIFY(till.app().mainMenu().isVisible());
        // The manager screen is fetched before any click, and later visibility checks run against
        // this same pointer.
        QWidget* manager = till.app().screens().screen(QStringLiteral("frmManagerFunction"));
        // Stock Control opens with every other screen hidden.
        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdStock")))->click();
        QVERIFY(till.app().screens().screen(QStringLiteral("frmStockControl"))->isVisible());
        till.app().screens().screen(QStringLiteral("frmStockControl"))->hide();
        // Unlike Stock Control, these three open alongside the main menu, which stays visible.
        for (const char* name : {"cmdSale", "cmdReports", "cmdOrder"})
            static_cast<QPushButton*>(child(&till.app().mainMenu(), QString::fromLatin1(name)))->click();
        QVERIFY(till.app().mainMenu().isVisible());
        // Point of Sale, Reports and Orders open.
        QVERIFY(t.messages().infos().isEmpty());
        QVERIFY(sales().isVisible());
        QVERIFY(till.app().screens().screen(QStringLiteral("frmReport"))->isVisible());
        QVERIFY(till.app().screens().screen(QStringLiteral("frmOrder"))->isVisible());
        till.app().screens().screen(QStringLiteral("frmReport"))->hide();
        till.app().screens().screen(QStringLiteral("frmOrder"))->hide();
        sales().hide();
        t.messages().shown.clear();
        // Business Analysis without the tool's program says so at once
        // instead of waiting on the start guard.
        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdBusinessAnalysis")))->click();
        // The link never becomes busy, so no start guard delays the message.
        QVERIFY(!till.app().analysis().busy());
        QCOMPARE(t.messages().infos().size(), 1);
        QVERIFY(t.messages().infos().first().startsWith(QStringLiteral("The sales-analysis tool is not installed")));
        t.messages().shown.clear();
        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdManagerFunctions")))->click();
        QVERIFY(manager->isVisible());
        QVERIFY(t.messages().errors().isEmpty());
        static_cast<QPushButton*>(child(manager, QStringLiteral("cmdTaxes")))->click();
        QVERIFY(t.messages().infos().isEmpty());
        QVERIFY(till.app().screens().screen(QStringLiteral("frmTax"))->isVisible());
        till.app().screens().screen(QStringLiteral("frmTax"))->hide();
        // Back hides the manager screen and shows the main menu again.
        static_cast<QPushButton*>(child(manager, QStringLiteral("cmdBack")))->click();
        QVERIFY(!manager->isVisible());
        QVERIFY(till.app().mainMenu().isVisible());
    }

    void pointOfSaleShowsTheSalesScreenLoadedAtStart()
    {
        QVERIFY(till.app().LoginLoad());
        t.exec(QStringLiteral("insert into category values(1,'Bread')"));
        QString error;
        SettingsFile(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey())
            .SaveAdminPassword(QStringLiteral("Till-boss"), &error);
        login(QStringLiteral("admin"), QStringLiteral("Till-boss"));
        // The main menu's first load opened the pole through the sales
        // screen, which loaded itself without showing.
        QVERIFY(sales().isLoaded());
        QVERIFY(!sales().isVisible());
        // Index 0 is the first pole call since makeApp cleared the list, so "init" happened during
        // login.
        QCOMPARE(till.pole.calls.value(0), QStringLiteral("init"));
        QCOMPARE(sales().sale().snapshot().DepartmentNames.at(0), QStringLiteral("Bread"));
        // Keypad input for sales goes to the sales screen from the first load, before it is ever
        // shown.
        QCOMPARE(till.app().keypad().receiver(Keypad::Sales), static_cast<KeypadReceiver*>(&sales()));

        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdSale")))->click();
        QVERIFY(sales().isVisible());
        QCOMPARE(static_cast<QPushButton*>(child(&sales(), QStringLiteral("cmdmnu(0)")))->text(),
                 QStringLiteral("Bread"));
        QVERIFY(t.messages().errors().isEmpty());
    }

    void startUpgradesTheDatabaseAndResumesThisTillsSale()
    {
        QFile ini(AppFolder::filePath(QStringLiteral("till.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("tillname=front\n");
        ini.close();
        // The app is rebuilt so the new instance reads the till.ini just written; cleanup deletes
        // the file afterwards.
        makeApp(unusedPort);
        QCOMPARE(till.app().context().session.TillName, QStringLiteral("front"));

        // A database as an older version left it.
        t.exec(QStringLiteral("drop table invoicetill"));
        t.exec(QStringLiteral("update schemaversion set version = 1"));
        QVERIFY(till.app().LoginLoad());
        QCOMPARE(t.value(QStringLiteral("select max(version) from schemaversion")).toInt(), SchemaUpgrade::currentVersion());

        // The program stopped with a sale open on this till, and one on another.
        const QString line = QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                            "totalamount,date,voidcancel) values(?,'0','Grocery',?,?,1,?,?,0)");
        // Invoice 1 is on "front" at 1.25 and invoice 2 is on "back" at 7.00. Only invoice 1 may
        // resume, giving one grid line and a subtotal of 1.25.
        for (const auto& [id, tillName, price] : {std::tuple{1, "front", 1.25}, std::tuple{2, "back", 7.0}}) {
            t.exec(QStringLiteral("insert into invoice(invoiceid,date,starttime,staff) values(?,?,?,'Ann')"),
                   {id, QDate(2012, 5, 9), QTime(13, 0)});
            t.exec(QStringLiteral("insert into invoicetill values(?,?)"), {id, QString::fromLatin1(tillName)});
            t.exec(line, {id, QStringLiteral("Grocery"), price, price, QDate(2012, 5, 9)});
        }
        QString error;
        SettingsFile(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey())
            .SaveAdminPassword(QStringLiteral("Till-boss"), &error);
        login(QStringLiteral("admin"), QStringLiteral("Till-boss"));
        QVERIFY(sales().isLoaded());
        QVERIFY(till.app().context().session.InvoiceOpen);
        QCOMPARE(till.app().context().session.CurrentInvoiceId, qint64(1));
        QCOMPARE(sales().sale().grid().size(), 1);
        QCOMPARE(sales().sale().snapshot().SubTotal, 1.25);
        QVERIFY(t.messages().errors().isEmpty());
    }

    void analysisRequestKeepsTheGating_data()
    {
        QTest::addColumn<QString>("denied");
        QTest::addColumn<bool>("enabledAfter");
        // Denying Reports leaves Business Analysis enabled; denying Business Analysis itself
        // leaves it disabled.
        QTest::newRow("allowed") << "Reports" << true;
        QTest::newRow("denied") << "Business Analysis" << false;
    }
    void analysisRequestKeepsTheGating()
    {
        QFETCH(QString, denied);
        QFETCH(bool, enabledAfter);
        // A real listener on a free port stands in for the tool, so the link has something to
        // connect to.
        QTcpServer tool; // the analysis tool, listening
        QVERIFY(tool.listen(QHostAddress::LocalHost, 0));
        makeApp(tool.serverPort());
        QVERIFY(till.app().LoginLoad());
        t.exec(QStringLiteral("insert into staff(username,displayname,password) values('ann','Ann Smith',?)"),
               {StaffPassword::Hash(QStringLiteral("Secret1"), StaffPassword::Strength::Minimum)});
        t.exec(QStringLiteral("insert into staffpermission values('Ann Smith',?)"), {denied});
        login(QStringLiteral("ann"), QStringLiteral("Secret1"));
        QWidget* button = child(&till.app().mainMenu(), QStringLiteral("cmdBusinessAnalysis"));
        QCOMPARE(button->isEnabled(), enabledAfter);

        // The orders screen hands a product over through the same link.
        QSignalSpy busy(&till.app().analysis(), &AnalysisLink::busyChanged);
        // While the request is busy the button is off. Two busyChanged signals, going busy and
        // then idle, mark its end, after which the button must return to what the permissions
        // allow and not simply to enabled.
        till.app().analysis().AnalyseProduct(QStringLiteral("5000112"), QStringLiteral("Cola"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(busy.size(), 2);
        QCOMPARE(button->isEnabled(), enabledAfter);
    }

    void shutDownEndsTheRun()
    {
        QVERIFY(till.app().LoginLoad());
        t.exec(QStringLiteral("insert into staff(username,displayname,password) values('ann','Ann Smith',?)"),
               {StaffPassword::Hash(QStringLiteral("Secret1"), StaffPassword::Strength::Minimum)});
        login(QStringLiteral("ann"), QStringLiteral("Secret1"));
        QSignalSpy ended(&till.app().mainMenu(), &frmMain::shutDownRequested);
        // The login screen is back while the analysis tool is told to close;
        // a login then would leave a row open that nothing ever closes.
        QTimer::singleShot(500, &till.app().login(), [this] { login(QStringLiteral("ann"), QStringLiteral("Secret1")); });
        static_cast<QPushButton*>(child(&till.app().mainMenu(), QStringLiteral("cmdShutdown")))->click();
        // The shut-down signal fires exactly once per click.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(t.value(QStringLiteral("select count(*) from loginhistory")).toInt(), 1);
        QCOMPARE(t.value(QStringLiteral("select loginstatus from loginhistory")).toInt(), 2);
        QCOMPARE(till.pole.calls.last(), QStringLiteral("title|TERMINAL CLOSED"));
        QVERIFY(!till.app().mainMenu().isVisible());
    }
};

// QTEST_MAIN is used rather than the GUI-less form because the screens under test are widgets.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
