/*
 * Exercises SettingsStore against a test database. Save writes a map of keys into sysdatatext in
 * one transaction: a new key gets a new row, and an existing key has its row updated. Each
 * successful Save emits TillEvents::settingsChanged. A trigger refuses one key to show that a
 * failure on any key leaves the whole map unwritten, reports the database message and emits
 * nothing. The static check functions are driven from a data table, and each returns an empty
 * string for good text and a message for bad text.
 */
#include "backoffice/settingsstore.h"
#include "core/tillevents.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

/// The settings table behind the settings screen: one transaction per
/// frame, one row per key, and the checks run before a save.
class TestSettingsStore : public QObject
{
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_settings")};

    QString stored(const QString& key)
    {
        // The key is bound as a parameter rather than spliced into the SQL text.
        return t.value(QStringLiteral("select value from sysdatatext where property=?"), {key}).toString();
    }
    int rows() { return t.value(QStringLiteral("select count(*) from sysdatatext")).toInt(); }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    void init()
    {
        // The trigger is dropped here as well as at the end of the test that makes it, because a
        // failed check in that test returns before its own drop runs, and the trigger would then
        // refuse the port key in every later test.
        t.reset();
        t.exec(QStringLiteral("drop trigger if exists refuse_second_key"));
    }

    void frameSavesInsertThenUpdate()
    {
        SettingsStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::settingsChanged);
        t.exec(QStringLiteral("insert into sysdatatext values('businessname', 'Corner Shop')"));
        QVERIFY(store.Save({{QStringLiteral("yespayip"), QStringLiteral("10.0.0.2")},
                            {QStringLiteral("yespayport"), QStringLiteral("8051")}}));
        // Two new keys beside the seeded business name make 3 rows.
        QCOMPARE(rows(), 3);
        QVERIFY(store.Save({{QStringLiteral("yespayip"), QStringLiteral("10.0.0.3")},
                            {QStringLiteral("yespayport"), QStringLiteral("8052")}}));
        // The same keys saved again are updated in place, so there are still 3 rows and the seeded
        // key is untouched.
        QCOMPARE(rows(), 3);
        QCOMPARE(stored(QStringLiteral("yespayip")), QStringLiteral("10.0.0.3"));
        QCOMPARE(stored(QStringLiteral("yespayport")), QStringLiteral("8052"));
        QCOMPARE(stored(QStringLiteral("businessname")), QStringLiteral("Corner Shop"));
        // One signal per successful Save, not per key: two Saves of two keys each give 2.
        QCOMPARE(changed.size(), 2);
        // The result tests true before it is dereferenced, and holds every key, the seeded one
        // included.
        const auto all = store.Stored();
        QVERIFY(all);
        QCOMPARE(all->size(), 3);
        QCOMPARE(all->value(QStringLiteral("yespayport")), QStringLiteral("8052"));
    }

    void aFailingKeyLeavesTheFrameUnwritten()
    {
        // The trigger refuses only the second key of the map, so the first insert has already run
        // when the failure comes; rows() being 0 afterwards shows that insert was rolled back too.
        t.exec(QStringLiteral("create trigger refuse_second_key before insert on sysdatatext for each row "
                              "begin if new.property = 'yespayport' then "
                              "signal sqlstate '45000' set message_text = 'port refused'; end if; end"));
        SettingsStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::settingsChanged);
        QVERIFY(!store.Save({{QStringLiteral("yespayip"), QStringLiteral("10.0.0.2")},
                             {QStringLiteral("yespayport"), QStringLiteral("8051")}}));
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().contains(QStringLiteral("port refused")));
        QCOMPARE(rows(), 0);
        QCOMPARE(changed.size(), 0);
        t.exec(QStringLiteral("drop trigger refuse_second_key"));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        const auto add = [](const char* check, const char* text, bool good) {
            // Each row is named by its check and text, such as "port 8050", so a failing row names
            // its input.
            QTest::addRow("%s %s", check, text)
                << QString::fromLatin1(check) << QString::fromLatin1(text) << good;
        };
        // Port: digits only, from 1 to 65535 inclusive; 0, 65536, a sign, letters and empty text
        // fail.
        add("port", "8050", true);
        add("port", "1", true);
        add("port", "65535", true);
        add("port", "0", false);
        add("port", "65536", false);
        add("port", "", false);
        add("port", "80a", false);
        add("port", "-1", false);
        add("port", "999999", false);
        // IP address: exactly four dot-separated decimal parts, each from 0 to 255, none empty.
        add("ip", "127.0.0.1", true);
        add("ip", "192.168.10.255", true);
        add("ip", "192.168.1", false);
        add("ip", "192.168.1.256", false);
        add("ip", "1.2.3.4.5", false);
        add("ip", "1..2.3", false);
        add("ip", "", false);
        add("ip", "a.b.c.d", false);
        // Drawer code: one or more comma-separated numbers, each at most 255, with no spaces,
        // empty items or trailing comma.
        add("drawer", "27,112,0,25,250", true);
        add("drawer", "7", true);
        add("drawer", "", false);
        add("drawer", "27,,112", false);
        add("drawer", "27,300", false);
        add("drawer", "27x", false);
        add("drawer", "27,112,", false);
        add("drawer", " 27", false);
        // Till float: a number above zero; zero, negative, empty, letters and inf all fail.
        add("float", "50.00", true);
        add("float", "0.01", true);
        add("float", "0.00", false);
        add("float", "0", false);
        add("float", "", false);
        add("float", "abc", false);
        add("float", "-5.00", false);
        add("float", "inf", false);
    }
    void checks()
    {
        QFETCH(QString, check);
        QFETCH(QString, text);
        QFETCH(bool, good);
        QString message;
        if (check == QLatin1String("port"))
            message = SettingsStore::checkPort(text);
        else if (check == QLatin1String("ip"))
            message = SettingsStore::checkIpAddress(text);
        else if (check == QLatin1String("drawer"))
            message = SettingsStore::checkDrawerCode(text);
        else
            message = SettingsStore::checkTillFloat(text);
        QCOMPARE(message.isEmpty(), good);
        // Only the float check's message text is pinned; the other checks are tested just for an
        // empty or non-empty result.
        if (check == QLatin1String("float") && !good)
            QCOMPARE(message, QStringLiteral("Please enter valid value"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
