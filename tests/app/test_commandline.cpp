#include "app/commandline.h"
#include "core/appfolder.h"
#include "core/settingsfile.h"

#include <QFile>

#include <QTemporaryDir>
#include <QTest>

/// The scripts' commands and the arguments that start the till instead.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase() { qputenv("TILLORA_HOME", home.path().toLocal8Bit()); }

    void outcome_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code"); // -1: the till starts
        QTest::newRow("no arguments") << QStringList{} << -1;
        // Qt's own arguments are for the till's window system.
        QTest::newRow("qt platform") << QStringList{"-platform", "offscreen"} << -1;
        QTest::newRow("mistyped command") << QStringList{"--setup-databse"} << 2;
        QTest::newRow("command without its value") << QStringList{"--print-invoice"} << 2;
        QTest::newRow("not an invoice number") << QStringList{"--print-invoice", "x"} << 2;
    }
    void outcome()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const std::optional<int> result = RunCommandLine(QStringList{QStringLiteral("tillora")} + args);
        QCOMPARE(result.value_or(-1), code);
    }

    void initSettingsKeepsTheAdministratorPassword()
    {
        const QString pwFile = home.filePath(QStringLiteral("pw"));
        auto writePassword = [&](const QByteArray& pw) {
            QFile f(pwFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pw);
        };
        const QStringList init{QStringLiteral("tillora"), QStringLiteral("--init-settings"), QStringLiteral("--server"),
                               QStringLiteral("127.0.0.1:3307"), QStringLiteral("--user"), QStringLiteral("tillora"),
                               QStringLiteral("--password-file"), pwFile};
        writePassword("first");
        QCOMPARE(RunCommandLine(init).value_or(-1), 0);
        SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
        QString error, admin;
        bool stored = true;
        QVERIFY(settings.ReadAdminPassword(&admin, &stored, &error));
        QVERIFY(!stored);
        QVERIFY(settings.SaveAdminPassword(QStringLiteral("manager1"), &error));

        // The server's password changed: the connection follows, the administrator stays.
        writePassword("second");
        QCOMPARE(RunCommandLine(init).value_or(-1), 0);
        ConnectionSettings cs;
        QVERIFY(settings.ReadConnectionSettings(&cs, &error));
        QCOMPARE(cs.password, QStringLiteral("second"));
        QVERIFY(settings.ReadAdminPassword(&admin, &stored, &error));
        QVERIFY(stored);
        QCOMPARE(admin, QStringLiteral("manager1"));
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
