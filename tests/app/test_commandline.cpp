/*
 * Tests RunCommandLine, first through exit codes for mistyped or incomplete arguments, then for
 * how --init-settings rewrites the settings file. The later tests run the database commands
 * against the test server on a database named by kShop. That database is built from the real
 * creation script, with its database name replaced. Each database test calls prepareServer, which
 * does its work once and opens the m_shop connection. The tests use that connection to set up rows
 * and to count them. TestConsole stands in for the terminal, recording every question, error and
 * info and supplying the answer. cleanupTestCase drops the database at the end.
 */
#include "app/commandline.h"
#include "core/appfolder.h"
#include "core/settingsfile.h"

#include "core/database.h"
#include "core/schemaupgrade.h"
#include "core/session.h"
#include "testdatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
/// The console as a test drives it: with or without a terminal, and the
/// answer typed there.
class TestConsole : public ConsoleMessages {
public:
    // False models a script run with no terminal, and hasTerminal reports the same.
    bool terminal = false;
    int answer = No;
    QStringList asked, errors, infos;
    void ShowError(const QString& m) override { errors << m; }
    void ShowInfo(const QString& m) override { infos << m; }
    int AskConfirm(const QString& m) override
    {
        asked << m;
        // Without a terminal the answer is always No, whatever `answer` holds. So a row with
        // terminal false and answer Yes still has to be refused unless the flag is given.
        return terminal ? answer : No;
    }
    bool hasTerminal() const override { return terminal; }
};

// Every query names its tables under this database, and cleanupTestCase drops it.
const QString kShop = QStringLiteral("t_app_commandline_shop");
} // namespace

/// The scripts' commands and the arguments that start the till instead.
class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    // Set before any command runs, so every RunCommandLine call in this test uses the temporary
    // folder as its home.
    void initTestCase() { qputenv("TILLORA_HOME", home.path().toLocal8Bit()); }

    void outcome_data()
    {
        QTest::addColumn<QStringList>("args");
        // A result with no value is mapped to -1 by value_or, meaning the command line would start
        // the till.
        QTest::addColumn<int>("code"); // -1: the till starts
        QTest::newRow("no arguments") << QStringList{} << -1;
        // Qt's own arguments are for the till's window system.
        QTest::newRow("qt platform") << QStringList{"-platform", "offscreen"} << -1;
        // Each of these rows misuses a command and must end with code 2, without the till
        // starting.
        QTest::newRow("mistyped command") << QStringList{"--setup-databse"} << 2;
        QTest::newRow("command without its value") << QStringList{"--print-invoice"} << 2;
        QTest::newRow("not an invoice number") << QStringList{"--print-invoice", "x"} << 2;
        QTest::newRow("report without its kind") << QStringList{"--report"} << 2;
        // --take-z belongs with the z report, so combining it with the daily report is refused.
        QTest::newRow("take-z with another report") << QStringList{"--report", "daily", "--take-z"} << 2;
        QTest::newRow("import without its file") << QStringList{"--import-items"} << 2;
        QTest::newRow("barcode sheet without its file") << QStringList{"--barcode-sheet"} << 2;
    }
    void outcome()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // The program name is prepended as the first argument, as a real command line has it.
        const std::optional<int> result = RunCommandLine(QStringList{QStringLiteral("tillora")} + args);
        QCOMPARE(result.value_or(-1), code);
    }

    void initSettingsKeepsTheAdministratorPassword()
    {
        // The server password is passed through a file, which is rewritten between the two runs.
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
        // After the first run only the connection is set; ReadAdminPassword reports no
        // administrator password stored.
        QCOMPARE(RunCommandLine(init).value_or(-1), 0);
        // Reads the settings file directly, using the same folder path and key that AppFolder
        // gives the program.
        SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
        QString error, admin;
        bool stored = true;
        QVERIFY(settings.ReadAdminPassword(&admin, &stored, &error));
        QVERIFY(!stored);
        QVERIFY(settings.SaveAdminPassword(QStringLiteral("manager1"), &error));

        // The server's password changed: the connection follows, the administrator stays.
        writePassword("second");
        // The second run must take the new server password while keeping the administrator
        // password saved in between.
        QCOMPARE(RunCommandLine(init).value_or(-1), 0);
        ConnectionSettings cs;
        QVERIFY(settings.ReadConnectionSettings(&cs, &error));
        QCOMPARE(cs.password, QStringLiteral("second"));
        QVERIFY(settings.ReadAdminPassword(&admin, &stored, &error));
        QVERIFY(stored);
        QCOMPARE(admin, QStringLiteral("manager1"));
    }

    // ---- The shop's database from the scripts ---------------------------
    // Against the test server, on a database of this test's own, made by the
    // real creation script renamed to it.

    void upgradeDatabaseCreatesOnlyWhatIsMissing()
    {
        QVERIFY(prepareServer());
        // Dropping the database first makes the first --upgrade-database create everything.
        shop().ExecuteSql(QStringLiteral("drop database if exists ") + kShop);
        TestConsole console;
        QCOMPARE(RunCommandLine(command(QStringLiteral("--upgrade-database")), console).value_or(-1), 0);
        // Exactly one schemaversion row carries the current version after creation.
        QCOMPARE(count(QStringLiteral("schemaversion where version=%1").arg(SchemaUpgrade::currentVersion())), 1);
        // A marker row shows whether the second run created the tables again.
        shop().ExecuteSql(QStringLiteral("insert into %1.category values(1, 'Grocery')").arg(kShop));

        // The second start finds the database: nothing is created again.
        QCOMPARE(RunCommandLine(command(QStringLiteral("--upgrade-database")), console).value_or(-1), 0);
        // The marker survives, so nothing was dropped and recreated, and no question was asked.
        QCOMPARE(count(QStringLiteral("category")), 1);
        QVERIFY(console.asked.isEmpty());
        QVERIFY2(console.errors.isEmpty(), qPrintable(console.errors.join(QLatin1Char('\n'))));
    }

    void setupDatabaseReplacesAShopOnlyWhenTold_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("kept");
        // Rows give terminal, answer, flag, expected code and whether the marker category is kept.
        // Replacing needs either Yes typed at a terminal or --replace-existing-database from a
        // script.
        QTest::newRow("script, no flag: refused") << false << int(Messages::Yes) << false << 1 << true;
        QTest::newRow("terminal, answered no") << true << int(Messages::No) << false << 1 << true;
        QTest::newRow("terminal, answered yes") << true << int(Messages::Yes) << false << 0 << false;
        QTest::newRow("script with the explicit flag") << false << int(Messages::No) << true << 0 << false;
    }
    void setupDatabaseReplacesAShopOnlyWhenTold()
    {
        QFETCH(bool, terminal);
        QFETCH(int, answer);
        QFETCH(bool, flag);
        QFETCH(int, code);
        QFETCH(bool, kept);
        QVERIFY(prepareServer());
        TestConsole console;
        // Upgrading first guarantees the database exists. Resetting category to one row then makes
        // `kept` visible as a count of 1 or 0.
        QCOMPARE(RunCommandLine(command(QStringLiteral("--upgrade-database")), console).value_or(-1), 0);
        shop().ExecuteSql(QStringLiteral("delete from %1.category").arg(kShop));
        shop().ExecuteSql(QStringLiteral("insert into %1.category values(1, 'Grocery')").arg(kShop));

        console.terminal = terminal;
        console.answer = answer;
        QStringList args = command(QStringLiteral("--setup-database"));
        if (flag)
            args << QStringLiteral("--replace-existing-database");
        QCOMPARE(RunCommandLine(args, console).value_or(-1), code);
        QCOMPARE(count(QStringLiteral("category")), kept ? 1 : 0);
        // A question is asked only at a terminal and only when the flag was not given.
        QCOMPARE(console.asked.size(), terminal && !flag ? 1 : 0);
        if (!terminal && !flag)
            QVERIFY(console.errors.join(QLatin1Char(' ')).contains(QStringLiteral("--replace-existing-database")));
    }

    void zReportFromAScriptOnlyWhenTold_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("markers");
        // markers is the number of zreport rows expected after the run, 1 when the Z report was
        // taken.
        QTest::newRow("script, no flag: refused") << false << int(Messages::Yes) << false << 1 << 0;
        QTest::newRow("terminal, answered no") << true << int(Messages::No) << false << 1 << 0;
        QTest::newRow("terminal, answered yes") << true << int(Messages::Yes) << false << 0 << 1;
        QTest::newRow("script with the explicit flag") << false << int(Messages::No) << true << 0 << 1;
    }
    void zReportFromAScriptOnlyWhenTold()
    {
        QFETCH(bool, terminal);
        QFETCH(int, answer);
        QFETCH(bool, flag);
        QFETCH(int, code);
        QFETCH(int, markers);
        QVERIFY(prepareServer());
        TestConsole console;
        QCOMPARE(RunCommandLine(command(QStringLiteral("--upgrade-database")), console).value_or(-1), 0);
        // Both tables are emptied and one invoice dated today is added, so every row starts from
        // the same day's sales.
        shop().ExecuteSql(QStringLiteral("delete from %1.zreport").arg(kShop));
        shop().ExecuteSql(QStringLiteral("delete from %1.invoice").arg(kShop));
        shop().ExecuteSql(QStringLiteral("insert into %1.invoice (invoiceid, date, endtime, staff, nettotal, cash) "
                                         "values (1, curdate(), '9:00:00', 'Ann', 5, 5)")
                              .arg(kShop));

        console.terminal = terminal;
        console.answer = answer;
        QStringList args{QStringLiteral("tillora"), QStringLiteral("--report"), QStringLiteral("z"),
                         QStringLiteral("--database"), kShop};
        if (flag)
            args << QStringLiteral("--take-z");
        QCOMPARE(RunCommandLine(args, console).value_or(-1), code);
        QCOMPARE(count(QStringLiteral("zreport")), markers);
        // In these rows a terminal never comes with the flag, so a question is asked exactly when
        // there is a terminal.
        QCOMPARE(console.asked.size(), terminal ? 1 : 0);
        if (!terminal && !flag)
            QVERIFY(console.errors.join(QLatin1Char(' ')).contains(QStringLiteral("--take-z")));
        if (flag) // the question is shown with its answer
            QVERIFY(console.infos.join(QLatin1Char(' ')).contains(QStringLiteral("Yes (--take-z)")));
    }

    void customersOutAndIn()
    {
        QVERIFY(prepareServer());
        TestConsole console;
        QCOMPARE(RunCommandLine(command(QStringLiteral("--upgrade-database")), console).value_or(-1), 0);
        shop().ExecuteSql(QStringLiteral("delete from %1.customer").arg(kShop));
        // The address holds both a comma and double quotes, so the export and import must quote
        // them to survive the round trip.
        shop().ExecuteSql(QStringLiteral("insert into %1.customer (firstname, address, creditlimit, credit, barcode) "
                                         "values ('Ann', 'Mill Lane, \"Top\"', 50, 12, '6000000000000016')")
                              .arg(kShop));
        const QString file = home.filePath(QStringLiteral("customers.csv"));
        const auto run = [&](const char* option) {
            return RunCommandLine({QStringLiteral("tillora"), QString::fromLatin1(option), file, QStringLiteral("--database"), kShop},
                                  console)
                .value_or(-1);
        };
        QCOMPARE(run("--export-customers"), 0);
        shop().ExecuteSql(QStringLiteral("delete from %1.customer").arg(kShop));
        QCOMPARE(run("--import-customers"), 0);
        // The row comes back with credit 0 while creditlimit 50 and the rest are kept; the
        // expected string holds the import to that.
        QCOMPARE(shop().scalar(QStringLiteral("select concat_ws('|',firstname,address,creditlimit,credit,barcode) "
                                              "from %1.customer").arg(kShop)).toString(),
                 QStringLiteral("Ann|Mill Lane, \"Top\"|50|0|6000000000000016"));
        // Again: the card is taken now, so the file's row is refused by its line.
        QCOMPARE(run("--import-customers"), 1);
        QVERIFY2(console.errors.join(QLatin1Char(' ')).contains(QLatin1String("line 2: Barcode already exist in system")),
                 qPrintable(console.errors.join(QLatin1Char(' '))));
        QCOMPARE(count(QStringLiteral("customer")), 1);
    }

    void cleanupTestCase()
    {
        // The database is dropped only when a connection was made; if prepareServer failed
        // earlier, nothing is dropped.
        if (m_shop && m_shop->isOpen())
            m_shop->ExecuteSql(QStringLiteral("drop database if exists ") + kShop);
    }

private:
    /// Settings pointing at the test server and the creation script renamed
    /// to this test's database.
    bool prepareServer()
    {
        // Only a full success is remembered, so a failed preparation is tried again by the next
        // test.
        if (m_prepared)
            return true;
        const ConnectionSettings cs = TestDatabase::serverSettings();
        const QString pwFile = home.filePath(QStringLiteral("server-pw"));
        QFile pw(pwFile);
        // The password goes into a file because --init-settings takes it through --password-file.
        if (!pw.open(QIODevice::WriteOnly) || pw.write(cs.password.toUtf8()) < 0)
            return false;
        pw.close();
        if (RunCommandLine({QStringLiteral("tillora"), QStringLiteral("--init-settings"), QStringLiteral("--server"),
                            cs.server, QStringLiteral("--user"), cs.user, QStringLiteral("--password-file"), pwFile})
                .value_or(-1) != 0)
            return false;
        // TILLORA_SCHEMA must name the creation script; without it every database test fails here.
        QFile schema(qEnvironmentVariable("TILLORA_SCHEMA"));
        if (!schema.open(QIODevice::ReadOnly))
            return false;
        QString text = QString::fromUtf8(schema.readAll());
        // Word boundaries keep the replacement to the whole name. "retaildb.item" becomes
        // "t_app_commandline_shop.item", while "retaildb_old" stays as it is, because "_" is a
        // word character.
        text.replace(QRegularExpression(QStringLiteral("\\bretaildb\\b")), kShop);
        QFile out(scriptPath());
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
            return false;
        out.close();
        m_shop = std::make_unique<Database>(m_session, nullptr, nullptr);
        QString error;
        // Connects with no database chosen, since the tests drop and create kShop through this
        // connection.
        if (!m_shop->ConnectDatabase(cs, QString(), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        m_prepared = true;
        return true;
    }
    QString scriptPath() const { return home.filePath(QStringLiteral("shop.sql")); }
    QStringList command(const QString& name) const
    {
        // Every database command gets the test's database and the renamed script.
        return {QStringLiteral("tillora"), name, QStringLiteral("--database"), kShop, QStringLiteral("--script"), scriptPath()};
    }
    Database& shop() { return *m_shop; }
    // Tables are qualified with kShop because the connection has no default database.
    int count(const QString& from) { return m_shop->scalar(QStringLiteral("select count(*) from %1.%2").arg(kShop, from)).toInt(); }

    bool m_prepared = false;
    Session m_session;
    std::unique_ptr<Database> m_shop;
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
