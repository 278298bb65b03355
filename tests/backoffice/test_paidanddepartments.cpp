/*
 * Tests DepartmentStore and PaidStore straight against a test database, with no screens. Every
 * test starts from a reset database, a fresh recording drawer and "Anna Bell" as current staff.
 * Answers queued on the message recorder decide each store's confirmation question, and the
 * recorded confirms and errors, row counts and catalogueChanged signals show what was written. The
 * department tests cover one category row being inserted and then updated. The paid tests cover
 * the stored row, the order of the close callback and the drawer, and refusals that leave
 * paidinout empty.
 */
#include "backoffice/departmentstore.h"
#include "backoffice/paidstore.h"
#include "core/tillevents.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

/// The department names and the paid in / paid out records behind their
/// screens: what is written, what is refused, and when the drawer opens.
class TestPaidAndDepartments : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_paid")};
    // Replaced by a fresh RecordingCashDrawer in init, so opened and fail start over in each test.
    RecordingCashDrawer drawer;

    // The table name is pasted into the SQL text, so only fixed literals are passed here.
    int count(const char* table)
    {
        return t.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        // Staff is set after the reset because each paid row stores it in its staff column.
        t.reset();
        drawer = RecordingCashDrawer();
        t.session().CurrentStaff = QStringLiteral("Anna Bell");
    }

    // The same id 5 is saved twice. Save's third argument, taken from Load's rowExists, decides
    // between a new row and a change. A count of 1 afterwards shows the second save changed the
    // row rather than adding one. Each save emits catalogueChanged with Departments, giving 2
    // signals.
    void departmentInsertedThenUpdated()
    {
        DepartmentStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // For an id with no row, Load still gives a usable result: rowExists false and an empty
        // name.
        auto loaded = store.Load(5);
        QVERIFY(loaded);
        QVERIFY(!loaded->rowExists);
        QVERIFY(loaded->name.isEmpty());

        QVERIFY(store.Save(5, QStringLiteral("Fruit"), loaded->rowExists));
        // No answer is queued here, yet the save goes through after one question.
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to edit this menu ?"});
        loaded = store.Load(5);
        QVERIFY(loaded->rowExists);
        QCOMPARE(loaded->name, QStringLiteral("Fruit"));

        // The ampersand and apostrophe check that the name is stored exactly as typed.
        QVERIFY(store.Save(5, QStringLiteral("Fruit & Veg's"), loaded->rowExists));
        QCOMPARE(count("category"), 1);
        QCOMPARE(t.value(QStringLiteral("select name from category where categoryid=5")).toString(),
                 QStringLiteral("Fruit & Veg's"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().value<TillEvents::Catalogue>(), TillEvents::Catalogue::Departments);
    }

    void departmentRefused_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("not confirmed") << int(Messages::No) << "Fruit" << QStringList{};
        // The question comes before the name check: with Yes the empty name is refused, with No
        // nothing else is said.
        QTest::newRow("empty name, after the question")
            << int(Messages::Yes) << "" << QStringList{"Please enter any name"};
    }
    void departmentRefused()
    {
        QFETCH(int, answer);
        QFETCH(QString, name);
        QFETCH(QStringList, errors);
        DepartmentStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // One queued answer is used by the single confirmation Save asks.
        t.messages().answers.enqueue(answer);
        QVERIFY(!store.Save(3, name, false));
        QCOMPARE(t.messages().confirms().size(), 1);
        QCOMPARE(t.messages().errors(), errors);
        QCOMPARE(count("category"), 0);
        QCOMPARE(changed.size(), 0);
    }

    void paidRecorded_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDateTime>("at");
        // The midnight and 23:59:59 rows sit on both edges of the day ranges queried below.
        QTest::newRow("paid in") << int(PaidStore::PaidIn) << "12.50"
                                 << QDateTime(QDate(2026, 12, 3), QTime(9, 5, 7));
        QTest::newRow("paid out at midnight")
            << int(PaidStore::PaidOut) << "0.01" << QDateTime(QDate(2026, 12, 3), QTime(0, 0, 0));
        QTest::newRow("paid out at the day's last second")
            << int(PaidStore::PaidOut) << "40.00" << QDateTime(QDate(2026, 12, 3), QTime(23, 59, 59));
    }
    void paidRecorded()
    {
        QFETCH(int, mode);
        QFETCH(QString, amount);
        QFETCH(QDateTime, at);
        t.clock().set(at);
        PaidStore store(t.till(), &drawer);
        int drawerAtStore = -1;
        // The callback stands for the screen closing. It records drawer.opened at that moment, so
        // the 0 checked below proves the drawer opens only after the close.
        QVERIFY(store.Record(PaidStore::Mode(mode), amount, QStringLiteral("Window cleaner's fee"),
                             [&] { drawerAtStore = drawer.opened; }));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this record ?"});
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(drawerAtStore, 0); // shut while the screen closes
        QCOMPARE(drawer.opened, 1);
        // format(amount,2) turns the stored amount back into text such as "12.50", so it matches
        // the input string.
        QCOMPARE(t.value(QStringLiteral("select concat(staff,'|',date_format(date,'%Y-%m-%d %H:%i:%s'),'|',"
                                        "format(amount,2),'|',description,'|',inoutstatus) from paidinout"))
                     .toString(),
                 QStringLiteral("Anna Bell|%1|%2|Window cleaner's fee|%3")
                     .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), amount)
                     .arg(mode));

        // The takings find it by day (00:00:00 to 23:59:59), by period and after the last Z.
        const QString status = QString::number(mode);
        // Paid in and paid out are 0 and 1, so 1 - mode gives the other status, which must find
        // nothing.
        const QString other = QString::number(1 - mode);
        // The where text is placed before the status filter, so each call counts rows of one
        // status in one range.
        const auto found = [&](const QString& where, const QString& s) {
            return t
                .value(QStringLiteral(
                           "select count(*) as totalunits, sum(amount) as total from paidinout where ") +
                       where + QStringLiteral(" and inoutstatus=") + s)
                .toInt();
        };
        QCOMPARE(found(QStringLiteral("date between '2026-12-3 00:00:00' and '2026-12-3 23:59:59'"), status),
                 1);
        QCOMPARE(found(QStringLiteral("date between '2026-12-3 00:00:00' and '2026-12-3 23:59:59'"), other),
                 0);
        QCOMPARE(found(QStringLiteral("date between '2026-12-2 00:00:00' and '2026-12-2 23:59:59'"), status),
                 0);
        QCOMPARE(found(QStringLiteral("date between '2026-12-1 00:00:00' and '2026-12-7 23:59:59'"), status),
                 1);
        // The comparison is strict. A row at 00:00:00 on the 3rd is still after "2026-12-2
        // 23:59:59". A row at 23:59:59 on the 3rd is not after itself, so the next line finds 0.
        QCOMPARE(found(QStringLiteral("date > '2026-12-2 23:59:59'"), status), 1);
        QCOMPARE(found(QStringLiteral("date > '2026-12-3 23:59:59'"), status), 0);
    }

    void paidRefused_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("not confirmed") << int(Messages::No) << "5.00"
                                       << "Float" << QStringList{};
        QTest::newRow("0.00") << int(Messages::Yes) << "0.00"
                              << "Float" << QStringList{"Please enter valid amount"};
        // An empty string is the amount that is not a number.
        QTest::newRow("not a number") << int(Messages::Yes) << ""
                                      << "Float" << QStringList{"Please enter valid amount"};
        QTest::newRow("empty description") << int(Messages::Yes) << "5.00"
                                           << "" << QStringList{"Please enter description"};
    }
    void paidRefused()
    {
        QFETCH(int, answer);
        QFETCH(QString, amount);
        QFETCH(QString, description);
        QFETCH(QStringList, errors);
        PaidStore store(t.till(), &drawer);
        bool closed = false;
        t.messages().answers.enqueue(answer);
        // Every row uses PaidOut; the refusal comes from the answer, the amount or the
        // description.
        QVERIFY(!store.Record(PaidStore::PaidOut, amount, description, [&] { closed = true; }));
        QCOMPARE(t.messages().errors(), errors);
        QCOMPARE(count("paidinout"), 0);
        QCOMPARE(drawer.opened, 0);
        QVERIFY(!closed);
    }

    // When the server refuses the insert, one error is shown and the log gets text. No row is
    // stored, the drawer stays shut and the close callback never runs.
    void failedInsertOpensNoDrawer()
    {
        // A description longer than the column: the server refuses the row.
        PaidStore store(t.till(), &drawer);
        bool closed = false;
        QVERIFY(!store.Record(PaidStore::PaidIn, QStringLiteral("5.00"), QString(300, QLatin1Char('x')),
                              [&] { closed = true; }));
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(!t.logText().isEmpty());
        QCOMPARE(count("paidinout"), 0);
        QCOMPARE(drawer.opened, 0);
        QVERIFY(!closed);
    }

    // A drawer that fails still counts one attempt to open. Record reports success and keeps the
    // row. The close callback is left out here.
    void drawerThatCannotOpenStillKeepsTheRow()
    {
        drawer.fail = true;
        PaidStore store(t.till(), &drawer);
        QVERIFY(store.Record(PaidStore::PaidIn, QStringLiteral("5.00"), QStringLiteral("Float")));
        QCOMPARE(drawer.opened, 1);
        QCOMPARE(count("paidinout"), 1);
    }
};

// The GUI-less main suffices, as no widget is created.
QTEST_GUILESS_MAIN(TestPaidAndDepartments)
#include "test_paidanddepartments.moc"
