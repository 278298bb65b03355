/*
 * Checks the back-office stores directly against a test database, with no screens: StaffStore's
 * New, Save, Delete and Find, StaffPermissionStore's lists and Save, and LoginHistoryStore's names
 * and day search. t.messages() captures confirmations and errors. Each store asks its question
 * first; an empty answers queue counts as yes, and a queued No makes the call return false with
 * nothing written. Save runs its checks in a fixed order and reports only the first failure.
 * Denials are keyed by display name, so a rename carries them along and a deletion removes them,
 * and LoginService is run against saved rows to show the stored hash logs in.
 */
#include "backoffice/loginhistorystore.h"
#include "backoffice/staffpermissionstore.h"
#include "backoffice/staffstore.h"
#include "core/loginservice.h"
#include "core/permissions.h"
#include "core/settingsfile.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QTest>

/// Staff, their denied permissions and their logins: the checks of Save in
/// their order, the password stored only as its hash, denials following a
/// rename and going with a deletion, the self-lock-out rule.
class TestStaffStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_staff")};
    // Every StaffStore here is made with the lowest password-hashing strength.
    static constexpr auto Fast = StaffPassword::Strength::Minimum;

    /// Ann Smith on the placeholder row `staffid`, every field filled.
    static StaffFields ann(qint64 staffid)
    {
        StaffFields s;
        s.staffid = staffid;
        s.firstname = QStringLiteral("Ann");
        s.surname = QStringLiteral("Smith");
        s.displayname = QStringLiteral("Ann S");
        s.salary = QStringLiteral("1200.00");
        s.username = QStringLiteral("ann");
        // Email is not among the checked fields; it saves as an empty string, so it shows as two
        // adjacent bars in staffRow.
        s.email = QString();
        s.telephone = QStringLiteral("0123 456");
        s.address = QStringLiteral("1 High St\nTown");
        s.password = QStringLiteral("Secret-42");
        s.confirm = QStringLiteral("Secret-42");
        return s;
    }
    /// Bob, saved, holding display name "Bob B" and user name "bob".
    void seedBob()
    {
        // A fixed staffid of 1 and a password that is not a hash; only Bob's names matter to the
        // uniqueness and permission tests.
        t.exec(QStringLiteral("insert into staff(staffid,firstname,surname,displayname,username,password) "
                              "values(1,'Bob','Brown','Bob B','bob','x')"));
    }
    QString staffRow(qint64 id)
    {
        // The fields are joined with '|' by concat_ws, which skips NULL columns but keeps empty
        // strings.
        return t.value(QStringLiteral("select concat_ws('|',firstname,surname,displayname,address,telephone,email,"
                                      "username,salary,createdby) from staff where staffid=?"),
                       {id})
            .toString();
    }
    QString denials()
    {
        // Every denial as staff:permission, sorted and joined by ';', or empty when there are
        // none, so the whole table compares as one string.
        return t.value(QStringLiteral("select coalesce(group_concat(concat(staff,':',permission) order by staff, "
                                      "permission separator ';'),'') from staffpermission"))
            .toString();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        t.reset();
        // New and Save record this name as createdby, and New reuses the placeholder belonging to
        // this name.
        t.session().CurrentStaff = QStringLiteral("Manager");
    }

    void placeholdersPerCreator()
    {
        StaffStore store(t.till(), Fast);
        const qint64 first = store.New();
        QVERIFY(first > 0);
        // A second New by the same creator returns the same unsaved placeholder.
        QCOMPARE(store.New(), first);
        t.session().CurrentStaff = QStringLiteral("Other");
        // A different creator gets a placeholder of their own.
        QVERIFY(store.New() != first);
        t.session().CurrentStaff = QStringLiteral("Manager");
        QVERIFY2(store.Save(ann(first)), qPrintable(t.messages().all().join(QLatin1Char('/'))));
        // Once saved, the row is a person, so New makes a fresh placeholder.
        QVERIFY(store.New() != first);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        // The rows follow the check order: each row breaks one field, and a single expected error
        // shows that every earlier check passed.
        QTest::newRow("first name") << "firstname" << "" << "First name should not empty";
        QTest::newRow("surname") << "surname" << "" << "Sur name should not empty";
        QTest::newRow("display name") << "displayname" << "" << "Display name should not empty";
        QTest::newRow("telephone") << "telephone" << "" << "Telephone should not empty";
        QTest::newRow("address") << "address" << "" << "Address should not empty";
        QTest::newRow("salary empty") << "salary" << "" << "Salary should not empty";
        QTest::newRow("salary 0.00") << "salary" << "0.00" << "Salary should numeric value and more than 0.00";
        QTest::newRow("salary not a number") << "salary" << "ten" << "Salary should numeric value and more than 0.00";
        QTest::newRow("user name") << "username" << "" << "Username should not empty";
        QTest::newRow("password") << "password" << "" << "Password should not empty";
        QTest::newRow("confirmation") << "confirm" << "" << "Confirm Password should not empty";
        // Uniqueness ignores case and includes the display name Administrator and the user name
        // admin, though neither has a row in staff here.
        QTest::newRow("display name taken") << "displayname" << "Bob B" << "Display name should be unique";
        QTest::newRow("display name taken, other case") << "displayname" << "bob b" << "Display name should be unique";
        QTest::newRow("the administrator's name") << "displayname" << "Administrator" << "Display name should be unique";
        QTest::newRow("the administrator's, other case")
            << "displayname" << "ADMINISTRATOR" << "Display name should be unique";
        QTest::newRow("user name taken") << "username" << "bob" << "Username should be unique";
        QTest::newRow("the administrator's user name") << "username" << "admin" << "Username should be unique";
        // The password match is checked last and is case-sensitive.
        QTest::newRow("confirmation one character off")
            << "confirm" << "Secret-43" << "Password not matching with confirm password";
        QTest::newRow("confirmation in other letters")
            << "confirm" << "secret-42" << "Password not matching with confirm password";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        seedBob();
        StaffStore store(t.till(), Fast);
        const qint64 id = store.New();
        StaffFields s = ann(id);
        // Parallel arrays: the field named by the row is overwritten with its value, and the rest
        // keep Ann's values.
        QString* fields[] = {&s.firstname, &s.surname, &s.displayname, &s.telephone, &s.address,
                             &s.salary,    &s.username, &s.password,   &s.confirm};
        const char* names[] = {"firstname", "surname", "displayname", "telephone", "address",
                               "salary",    "username", "password",   "confirm"};
        for (int i = 0; i < 9; ++i)
            if (field == QLatin1String(names[i]))
                *fields[i] = value;
        QVERIFY(!store.Save(s));
        // The confirmation comes before any check, so it is asked even when Save then fails.
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this staff ?"});
        QCOMPARE(t.messages().errors(), QStringList{error});
        // concat_ws drops the placeholder's NULL columns, which leaves seven values.
        QCOMPARE(staffRow(id), QStringLiteral("temp|||||0|Manager")); // as New left it
        // No password was written to the placeholder.
        QCOMPARE(t.value(QStringLiteral("select password from staff where staffid=?"), {id}).toString(), QString());
    }

    void notConfirmedSavesNothing()
    {
        StaffStore store(t.till(), Fast);
        const qint64 id = store.New();
        // A single queued No answers the confirmation.
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Save(ann(id)));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(t.value(QStringLiteral("select firstname from staff where staffid=?"), {id}).toString(),
                 QStringLiteral("temp"));
    }

    void passwordStoredOnlyAsAHashThatLogsIn()
    {
        StaffStore store(t.till(), Fast);
        const qint64 id = store.New();
        QVERIFY(store.Save(ann(id)));
        QVERIFY(t.messages().errors().isEmpty());
        // The salary text 1200.00 comes back as 1200, and createdby is the session's current
        // staff.
        QCOMPARE(staffRow(id), QStringLiteral("Ann|Smith|Ann S|1 High St\nTown|0123 456||ann|1200|Manager"));
        const QString stored = t.value(QStringLiteral("select password from staff where staffid=?"), {id}).toString();
        // Stored as an argon2id hash string.
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(StaffPassword::Verify(stored, QStringLiteral("Secret-42")));
        // Saved again under the same names: allowed, a new password set.
        StaffFields again = ann(id);
        // Reusing its own display and user names does not clash with itself.
        again.password = again.confirm = QStringLiteral("Other-7");
        QVERIFY(store.Save(again));
        QVERIFY(t.messages().errors().isEmpty());

        QTemporaryDir home;
        // LoginService needs a settings file; this one lies inside the temporary directory, which
        // is removed when home goes out of scope.
        SettingsFile settings(home.filePath(QStringLiteral("quendal.dll")), QByteArray("k"));
        LoginService login(t.till(), settings);
        // After the second Save the first password no longer works.
        QCOMPARE(login.Login(QStringLiteral("ann"), QStringLiteral("Secret-42")), LoginService::LoginOutcome::Failed);
        QCOMPARE(login.Login(QStringLiteral("ann"), QStringLiteral("Other-7")), LoginService::LoginOutcome::LoggedIn);
        // Logging in sets the session to the display name.
        QCOMPARE(t.session().CurrentStaff, QStringLiteral("Ann S"));
        for (const char* typed : {"Secret-42", "Other-7"}) {
            // LIKE with %text% looks for each password as a substring of any staff column; neither
            // may appear, nor appear in the log.
            QCOMPARE(t.value(QStringLiteral("select count(*) from staff where concat_ws('|',firstname,surname,"
                                            "displayname,address,telephone,email,username,password) like ?"),
                             {QStringLiteral("%%1%").arg(QLatin1String(typed))})
                         .toInt(),
                     0);
            QVERIFY(!t.logText().contains(QLatin1String(typed)));
        }
    }

    void renameTakesTheDenialsAlong()
    {
        StaffStore store(t.till(), Fast);
        const qint64 id = store.New();
        QVERIFY(store.Save(ann(id)));
        // Denials keyed by display name, one for Ann and one for Bob.
        t.exec(QStringLiteral("insert into staffpermission values('Ann S','Reports'),('Bob B','Tax')"));
        StaffFields renamed = ann(id);
        renamed.displayname = QStringLiteral("Annie");
        QVERIFY(store.Save(renamed));
        // Ann's row moved to the new name, and Bob's stayed.
        QCOMPARE(denials(), QStringLiteral("Annie:Reports;Bob B:Tax"));

        QTemporaryDir home;
        SettingsFile settings(home.filePath(QStringLiteral("quendal.dll")), QByteArray("k"));
        QCOMPARE(LoginService(t.till(), settings).Login(QStringLiteral("ann"), QStringLiteral("Secret-42")),
                 LoginService::LoginOutcome::LoggedIn);
        // Logged in as Annie, the Reports denial still applies and disables cmdReports on frmMain.
        QCOMPARE(Permissions::DeniedButtons(t.db(), t.session().CurrentStaff),
                 (QList<Permissions::Button>{{QStringLiteral("frmMain"), QStringLiteral("cmdReports")}}));
    }

    void deleteTakesTheDenialsWithIt()
    {
        StaffStore store(t.till(), Fast);
        const qint64 id = store.New();
        QVERIFY(store.Save(ann(id)));
        t.exec(QStringLiteral("insert into staffpermission values('Ann S','Reports'),('Ann S','Tax'),('Bob B','Tax')"));
        t.messages().answers.enqueue(Messages::No);
        // Refused at the confirmation, so nothing is removed.
        QVERIFY(!store.Delete(id));
        QCOMPARE(t.value(QStringLiteral("select count(*) from staff")).toInt(), 1);
        QVERIFY(store.Delete(id));
        QCOMPARE(t.messages().confirms().last(), QStringLiteral("Are you sure to remove this staff ?"));
        QCOMPARE(t.value(QStringLiteral("select count(*) from staff")).toInt(), 0);
        // Only the deleted person's two denials went with them.
        QCOMPARE(denials(), QStringLiteral("Bob B:Tax"));
    }

    void find_data()
    {
        QTest::addColumn<QString>("firstname");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("found");
        // Only the first filled box counts, in the order first name, surname, address, matched as
        // a case-insensitive substring. For example, 'b' with 'High' finds Bob though his address
        // is Mill Lane, and 'a' finds Ann through her capital A.
        QTest::newRow("first name and surname") << "a" << "smi" << "" << QStringList{"Ann"};
        QTest::newRow("first name") << "b" << "" << "High" << QStringList{"Bob"};
        QTest::newRow("surname") << "" << "o" << "" << QStringList{"Bob"};
        QTest::newRow("address alone") << "" << "" << "Mill" << QStringList{"Bob"};
        // The quote is matched as text and does not break the SQL.
        QTest::newRow("a quote is text") << "O'" << "" << "" << QStringList{"O'Neil"};
        // No rows, and a please-fill error.
        QTest::newRow("nothing typed") << "" << "" << "" << QStringList{};
    }
    void find()
    {
        QFETCH(QString, firstname);
        QFETCH(QString, surname);
        QFETCH(QString, address);
        QFETCH(QStringList, found);
        t.exec(QStringLiteral("insert into staff(firstname,surname,displayname,address,username) values"
                              "('Ann','Smith','A','High St','a'),('Bob','Brown','B','Mill Lane','b'),"
                              "('O''Neil','Kay','O','Quay','o')"));
        QStringList names;
        // Results come in table order and are read by their firstname column.
        for (const Row& r : StaffStore(t.till(), Fast).Find(firstname, surname, address))
            names << r.text(QStringLiteral("firstname"));
        QCOMPARE(names, found);
        QCOMPARE(t.messages().errors(), found.isEmpty() ? QStringList{"Please fill any text box"} : QStringList{});
    }

    void permissionSave_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("permission");
        QTest::addColumn<QString>("denied");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("error");
        // Bob B has "Tax" denied to begin with.
        QTest::newRow("deny") << "Manager" << "Bob B" << "Reports" << "Yes" << "Bob B:Reports;Bob B:Tax" << "";
        // Denying what is already denied leaves one row.
        QTest::newRow("deny twice: one row") << "Manager" << "Bob B" << "Tax" << "Yes" << "Bob B:Tax" << "";
        // Allowing deletes the denial row.
        QTest::newRow("allow") << "Manager" << "Bob B" << "Tax" << "No" << "" << "";
        QTest::newRow("allow an allowed one") << "Manager" << "Bob B" << "Reports" << "No" << "Bob B:Tax" << "";
        // A user cannot change their own Staff Permission either way, so nobody can lock
        // themselves out of this screen.
        QTest::newRow("own Staff Permission denied") << "Bob B" << "Bob B" << "Staff Permission" << "Yes" << "Bob B:Tax"
                                                     << "You cannot denied this permission";
        QTest::newRow("own Staff Permission allowed") << "Bob B" << "Bob B" << "Staff Permission" << "No" << "Bob B:Tax"
                                                      << "You cannot denied this permission";
        // Another user may deny it.
        QTest::newRow("another's Staff Permission") << "Ann S" << "Bob B" << "Staff Permission" << "Yes"
                                                    << "Bob B:Staff Permission;Bob B:Tax" << "";
        QTest::newRow("own other permission") << "Bob B" << "Bob B" << "Reports" << "Yes" << "Bob B:Reports;Bob B:Tax"
                                              << "";
        // The staff name must be one that StaffNames lists, so empty, unknown and placeholder
        // names are refused.
        QTest::newRow("no staff") << "Manager" << "" << "Reports" << "Yes" << "Bob B:Tax" << "Please select any staff";
        QTest::newRow("a name not listed") << "Manager" << "Nobody" << "Reports" << "Yes" << "Bob B:Tax"
                                           << "Please select any staff";
        QTest::newRow("a placeholder") << "Manager" << "Temp T" << "Reports" << "Yes" << "Bob B:Tax"
                                       << "Please select any staff";
        // Permission names are matched exactly, so lower-case reports is not listed.
        QTest::newRow("a permission not listed") << "Manager" << "Bob B" << "reports" << "Yes" << "Bob B:Tax"
                                                 << "Please select any permission";
    }
    void permissionSave()
    {
        QFETCH(QString, current);
        QFETCH(QString, staff);
        QFETCH(QString, permission);
        QFETCH(QString, denied);
        QFETCH(QString, after);
        QFETCH(QString, error);
        seedBob();
        t.exec(QStringLiteral("insert into staff(firstname,displayname,username) values('temp','Temp T','t')"));
        t.exec(QStringLiteral("insert into staffpermission values('Bob B','Tax')"));
        t.session().CurrentStaff = current;
        StaffPermissionStore store(t.till());
        // Save returns true exactly when no error is expected.
        QCOMPARE(store.Save(staff, permission, denied), error.isEmpty());
        QCOMPARE(t.messages().errors(), error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(denials(), after);
    }

    void permissionListsAndNotConfirmed()
    {
        seedBob();
        t.exec(QStringLiteral("insert into staff(firstname,displayname,username) values('temp','Temp T','t')"));
        StaffPermissionStore store(t.till());
        // The placeholder is left out of the names.
        QCOMPARE(store.StaffNames(), QStringList{"Bob B"});
        const QStringList permissions = StaffPermissionStore::PermissionNames();
        // 27 permission names, from Refund to Delete Supplier.
        QCOMPARE(permissions.size(), 27);
        QCOMPARE(permissions.first(), QStringLiteral("Refund"));
        QCOMPARE(permissions.last(), QStringLiteral("Delete Supplier"));
        t.messages().answers.enqueue(Messages::No);
        QVERIFY(!store.Save(QStringLiteral("Bob B"), QStringLiteral("Refund"), QStringLiteral("Yes")));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this permission ?"});
        // Declined, so no row is written.
        QCOMPARE(denials(), QString());
    }

    void loginHistory()
    {
        seedBob();
        t.exec(QStringLiteral("insert into staff(firstname,displayname,username) values('temp','Temp T','t')"));
        // Rows on the searched day and the day before, with statuses 0, 1, 2 and an unmapped 5,
        // and one row for Ann S, who has no staff row.
        t.exec(QStringLiteral(
            "insert into loginhistory(staff,startdate,starttime,enddate,endtime,loginstatus) values"
            "('Bob B','2026-12-13','09:00:00',null,null,0),"
            "('Administrator','2026-12-13','08:00:00','2026-12-13','08:30:00',1),"
            "('Bob B','2026-12-12','09:00:00','2026-12-12','17:00:00',1),"
            "('Bob B','2026-12-13','07:00:00','2026-12-13','07:05:00',2),"
            "('Ann S','2026-12-13','06:00:00','2026-12-13','06:05:00',5)"));
        LoginHistoryStore store(t.till());
        // All comes first, then Administrator and Bob B; neither the placeholder nor Ann S is
        // listed.
        QCOMPARE(store.Names(), (QStringList{"All", "Administrator", "Bob B"}));
        const auto shown = [&](const QString& name) {
            QStringList out;
            for (const Row& r : store.Find(QDate(2026, 12, 13), name))
                out << r.text(QStringLiteral("staff")) + QLatin1Char(' ') + r.text(QStringLiteral("status"));
            return out;
        };
        // All returns every row on the day in insertion order, showing status 1 as Logged Out and
        // 5 as None; Bob's row from the day before is left out.
        QCOMPARE(shown(QStringLiteral("All")), (QStringList{"Bob B Not Logged Out", "Administrator Logged Out",
                                                            "Bob B Closed", "Ann S None"}));
        QCOMPARE(shown(QStringLiteral("Bob B")), (QStringList{"Bob B Not Logged Out", "Bob B Closed"}));
        // An unknown name finds nothing.
        QCOMPARE(shown(QStringLiteral("Nobody")), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestStaffStore)
#include "test_staffstore.moc"
