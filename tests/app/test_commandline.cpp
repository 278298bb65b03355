#include "app/commandline.h"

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
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
