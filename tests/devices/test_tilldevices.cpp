/*
 * Runs DeviceCashDrawer against an ordinary file in a temporary folder and SerialPoleDisplay
 * against a pseudo-terminal, then reads back the exact bytes each device was sent. initTestCase
 * opens the pseudo-terminal once and makes its master end non-blocking, so received can drain
 * whatever the display wrote without waiting. init resets the session and messages, deletes the
 * log file and throws away unread bytes before every test, so each test sees only its own output
 * and log entries. Errors are checked both as user messages and as log text.
 */
#include "core/errorlog.h"
#include "core/session.h"
#include "devices/devicecashdrawer.h"
#include "devices/serialpoledisplay.h"
#include "recordingmessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

/// The cash drawer against a temporary file and the pole display against a
/// pseudo-terminal, reading back the bytes the devices would receive.
class TestTillDevices : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Reset to a default Session before every test.
    Session session;
    RecordingMessages messages;
    std::unique_ptr<ErrorLog> log;
    // Master and slave ends of the pseudo-terminal, -1 until initTestCase opens them; both are
    // closed in cleanupTestCase.
    int master = -1;
    int slave = -1;
    // The slave's device name, which the pole display opens and closes for each exchange.
    QString slavePath;

    QString logText() const
    {
        // Gives an empty string when the log file is missing, as it is after init until something
        // is logged.
        QFile f(log->filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    /// Everything the display received since the last call.
    QByteArray received()
    {
        QByteArray out;
        char buf[256];
        for (;;) {
            // The master end is non-blocking, so once all bytes are read this returns -1 instead
            // of waiting, which ends the loop.
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        log = std::make_unique<ErrorLog>(dir.filePath(QStringLiteral("Errorlog.log")));
        char name[128] = {};
        // openpty writes the slave's device name into name.
        QVERIFY2(::openpty(&master, &slave, name, nullptr, nullptr) == 0, "no pseudo-terminal");
        slavePath = QString::fromLocal8Bit(name);
        // Our own slave descriptor stays open, so the terminal outlives each
        // open-send-close exchange and the master can read at leisure.
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    void cleanupTestCase()
    {
        ::close(slave);
        ::close(master);
    }
    void init()
    {
        session = Session();
        messages.clear();
        QFile::remove(log->filePath());
        // Bytes left over from an earlier test are read and discarded.
        received();
    }

    // The code is comma-separated decimal byte values; the last row shows 27.9 giving 27, 112x
    // giving 112 and abc giving 0.
    void drawerWritesTheCodeBytes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("default kick") << QStringLiteral("27,112,0,25,250") << QByteArray::fromHex("1b700019fa");
        QTest::newRow("blank after comma") << QStringLiteral("27, 112, 0, 25, 250") << QByteArray::fromHex("1b700019fa");
        QTest::newRow("fraction and junk") << QStringLiteral("27.9,112x,abc") << QByteArray::fromHex("1b7000");
    }
    void drawerWritesTheCodeBytes()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, bytes);
        const QString path = dir.filePath(QStringLiteral("lp0"));
        QFile device(path);
        QVERIFY(device.open(QIODevice::WriteOnly));
        // Longer earlier contents show that the drawer truncates the file: only the kick bytes may
        // remain.
        device.write("previous contents, longer than a kick");
        device.close();
        session.CashDrawerCode = code;
        session.CashDrawerPort = path;

        QVERIFY(DeviceCashDrawer(session, messages, *log).OpenCashDrawer());
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(device.readAll(), bytes);
        QVERIFY(messages.all().isEmpty());
    }

    // Each row gives a port, a code and text the log must contain: an empty port logs "not set", a
    // missing device logs its path, and a value above 255 logs that value.
    void drawerRefuses_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no port") << QString() << QStringLiteral("27,112,0,25,250") << QStringLiteral("not set");
        QTest::newRow("missing device") << QStringLiteral("nodevice") << QStringLiteral("27,112") << QStringLiteral("nodevice");
        QTest::newRow("code above 255") << QStringLiteral("lp0") << QStringLiteral("27,256") << QStringLiteral("256");
    }
    void drawerRefuses()
    {
        QFETCH(QString, port);
        QFETCH(QString, code);
        QFETCH(QString, logged);
        // An empty port stays empty; any other name is taken inside the temporary folder.
        session.CashDrawerPort = port.isEmpty() ? port : dir.filePath(port);
        session.CashDrawerCode = code;
        QFile::remove(dir.filePath(QStringLiteral("lp0")));
        // A fresh empty lp0 before each case.
        QFile(dir.filePath(QStringLiteral("lp0"))).open(QIODevice::WriteOnly);

        QVERIFY(!DeviceCashDrawer(session, messages, *log).OpenCashDrawer());
        QCOMPARE(messages.errors(), QStringList{QStringLiteral("Cash drawer could not open please check settings")});
        QVERIFY2(logText().contains(logged), qPrintable(logText()));
        // The drawer must not create a device file that does not exist.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nodevice"))));
        // lp0 stays empty, so a code with a byte above 255 sends none of its bytes.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("lp0"))).size(), 0);
    }

    // A line is 20 characters: the item in upper case, then at least one blank, then the amount at
    // the right. The item is cut only as far as needed, to 19 minus the amount's length, so "1.20"
    // leaves 15 characters and "450" leaves 16.
    void poleLine_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("short item") << QStringLiteral("Milk") << QStringLiteral("1.20")
                                    << QByteArray("MILK            1.20");
        QTest::newRow("long item cut") << QStringLiteral("Semi Skimmed Milk 2 Litre") << QStringLiteral("1.45")
                                       << QByteArray("SEMI SKIMMED MI 1.45");
        QTest::newRow("18 together: two blanks") << QStringLiteral("Cheddar Cheese") << QStringLiteral("4.50")
                                                 << QByteArray("CHEDDAR CHEESE  4.50");
        QTest::newRow("19 together: one blank, uncut") << QStringLiteral("Cheddar Cheese X") << QStringLiteral("450")
                                                       << QByteArray("CHEDDAR CHEESE X 450");
        QTest::newRow("empty caption") << QString() << QStringLiteral("0.00") << QByteArray("                0.00");
        // Upper case must not lengthen the line ("\u00DF" would become "SS").
        QTest::newRow("sharp s keeps its place") << QStringLiteral("Wei\u00DFbier") << QStringLiteral("2.50")
                                                 << QByteArray("WEI\xDF" "BIER        2.50");
    }
    void poleLine()
    {
        QFETCH(QString, item);
        QFETCH(QString, amount);
        QFETCH(QByteArray, line);
        // Guards the data: every expected line is exactly 20 bytes.
        QCOMPARE(line.size(), 20);
        session.PoleCommSettings = QStringLiteral("9600,N,8,1");
        SerialPoleDisplay pole(session, messages, slavePath);
        pole.DisplayItemOnly(item, amount);
        // A 0x0C byte is sent before the line.
        QCOMPARE(received(), QByteArray("\x0C") + line);
    }

    void poleExchanges()
    {
        SerialPoleDisplay pole(session, messages, slavePath);
        pole.IniPoleDisplay();
        // Initialisation sends these four bytes.
        QCOMPARE(received(), QByteArray("\x1B\x5F\x00\x0C", 4));

        pole.ShowPoleTwoLines(QStringLiteral("Milk"), QStringLiteral("1.20"), QStringLiteral("Sub Total"),
                              QStringLiteral("3.40"));
        // Two lines are sent back to back after one 0x0C, with nothing between them.
        QCOMPARE(received(), QByteArray("\x0CMILK            1.20SUB TOTAL       3.40"));

        pole.DisplayTitle(QStringLiteral("TERMINAL CLOSED"));
        // The title is padded to 20 characters, here 15 + 5 blanks, between a three-byte prefix
        // and a closing 0x0D.
        QCOMPARE(received(), QByteArray("\x0C\x1B\x51\x44TERMINAL CLOSED     \x0D"));
        QVERIFY(messages.all().isEmpty());

        // Each exchange closed the port again: a second program can open it.
        QFile again(slavePath);
        QVERIFY(again.open(QIODevice::WriteOnly));
    }

    // Port number N fills %1 with N - 1, and a port of 0 in the data keeps the default of 4; a
    // pattern without %1 is used as it stands.
    void poleDefaultsAndDevicePath_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("default port 4") << QStringLiteral("/dev/ttyS%1") << 0 << QStringLiteral("/dev/ttyS3");
        QTest::newRow("COM1") << QStringLiteral("/dev/ttyS%1") << 1 << QStringLiteral("/dev/ttyS0");
        QTest::newRow("USB adapter") << QStringLiteral("/dev/ttyUSB%1") << 2 << QStringLiteral("/dev/ttyUSB1");
        QTest::newRow("fixed path") << QStringLiteral("/dev/pole") << 7 << QStringLiteral("/dev/pole");
    }
    void poleDefaultsAndDevicePath()
    {
        QFETCH(QString, pattern);
        QFETCH(int, port);
        QFETCH(QString, path);
        session.PolePortNo = 9;
        session.PoleCommSettings = QStringLiteral("1200,E,7,2");
        // The defaults overwrite both the port and the line settings.
        SerialPoleDisplay::SetPoleDisplayDefaults(session);
        QCOMPARE(session.PolePortNo, 4);
        QCOMPARE(session.PoleCommSettings, QStringLiteral("9600,N,8,1"));
        if (port)
            session.PolePortNo = port;
        QCOMPARE(SerialPoleDisplay(session, messages, pattern).devicePath(), path);
    }

    void poleErrorsSilentExceptTitle()
    {
        session.PolePortNo = 4;
        // A device path that cannot be opened: port 4 makes it ttyNone3.
        SerialPoleDisplay pole(session, messages, dir.filePath(QStringLiteral("ttyNone%1")));
        QCOMPARE(pole.devicePath(), dir.filePath(QStringLiteral("ttyNone3")));
        pole.IniPoleDisplay();
        pole.DisplayItemOnly(QStringLiteral("Milk"), QStringLiteral("1.20"));
        pole.ShowPoleTwoLines(QStringLiteral("Milk"), QStringLiteral("1.20"), QStringLiteral("Sub Total"),
                              QStringLiteral("1.20"));
        // Failures while initialising or showing items give no message.
        QVERIFY(messages.all().isEmpty());
        pole.DisplayTitle(QStringLiteral("TERMINAL CLOSED"));
        // Only DisplayTitle reports the failure, once, naming the device path.
        QCOMPARE(messages.errors().size(), 1);
        QVERIFY2(messages.errors().first().contains(QLatin1String("ttyNone3")), qPrintable(messages.last()));
    }

    // Settings are speed, parity, data bits and stop bits; lower-case parity, two stop bits and
    // blanks after commas are accepted, while a missing part, an unknown parity, 9 data bits or 3
    // stop bits are refused.
    void poleLineSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("sent");
        QTest::newRow("default") << QStringLiteral("9600,N,8,1") << true;
        QTest::newRow("other speed, lower case, two stop bits") << QStringLiteral("4800,n,8,2") << true;
        QTest::newRow("blanks") << QStringLiteral(" 9600, N, 8, 1") << true;
        QTest::newRow("words") << QStringLiteral("fast please") << false;
        QTest::newRow("three parts") << QStringLiteral("9600,N,8") << false;
        QTest::newRow("unknown parity") << QStringLiteral("9600,Q,8,1") << false;
        QTest::newRow("nine data bits") << QStringLiteral("9600,N,9,1") << false;
        QTest::newRow("three stop bits") << QStringLiteral("9600,N,8,3") << false;
    }
    void poleLineSettings()
    {
        // (A pseudo-terminal keeps 8 bits without parity whatever it is told,
        // and the port puts its old settings back on closing, so only whether
        // the settings were taken can be seen here.)
        QFETCH(QString, settings);
        QFETCH(bool, sent);
        session.PoleCommSettings = settings;
        SerialPoleDisplay pole(session, messages, slavePath);
        pole.DisplayItemOnly(QStringLiteral("Milk"), QStringLiteral("1.20"));
        // 21 bytes is the 0x0C plus one 20-character line; with refused settings nothing is sent.
        QCOMPARE(received().size(), sent ? 21 : 0);
        // Showing an item reports nothing, even when the settings are refused.
        QVERIFY(messages.all().isEmpty());
        pole.DisplayTitle(QStringLiteral("OPEN"));
        QCOMPARE(received().size(), sent ? 14 : 0);
        const QStringList expected =
            sent ? QStringList() : QStringList{QStringLiteral("Invalid pole display settings \"%1\"").arg(settings)};
        // Refused settings produce one error from DisplayTitle, quoting the settings string.
        QCOMPARE(messages.errors(), expected);
    }
};

QTEST_MAIN(TestTillDevices)
#include "test_tilldevices.moc"
