/*
 * Exercises LoginService against the test database: staff and administrator login, setting the
 * first administrator password, logout, shut-down and a damaged settings file. Before every test
 * function, init resets the database, writes a new settings file, builds a new service over the
 * shared till context, clears CurrentStaff and adds two staff members. State shared across calls
 * lives in the session's CurrentStaff, the loginhistory table, the recorded messages (errors,
 * confirm prompts and a queue of answers) and the test clock. Logout and ShutDown read the confirm
 * answer from that queue, so each test enqueues it before the call.
 */
#include "core/loginservice.h"
#include "core/tillcontext.h"
#include "core/settingsfile.h"
#include "core/staffpassword.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QTest>

/// Login, the first administrator password, logout and shut-down against the
/// private test server.
class TestLogin : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("core_login")};
    // Holds the settings file for every test function; init writes it again each time.
    QTemporaryDir dir;
    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<LoginService> service;

    // Stores the password as a StaffPassword hash at Minimum strength, so the column never holds
    // the typed text.
    void addStaff(const QString& user, const QString& display, const QString& password)
    {
        t.exec(QStringLiteral("insert into staff(username,displayname,password) values(?,?,?)"),
               {user, display, StaffPassword::Hash(password, StaffPassword::Strength::Minimum)});
    }
    // Counts one staff member's loginhistory rows with the given status. These tests show 0 for an
    // open login, 1 after logout and 2 after shut-down.
    int loginRows(const QString& staff, int status)
    {
        return t.value(QStringLiteral("select count(*) from loginhistory where staff=? and loginstatus=?"), {staff, status})
            .toInt();
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        t.reset();
        settings = std::make_unique<SettingsFile>(dir.filePath(QStringLiteral("quendal.dll")), QByteArray("k3y-for-tst"));
        QString error;
        QVERIFY2(settings->Create(TestDatabase::serverSettings(), &error), qPrintable(error));
        service = std::make_unique<LoginService>(t.till(), *settings);
        // Starts every test function with nobody logged in, so CurrentStaff checks see only what
        // the call under test set.
        t.session().CurrentStaff.clear();
        addStaff(QStringLiteral("ann"), QStringLiteral("Ann Smith"), QStringLiteral("Secret1"));
        addStaff(QStringLiteral("Admin"), QStringLiteral("Shop Admin"), QStringLiteral("counter"));
    }

    void passwordsAreStoredHashed()
    {
        const QString stored = t.value(QStringLiteral("select password from staff where username='ann'")).toString();
        // "$argon2id$" is the standard prefix of an encoded Argon2id hash.
        QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(StaffPassword::Verify(stored, QStringLiteral("Secret1")));
        QVERIFY(!StaffPassword::Verify(stored, QStringLiteral("secret1")));
        // A plain-text value left in the column never logs anyone in.
        QVERIFY(!StaffPassword::Verify(QStringLiteral("Secret1"), QStringLiteral("Secret1")));
        // An empty stored value never verifies, not even against an empty password.
        QVERIFY(!StaffPassword::Verify(QString(), QString()));
    }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("adminStored");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("staff");   // CurrentStaff and the new loginhistory row; empty: none
        QTest::addColumn<QString>("message"); // the error shown; empty: none
        const int ok = int(LoginService::LoginOutcome::LoggedIn);
        const int failed = int(LoginService::LoginOutcome::Failed);
        const int ask = int(LoginService::LoginOutcome::AdminPasswordNeeded);
        // On success CurrentStaff gets the display name, not the username, and the loginhistory
        // row uses that same name.
        QTest::newRow("staff") << "ann" << "Secret1" << false << ok << "Ann Smith" << "";
        QTest::newRow("wrong password") << "ann" << "secret1" << false << failed << "" << "Wrong password";
        QTest::newRow("unknown user") << "bob" << "x" << false << failed << "" << "The username does not exist";
        QTest::newRow("empty user") << "" << "Secret1" << false << failed << "" << "Please enter username";
        // "Admin" with a capital A is an ordinary staff row and logs in with its staff password,
        // even with an administrator password stored.
        QTest::newRow("Admin is staff") << "Admin" << "counter" << true << ok << "Shop Admin" << "";
        // Lowercase "admin" is checked against the password held in the settings file and logs in
        // as "Administrator".
        QTest::newRow("administrator") << "admin" << "Till-boss" << true << ok << "Administrator" << "";
        // The administrator password is compared case-sensitively.
        QTest::newRow("administrator wrong") << "admin" << "till-boss" << true << failed << ""
                                             << "The administrator password is incorrect";
        // With no administrator password stored, "admin" asks for one instead of failing: no error
        // and no loginhistory row.
        QTest::newRow("administrator not set") << "admin" << "" << false << ask << "" << "";
        // Quotes in the name are kept as part of the username, so the lookup just finds no such
        // user.
        QTest::newRow("injection is just a name") << "x' or '1'='1" << "x' or '1'='1" << false << failed << ""
                                                  << "The username does not exist";
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, adminStored);
        QFETCH(int, outcome);
        QFETCH(QString, staff);
        QFETCH(QString, message);
        QString error;
        if (adminStored)
            QVERIFY(settings->SaveAdminPassword(QStringLiteral("Till-boss"), &error));

        QCOMPARE(int(service->Login(user, password)), outcome);
        QCOMPARE(t.messages().errors(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(t.session().CurrentStaff, staff);
        // A successful login writes exactly one row and a failed one writes none.
        QCOMPARE(t.value(QStringLiteral("select count(*) from loginhistory")).toInt(), staff.isEmpty() ? 0 : 1);
        if (!staff.isEmpty()) {
            const Row row = t.db().query(QStringLiteral("select * from loginhistory")).first();
            QCOMPARE(row.text(QStringLiteral("staff")), staff);
            // The start date and time come from the test clock, not from the wall clock.
            QCOMPARE(row.value(QStringLiteral("startdate")).toDate(), QDate(2012, 5, 9));
            QCOMPARE(row.value(QStringLiteral("starttime")).toTime(), QTime(14, 7, 0));
            // A new login row is open: status 0 and no end date.
            QCOMPARE(row.integer(QStringLiteral("loginstatus")), 0);
            QVERIFY(row.isNull(QStringLiteral("enddate")));
        }
    }

    void firstAdministratorPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << "open-up" << "open-up" << "";
        QTest::newRow("six is enough") << "abcdef" << "abcdef" << "";
        // The accepted length runs from 6 to 35 inclusive; the next two rows check 5 and 36.
        QTest::newRow("thirty-five is the most") << QString(35, u'p') << QString(35, u'p') << "";
        QTest::newRow("too short") << "abcde" << "abcde" << "Password length must between 6 - 35";
        QTest::newRow("too long") << QString(36, u'p') << QString(36, u'p') << "Password length must between 6 - 35";
        // Password and confirmation must match exactly, including case.
        QTest::newRow("not matching") << "open-up" << "open-uP" << "Password and confirm field not matching";
    }
    void firstAdministratorPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        // Asking for the password is required first: CreateAdminPassword follows the
        // AdminPasswordNeeded outcome.
        QCOMPARE(service->Login(QStringLiteral("admin"), QString()), LoginService::LoginOutcome::AdminPasswordNeeded);
        const auto outcome = service->CreateAdminPassword(password, confirm);

        QString stored, error;
        bool isStored = false;
        // The file is read back in both outcomes, so a refused password shows as nothing stored.
        QVERIFY(settings->ReadAdminPassword(&stored, &isStored, &error));
        if (message.isEmpty()) {
            QCOMPARE(outcome, LoginService::LoginOutcome::LoggedIn);
            QVERIFY(t.messages().errors().isEmpty());
            QCOMPARE(t.session().CurrentStaff, QStringLiteral("Administrator"));
            QCOMPARE(loginRows(QStringLiteral("Administrator"), 0), 1);
            QVERIFY(isStored);
            // Reading the settings file returns the password itself, not a hash.
            QCOMPARE(stored, password);
            // From now on it is required.
            t.session().CurrentStaff.clear();
            QCOMPARE(service->Login(QStringLiteral("admin"), QStringLiteral("wrong!")), LoginService::LoginOutcome::Failed);
            QCOMPARE(service->Login(QStringLiteral("admin"), password), LoginService::LoginOutcome::LoggedIn);
        } else {
            QCOMPARE(outcome, LoginService::LoginOutcome::Failed);
            QCOMPARE(t.messages().errors(), QStringList{message});
            QVERIFY(!isStored);
            QVERIFY(t.session().CurrentStaff.isEmpty());
            QCOMPARE(t.value(QStringLiteral("select count(*) from loginhistory")).toInt(), 0);
        }
    }

    void logout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("lastRowOpen");
        QTest::addColumn<int>("outcome");
        // The answer is queued for the confirm prompt that Logout shows.
        QTest::newRow("closes the open row") << int(Messages::Yes) << true << int(LoginService::LogoutOutcome::LoggedOut);
        QTest::newRow("last row already closed") << int(Messages::Yes) << false
                                                 << int(LoginService::LogoutOutcome::NothingOpen);
        QTest::newRow("not confirmed") << int(Messages::No) << true << int(LoginService::LogoutOutcome::Cancelled);
    }
    void logout()
    {
        QFETCH(int, answer);
        QFETCH(bool, lastRowOpen);
        QFETCH(int, outcome);
        QCOMPARE(service->Login(QStringLiteral("ann"), QStringLiteral("Secret1")), LoginService::LoginOutcome::LoggedIn);
        // Another staff member's open row, which logout must leave alone.
        t.exec(QStringLiteral("insert into loginhistory(staff,startdate,starttime,loginstatus) values('Bob', ?, ?, 0)"),
               {QDate(2012, 5, 9), QTime(14, 0)});
        if (!lastRowOpen)
            t.exec(QStringLiteral("update loginhistory set loginstatus=2 where staff='Ann Smith'"));
        // A fixed clock lets the end time be compared to the second.
        t.clock().set(QDateTime(QDate(2012, 5, 9), QTime(17, 30, 5)));
        t.messages().answers.enqueue(answer);

        QCOMPARE(int(service->Logout()), outcome);
        // The confirm prompt is shown in every case, including when nothing is open to close.
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to logout ?")});
        const Row ann = t.db().query(QStringLiteral("select * from loginhistory where staff='Ann Smith'")).first();
        if (outcome == int(LoginService::LogoutOutcome::LoggedOut)) {
            QCOMPARE(ann.integer(QStringLiteral("loginstatus")), 1);
            QCOMPARE(ann.value(QStringLiteral("enddate")).toDate(), QDate(2012, 5, 9));
            QCOMPARE(ann.value(QStringLiteral("endtime")).toTime(), QTime(17, 30, 5));
        } else {
            // Cancelling leaves the row open (0); with nothing open, the status set by hand (2)
            // stays.
            QCOMPARE(ann.integer(QStringLiteral("loginstatus")), lastRowOpen ? 0 : 2);
            QVERIFY(ann.isNull(QStringLiteral("endtime")));
        }
        QCOMPARE(loginRows(QStringLiteral("Bob"), 0), 1); // another member of staff's row is never touched
    }

    // The same member of staff logged in on two tills: each till closes the
    // row its own login wrote, whatever order they leave in.
    void twoTillsCloseTheirOwnRows()
    {
        // The second till gets its own session and connection but shares the messages, clock, log
        // and events, so both services write to the same loginhistory table.
        Session otherSession;
        auto second = t.openSecondConnection(otherSession);
        QVERIFY(second->isOpen());
        TillContext otherTill{*second, t.messages(), otherSession, t.clock(), t.log(), t.events()};
        LoginService other(otherTill, *settings);

        QCOMPARE(service->Login(QStringLiteral("ann"), QStringLiteral("Secret1")), LoginService::LoginOutcome::LoggedIn);
        QCOMPARE(other.Login(QStringLiteral("ann"), QStringLiteral("Secret1")), LoginService::LoginOutcome::LoggedIn);
        const auto statusOf = [this](int id) {
            return t.value(QStringLiteral("select loginstatus from loginhistory where id=?"), {id}).toInt();
        };
        QCOMPARE(service->Logout(), LoginService::LogoutOutcome::LoggedOut);
        // The first login's row is taken as id 1 and the second's as id 2.
        QCOMPARE(statusOf(1), 1);
        QCOMPARE(statusOf(2), 0); // the other till is still logged in
        // A second logout here finds nothing of its own to close.
        QCOMPARE(service->Logout(), LoginService::LogoutOutcome::NothingOpen);
        QCOMPARE(statusOf(2), 0);
        // Shut-down closes the row with status 2, not the 1 that logout writes.
        QCOMPARE(other.ShutDown(), LoginService::ShutDownOutcome::ClosedOpenLogin);
        QCOMPARE(statusOf(2), 2);
        QCOMPARE(statusOf(1), 1);
    }

    void shutDown_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("openRow");
        QTest::addColumn<int>("outcome");
        QTest::newRow("open row closed with 2") << int(Messages::Yes) << true
                                                << int(LoginService::ShutDownOutcome::ClosedOpenLogin);
        QTest::newRow("no open row still ends") << int(Messages::Yes) << false
                                                << int(LoginService::ShutDownOutcome::NoOpenLogin);
        QTest::newRow("not confirmed") << int(Messages::No) << true << int(LoginService::ShutDownOutcome::Cancelled);
    }
    void shutDown()
    {
        QFETCH(int, answer);
        QFETCH(bool, openRow);
        QFETCH(int, outcome);
        // Set without a login row, so the "no open row" case still has a current staff member and
        // shut-down reports NoOpenLogin.
        t.session().CurrentStaff = QStringLiteral("Ann Smith");
        if (openRow)
            QCOMPARE(service->Login(QStringLiteral("ann"), QStringLiteral("Secret1")), LoginService::LoginOutcome::LoggedIn);
        t.messages().answers.enqueue(answer);

        QCOMPARE(int(service->ShutDown()), outcome);
        QCOMPARE(t.messages().confirms(), QStringList{QStringLiteral("Are you sure to shut down system ?")});
        // The bool converts to 1 or 0: exactly one row closed with status 2 only when an open
        // login was closed.
        QCOMPARE(loginRows(QStringLiteral("Ann Smith"), 2), outcome == int(LoginService::ShutDownOutcome::ClosedOpenLogin));
        // An open row remains only when shut-down was cancelled; NoOpenLogin has no row at all.
        QCOMPARE(loginRows(QStringLiteral("Ann Smith"), 0), outcome == int(LoginService::ShutDownOutcome::Cancelled));
    }

    void garbledSettingsFile()
    {
        QFile f(settings->path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Cuts the file 5 bytes past the start of the administrator password field, too short to
        // hold it. The admin login then fails with one error and a "too short" log line.
        QVERIFY(f.resize(SettingsFile::AdminPasswordOffset + 5));
        f.close();
        QCOMPARE(service->Login(QStringLiteral("admin"), QStringLiteral("x")), LoginService::LoginOutcome::Failed);
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.session().CurrentStaff.isEmpty());
        QVERIFY(t.logText().contains(QLatin1String("too short")));
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "test_login.moc"
