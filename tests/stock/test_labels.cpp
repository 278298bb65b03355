/*
 * Drives LabelPrint with a RecordingLauncher that records launches instead of starting the label
 * tool, and a RecordingPrinter that keeps each printed document, all under a temporary folder that
 * init rebuilds. The tests show that PrintLabel checks the barcode, clears the previous status and
 * picture files, launches the tool and then polls. The tests fake the tool's output through the
 * launcher's tool callback and wait for LabelPrint::finished. The last test runs the built barcode
 * tool itself and reads the status text and picture it leaves.
 */
#include "core/errorlog.h"
#include "core/processlauncher.h"
#include "devices/recordingprinter.h"
#include "recordingmessages.h"
#include "stock/labelprint.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace
{
/// Keeps the command line it was asked to start and, standing in for the
/// label tool, runs `tool` in the folder.
class RecordingLauncher : public ProcessLauncher
{
public:
    // Records the folder, program and arguments as one space-joined string. When failWith is set
    // it fails with that message; otherwise it runs tool inside this call, so any files tool
    // writes already exist when PrintLabel carries on.
    bool Launch(const QString& program, const QStringList& arguments, const QString& folder,
                QString* error) override
    {
        launches << (QStringList{folder, program} + arguments).join(QLatin1Char(' '));
        if (!failWith.isEmpty()) {
            *error = failWith;
            return false;
        }
        if (tool)
            tool(folder);
        return true;
    }
    QStringList launches;
    QString failWith;
    std::function<void(const QString& folder)> tool;
};

// A failing QVERIFY here returns only from this helper. The file is closed when f goes out of
// scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A 20 by 6 white JPEG saved under the name LabelPrint reads. The printed-label test checks those
// sizes.
void writePicture(const QString& folder)
{
    QImage picture(20, 6, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(QDir(folder).filePath(LabelPrint::pictureFile()), "JPG"));
}
} // namespace

/// Print Label with a recording launcher and printer: the command line, the
/// old files cleared, the label printed from the tool's files, and each way
/// the tool can fail; then our own label tool for real.
class TestLabels : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    RecordingMessages messages;
    std::unique_ptr<ErrorLog> log;
    RecordingLauncher launcher;
    std::unique_ptr<RecordingPrinter> printer;
    // Recreated in init after messages, log, launcher and printer, which its constructor takes.
    std::unique_ptr<LabelPrint> labels;

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Waits up to five seconds, well beyond the 600 ms give-up time that init sets.
    bool waitForEnd()
    {
        QSignalSpy finished(labels.get(), &LabelPrint::finished);
        return finished.wait(5000);
    }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        // Emptying the folder drops the previous test's status, picture, jar and log files.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        messages.clear();
        log = std::make_unique<ErrorLog>(file(QStringLiteral("Errorlog.log")));
        // A fresh launcher clears the recorded launches, failWith and tool.
        launcher = RecordingLauncher();
        printer = std::make_unique<RecordingPrinter>(40, 1);
        labels = std::make_unique<LabelPrint>(messages, *log, launcher, *printer, folder.path(),
                                              QStringLiteral("/opt/till/tillora-barcode"));
        labels->setGiveUpMs(600);
    }

    // The type follows the length alone: 13, 8, 12, 6 and 4 characters give 0 to 4 here, while 7
    // and 16 characters give -1.
    void typeFromTheLength_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("type");
        QTest::newRow("EAN-13") << "5012345678900" << 0;
        QTest::newRow("EAN-8") << "96385074" << 1;
        QTest::newRow("UPC-A") << "036000291452" << 2;
        QTest::newRow("UPC-E") << "123456" << 3;
        QTest::newRow("Code 128") << "4321" << 4;
        QTest::newRow("7 characters") << "1234567" << -1;
        QTest::newRow("a card") << "1234567890123456" << -1;
    }
    void typeFromTheLength()
    {
        QFETCH(QString, barcode);
        QFETCH(int, type);
        QCOMPARE(LabelPrint::BarcodeType(barcode), type);
    }

    void refusedBeforeTheTool_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("error");
        QTest::newRow("no barcode") << ""
                                    << "Please scan barcode";
        QTest::newRow("7 characters") << "1234567"
                                      << "Could not identify barcode type";
    }
    // Both refusals come before any launch: exactly one error message, no launch and no polling.
    void refusedBeforeTheTool()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, error);
        QVERIFY(!labels->PrintLabel(barcode, QStringLiteral("Milk"), QStringLiteral("1.20")));
        QCOMPARE(messages.errors(), QStringList{error});
        QVERIFY(launcher.launches.isEmpty());
        QVERIFY(!labels->polling());
    }

    void toolStartedWithoutAShell_data()
    {
        QTest::addColumn<bool>("jar");
        QTest::addColumn<QString>("command");
        QTest::newRow("our own tool") << false << "/opt/till/tillora-barcode 0 5012345678900";
        QTest::newRow("the shop's jar") << true << "java -jar barwright.jar 0 5012345678900";
    }
    // With barwright.jar in the folder the command runs it through java -jar instead of the
    // configured tool path. Either way the arguments are the type and then the barcode.
    void toolStartedWithoutAShell()
    {
        QFETCH(bool, jar);
        QFETCH(QString, command);
        if (jar)
            writeFile(file(QStringLiteral("barwright.jar")), "jar");
        // The last label's files must not pass for this one's.
        writeFile(file(LabelPrint::statusFile()), "result is 1\n");
        writePicture(folder.path());
        bool oldFilesGone = false;
        // Runs at launch time, so it sees whether PrintLabel removed the stale files before
        // starting the tool.
        launcher.tool = [&](const QString&) {
            oldFilesGone = !QFile::exists(file(LabelPrint::statusFile())) &&
                           !QFile::exists(file(LabelPrint::pictureFile()));
        };
        QVERIFY(labels->PrintLabel(QStringLiteral("5012345678900"), QStringLiteral("Milk"),
                                   QStringLiteral("1.20")));
        // The recorded string starts with the working folder, then the program and its arguments.
        QCOMPARE(launcher.launches, QStringList{folder.path() + QLatin1Char(' ') + command});
        QVERIFY(oldFilesGone);
        QVERIFY(labels->polling());
    }

    void labelPrintedFromTheToolsFiles()
    {
        launcher.tool = [](const QString& f) {
            writePicture(f);
            writeFile(QDir(f).filePath(LabelPrint::statusFile()), "result is 1\n");
        };
        QVERIFY(labels->PrintLabel(QStringLiteral("5012345678900"), QStringLiteral("Milk 1L"),
                                   QStringLiteral("1.2")));
        QVERIFY(waitForEnd());
        QVERIFY2(messages.all().isEmpty(), qPrintable(messages.all().join(QLatin1Char('|'))));
        QCOMPARE(printer->documents.size(), 1);
        const RecordingPrinter::Document& label = printer->documents.first();
        QCOMPARE(label.pictures.size(), 1);
        QCOMPARE(label.pictures.first().rect, QRectF(10, 0, 20, 6)); // centred at the top
        // The price 1.2 is printed as 1.20. Spaces push the barcode and the price to the right,
        // with the description on the left.
        QCOMPARE(label.texts(), QStringList({QStringLiteral("                           5012345678900"),
                                             QStringLiteral("Milk 1L                             1.20")}));
        QCOMPARE(label.lines.last().fontSize, 12.0);
        // The first text line starts at or below the bottom of the 6-high picture.
        QVERIFY(label.lines.first().y >= 6);
        QVERIFY(!labels->polling());
    }

    // The status text is "result is " followed by a code. Every tool failure here ends in the same
    // message, and only a zero price gets its own.
    void toolFailures_data()
    {
        QTest::addColumn<QByteArray>("status"); // empty: never written
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("error");
        const QString failed = QStringLiteral("An unexpected error occured while generating barcode");
        QTest::newRow("status 2") << QByteArray("result is 2 wrong check digit\n") << false << "1.20"
                                  << failed;
        QTest::newRow("no status at all") << QByteArray() << true << "1.20" << failed;
        QTest::newRow("status not finished") << QByteArray("result is ") << true << "1.20" << failed;
        QTest::newRow("status 1 but no picture") << QByteArray("result is 1\n") << false << "1.20" << failed;
        QTest::newRow("no price") << QByteArray("result is 1\n") << true << "0.00"
                                  << "Please check the price";
    }
    void toolFailures()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, picture);
        QFETCH(QString, price);
        QFETCH(QString, error);
        launcher.tool = [&](const QString& f) {
            if (picture)
                writePicture(f);
            if (!status.isEmpty())
                writeFile(QDir(f).filePath(LabelPrint::statusFile()), status);
        };
        // A 4-character barcode is type 4, so it passes the checks before launch.
        QVERIFY(labels->PrintLabel(QStringLiteral("4321"), QStringLiteral("Milk"), price));
        QVERIFY(waitForEnd());
        // The zero price is accepted before launch and refused only after the tool's files are
        // read, so PrintLabel still returned true.
        QCOMPARE(messages.errors(), QStringList{error});
        QVERIFY(printer->documents.isEmpty());
        QVERIFY(!labels->polling());
    }

    // When the launch fails, PrintLabel returns false at once, shows the launcher's message
    // unchanged and also writes it to the error log.
    void toolThatCannotStartSaysWhy()
    {
        launcher.failWith = QStringLiteral("/opt/till/tillora-barcode could not be started: No such file");
        QVERIFY(!labels->PrintLabel(QStringLiteral("4321"), QStringLiteral("Milk"), QStringLiteral("1.20")));
        QCOMPARE(messages.errors(), QStringList{launcher.failWith});
        QVERIFY(!labels->polling());
        QFile logFile(file(QStringLiteral("Errorlog.log")));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        QVERIFY(logFile.readAll().contains("could not be started"));
    }

    void ourToolDrawsTheCode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<char>("result");
        QTest::newRow("EAN-13") << 0 << "5012345678900" << '1';
        QTest::newRow("EAN-13, wrong check digit") << 0 << "5012345678901" << '2';
        QTest::newRow("EAN-13 with a letter") << 0 << "50123456789A0" << '2';
        QTest::newRow("EAN-8") << 1 << "96385074" << '1';
        QTest::newRow("EAN-8, wrong check digit") << 1 << "96385075" << '2';
        QTest::newRow("UPC-A") << 2 << "036000291452" << '1';
        QTest::newRow("UPC-A, wrong check digit") << 2 << "036000291453" << '2';
        QTest::newRow("UPC-E") << 3 << "123456" << '1';
        QTest::newRow("Code 128") << 4 << "AB-1" << '1';
        // An unknown type number makes the tool report 2, just as a bad code does.
        QTest::newRow("no such type") << 7 << "4321" << '2';
    }
    // Runs the built tool in the temporary folder. Index 10 of the status text is the character
    // after "result is ", which is '1' on success.
    void ourToolDrawsTheCode()
    {
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(char, result);
        QProcess tool;
        tool.setWorkingDirectory(folder.path());
        tool.start(QStringLiteral(TILLORA_BARCODE_TOOL), {QString::number(type), code});
        QVERIFY(tool.waitForFinished(10000));
        QFile status(file(LabelPrint::statusFile()));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        QVERIFY2(text.size() >= 11, text.constData());
        QCOMPARE(text.at(10), result);
        const QImage picture(file(LabelPrint::pictureFile()));
        // A picture exists exactly when the result is 1, and a drawn code is more than 40 by 20
        // pixels.
        QCOMPARE(!picture.isNull(), result == '1');
        if (result == '1')
            QVERIFY(picture.width() > 40 && picture.height() > 20);
    }
};

QTEST_MAIN(TestLabels)
#include "test_labels.moc"
