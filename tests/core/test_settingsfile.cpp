/*
 * Tests SettingsFile, SchemaRunner's statement splitter, the Fmt helpers and TillIdentity, using
 * files in a temporary folder and no database. The connection-settings tests check both the API
 * and the raw bytes at fixed offsets, so any change to the file layout shows up here. The settings
 * file and till.ini share one folder, and init deletes the settings file before each test
 * function. Every SettingsFile is built with the same fixed key, so scrambled values written in
 * one test can be read back in the same test.
 */
#include "core/formatting.h"
#include "core/schemarunner.h"
#include "core/settingsfile.h"
#include "core/tillidentity.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

/// The settings file codec, the script splitter and the text helpers: no
/// database needed.
class TestSettingsFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("quendal.dll")); }
    // The one key given to every SettingsFile and to ScrambleText in these tests.
    const QByteArray key = QByteArrayLiteral("Qz7#Lm2@Xv9");
    /// till.ini beside the settings file with `ini` in it; none when empty.
    bool writeTillIni(const QByteArray& ini) const
    {
        const QString iniPath = dir.filePath(QStringLiteral("till.ini"));
        // Removed first, so a row with empty content leaves no till.ini from an earlier row.
        QFile::remove(iniPath);
        if (ini.isEmpty())
            return true;
        QFile f(iniPath);
        return f.open(QIODevice::WriteOnly) && f.write(ini) == ini.size();
    }

private slots:
    void init() { QFile::remove(path()); }

    void offsetsAndLengths()
    {
        SettingsFile f(path(), key);
        QString error;
        QVERIFY2(f.SaveConnectionSettings({QStringLiteral("127.0.0.1"), QStringLiteral("shopuser"), QStringLiteral("pw12"),
                                           QStringLiteral("5.1")},
                                          &error),
                 qPrintable(error));
        QFile raw(path());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // Two-digit lengths of server, user, password and driver version: 9, 8, 4 and 3 characters
        // give "09080403".
        QCOMPARE(bytes.mid(3199, 8), QByteArrayLiteral("09080403"));
        // Values are padded with '0' to 35 bytes: the 9-character server is followed by 26 zeros.
        QCOMPARE(bytes.mid(3299, 35), QByteArray("127.0.0.1") + QByteArray(26, '0'));
        QCOMPARE(bytes.mid(3399, 8), QByteArrayLiteral("shopuser"));
        QCOMPARE(bytes.mid(3599, 4), QByteArrayLiteral("pw12"));
        QCOMPARE(bytes.mid(3699, 35), QByteArray("5.1") + QByteArray(32, '0'));
        // The written file must not be readable by group or others.
        QCOMPARE(raw.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        ConnectionSettings back;
        QVERIFY(f.ReadConnectionSettings(&back, &error));
        QCOMPARE(back.server, QStringLiteral("127.0.0.1"));
        QCOMPARE(back.user, QStringLiteral("shopuser"));
        QCOMPARE(back.password, QStringLiteral("pw12"));
        QCOMPARE(back.driverVersion, QStringLiteral("5.1"));
    }

    void longValuesAreRefusedAndReadsStopAt30()
    {
        SettingsFile f(path(), key);
        QString error;
        const QString server31 = QString(31, QLatin1Char('s'));
        // A 31-character server is refused, and the error names the limit of 30.
        QVERIFY(!f.SaveConnectionSettings({server31, QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("5.1")}, &error));
        QVERIFY(error.contains(QStringLiteral("30")));

        // A file written by another program with a 31 in the length field reads 30.
        QVERIFY(f.SaveConnectionSettings({QStringLiteral("x"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("5.1")}, &error));
        QFile raw(path());
        QVERIFY(raw.open(QIODevice::ReadWrite));
        raw.seek(3199);
        // Rewrites the length field so the server claims 31 characters, then writes 31 's' plus 4
        // zeros to fill the 35-byte field; reading keeps only 30.
        raw.write("31010103");
        raw.seek(3299);
        raw.write(server31.toLatin1() + "0000");
        raw.close();
        ConnectionSettings back;
        QVERIFY(f.ReadConnectionSettings(&back, &error));
        QCOMPARE(back.server, QString(30, QLatin1Char('s')));
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // A missing file, a file too short for the fields, and a file whose length field holds no
        // digits must all fail with an error.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("short") << QByteArray(100, ' ') << true;
        QTest::newRow("garbled lengths") << QByteArray(5000, 'x') << true;
    }
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        if (create) {
            QFile raw(path());
            QVERIFY(raw.open(QIODevice::WriteOnly));
            raw.write(content);
        }
        SettingsFile f(path(), key);
        ConnectionSettings cs;
        QString error;
        QVERIFY(!f.ReadConnectionSettings(&cs, &error));
        QVERIFY(!error.isEmpty());
    }

    void padAndScramble()
    {
        // Padding fills to 35 bytes with '0'; anything longer is left as it is.
        QCOMPARE(SettingsFile::PadText("abc"), QByteArray("abc") + QByteArray(32, '0'));
        QCOMPARE(SettingsFile::PadText(QByteArray(40, 'a')), QByteArray(40, 'a'));
        const QByteArray padded = SettingsFile::PadText("secret99");
        // Scrambling twice with the same key gives back the input, and the same input always gives
        // the same bytes.
        const QByteArray once = SettingsFile::ScrambleText(padded, key);
        QVERIFY(once != padded);
        QCOMPARE(SettingsFile::ScrambleText(once, key), padded);
        QCOMPARE(SettingsFile::ScrambleText(padded, key), once); // same password, same bytes each save
        // The key array is advanced by 17 per use: position 11 uses k[0]+17.
        const QByteArray zeros(12, '\0');
        // With all-zero input, the output shows the key byte used at each position. The key is 11
        // bytes, so position 11 wraps back to the first byte, which has been advanced by 17.
        const QByteArray s = SettingsFile::ScrambleText(zeros, key);
        QCOMPARE(static_cast<unsigned char>(s.at(11)), static_cast<unsigned char>((key.at(0) + 17) & 255));
    }

    void adminPassword()
    {
        SettingsFile f(path(), key);
        QString error, pw;
        bool stored = true;
        // A freshly created file holds no administrator password.
        QVERIFY(f.Create({QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("5.1")}, &error));
        QVERIFY(f.ReadAdminPassword(&pw, &stored, &error));
        QVERIFY(!stored);
        QVERIFY(f.SaveAdminPassword(QStringLiteral("manager1"), &error));
        QVERIFY(f.ReadAdminPassword(&pw, &stored, &error));
        QVERIFY(stored);
        QCOMPARE(pw, QStringLiteral("manager1"));
        QFile raw(path());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The saved password does not appear in plain text anywhere in the file.
        QVERIFY(!raw.readAll().contains("manager1"));
    }

    void storedAdminPasswordReadsBack_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("letters") << "manager1";
        // Padding is "0" too: a password of zeros is still a password.
        QTest::newRow("six zeros") << "000000";
        // 35 characters is the most allowed, and even a value made only of padding characters
        // reads back.
        QTest::newRow("35 zeros") << QString(35, QLatin1Char('0'));
    }
    void storedAdminPasswordReadsBack()
    {
        QFETCH(QString, password);
        SettingsFile f(path(), key);
        QString error, pw;
        bool stored = false;
        QVERIFY(f.Create({QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("5.1")}, &error));
        QVERIFY(f.SaveAdminPassword(password, &error));
        QVERIFY(f.ReadAdminPassword(&pw, &stored, &error));
        QVERIFY(stored);
        QCOMPARE(pw, password);
    }

    void scriptSplitting()
    {
        bool sawEnd = false;
        // A statement ends at ';'. Line breaks inside it are dropped with no space ("intnot"),
        // blank lines give no statement, and nothing after the "End Of File" line is read.
        const QString script = QStringLiteral("create table a (x int\nnot null);\nselect 1;\n\nselect\n 2;\nEnd Of File\nselect 3;\n");
        const QStringList s = SchemaRunner::statements(script, &sawEnd);
        QVERIFY(sawEnd);
        QCOMPARE(s, QStringList({QStringLiteral("create table a (x intnot null)"), QStringLiteral("select 1"),
                                 QStringLiteral("select 2")}));
        // Without the end marker, sawEnd reports false.
        SchemaRunner::statements(QStringLiteral("select 1;\n"), &sawEnd);
        QVERIFY(!sawEnd);
    }

    void formatting_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("number");
        QTest::newRow("12.5") << 12.5 << "12.50" << "12.5";
        QTest::newRow("whole") << 3.0 << "3.00" << "3";
        // Negative zero is shown without a minus sign.
        QTest::newRow("negative zero") << -0.0 << "0.00" << "0";
        QTest::newRow("tenth") << 0.1 << "0.10" << "0.1";
        QTest::newRow("negative") << -7.66 << "-7.66" << "-7.66";
    }
    void formatting()
    {
        QFETCH(double, value);
        QFETCH(QString, money);
        QFETCH(QString, number);
        QCOMPARE(Fmt::Money(value), money);
        QCOMPARE(Fmt::Number(value), number);
    }

    // The one money rule: whole pence, a half penny up (away from zero),
    // including halves that binary arithmetic leaves a hair short.
    void moneyRounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("pence");
        QTest::addColumn<QString>("shown");
        QTest::newRow("exact half") << 0.125 << qint64(13) << "0.13";
        QTest::newRow("three eighths") << 0.375 << qint64(38) << "0.38";
        // 1.005 is held in binary just under the half but still rounds up to 101 pence.
        QTest::newRow("half short in binary") << 1.005 << qint64(101) << "1.01";
        QTest::newRow("5 % of 0.50") << 0.5 * 0.05 << qint64(3) << "0.03";
        QTest::newRow("12.5 % of 3.00") << 12.5 * 3.0 / 100 << qint64(38) << "0.38";
        // 0.1485 is 14.85 pence, which rounds up to 15.
        QTest::newRow("below the half") << 0.1485 << qint64(15) << "0.15";
        // 12.499 pence rounds down to 12.
        QTest::newRow("just under a half") << 0.12499 << qint64(12) << "0.12";
        // 0.1 + 0.2 comes out a hair above 0.30 and still gives 30 pence.
        QTest::newRow("a sum a hair off") << 0.1 + 0.2 << qint64(30) << "0.30";
        QTest::newRow("negative half") << -0.125 << qint64(-13) << "-0.13";
        QTest::newRow("large") << 123456.785 << qint64(12345679) << "123456.79";
    }
    void moneyRounding()
    {
        QFETCH(double, value);
        QFETCH(qint64, pence);
        QFETCH(QString, shown);
        QCOMPARE(Fmt::Pence(value), pence);
        // RoundMoney agrees with Pence: 0.125 gives 13 pence and therefore 0.13.
        QCOMPARE(Fmt::RoundMoney(value), double(pence) / 100);
        QCOMPARE(Fmt::Money(value), shown);
    }

    void roundingAndDates()
    {
        // Half to even gives 0.12 for 0.125, unlike the money rule, which gives 0.13.
        QCOMPARE(Fmt::RoundHalfEven(0.125), 0.12);
        QCOMPARE(Fmt::RoundHalfEven(0.375), 0.38);
        QCOMPARE(Fmt::RoundHalfEven(7.666), 7.67);
        // Date and time parts are written without leading zeros.
        QCOMPARE(Fmt::SqlDate(QDate(2012, 5, 9)), QStringLiteral("2012-5-9"));
        QCOMPARE(Fmt::SqlTime(QTime(9, 5, 7)), QStringLiteral("9:5:7"));
    }

    // Whether the till reaches its server over TLS is in till.ini beside the
    // settings file: the certificate to check the server by.
    void serverCertificate_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no till.ini
        QTest::addColumn<QString>("ca");     // "<dir>/": inside the folder
        QTest::newRow("none") << QByteArray() << QString();
        QTest::newRow("other keys only") << QByteArray("tillname=front\n") << QString();
        // A relative certificate path is resolved against the folder of the settings file.
        QTest::newRow("in the folder") << QByteArray("sslca=server-ca.pem\n") << QStringLiteral("<dir>/server-ca.pem");
        QTest::newRow("absolute") << QByteArray("sslca=/etc/shop/ca.pem\n") << QStringLiteral("/etc/shop/ca.pem");
        // A value of only blanks counts as no certificate.
        QTest::newRow("blank") << QByteArray("sslca=  \n") << QString();
    }
    void serverCertificate()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, ca);
        QVERIFY(writeTillIni(ini));
        SettingsFile file(path(), key);
        ConnectionSettings written;
        written.server = QStringLiteral("10.0.0.2:3307");
        written.user = QStringLiteral("till_Kiosk");
        written.password = QStringLiteral("pw");
        written.driverVersion = QStringLiteral("5.1");
        QString error;
        QVERIFY2(file.Create(written, &error), qPrintable(error));
        ConnectionSettings read;
        QVERIFY2(file.ReadConnectionSettings(&read, &error), qPrintable(error));
        QCOMPARE(read.server, written.server);
        // "<dir>" in the expected value stands for the temporary folder.
        QCOMPARE(read.tlsCa, QString(ca).replace(QStringLiteral("<dir>"), dir.path()));
    }

    void tillName_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no file
        QTest::addColumn<QString>("name");   // "<host>": the machine's host name
        QTest::newRow("set") << QByteArray("tillname=Front counter\n") << QStringLiteral("Front counter");
        // Blanks around the name are trimmed.
        QTest::newRow("blanks around") << QByteArray("tillname=  back  \n") << QStringLiteral("back");
        // A blank or missing name falls back to the host name.
        QTest::newRow("blank") << QByteArray("tillname=\n") << QStringLiteral("<host>");
        QTest::newRow("no file") << QByteArray() << QStringLiteral("<host>");
        // An 80-character name is cut to 64.
        QTest::newRow("too long") << QByteArray("tillname=") + QByteArray(80, 'x') + "\n" << QString(64, QLatin1Char('x'));
    }
    void tillName()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, name);
        QVERIFY(writeTillIni(ini));
        const QString file = dir.filePath(QStringLiteral("till.ini"));
        const QString host = QSysInfo::machineHostName().trimmed().left(TillIdentity::MaxLength);
        // Expects "till" when the machine's host name is empty after trimming.
        const QString want = name == QLatin1String("<host>") ? (host.isEmpty() ? QStringLiteral("till") : host) : name;
        QCOMPARE(TillIdentity::read(file), want);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
