#include "core/keypad.h"
#include "core/mainmenulogic.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmsmallkeypad.h"
#include "core/screens/frmsplash.h"
#include "core/session.h"
#include "recordingmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
class Receiver : public KeypadReceiver {
public:
    explicit Receiver(Keypad& k) : keypad(k) {}
    void SKeyPadReturn() override { values << keypad.Result.Value; }
    Keypad& keypad;
    QList<double> values;
};

void click(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QPushButton*>(name);
    QVERIFY2(b, qPrintable(name));
    b->click();
}
} // namespace

/// The shared input windows and the splash screen, offscreen.
class TestCoreScreens : public QObject {
    Q_OBJECT

private slots:
    void keyboardCaps()
    {
        frmKeyboard keyboard;
        QLineEdit box;
        keyboard.setTextBox(&box);
        QPushButton* q = keyboard.alphabetKey(0);
        QPushButton* caps = keyboard.alphabetKey(28);
        QCOMPARE(q->text(), QStringLiteral("Q"));
        QCOMPARE(caps->text(), QStringLiteral("CAPS ON"));
        q->click();
        QCOMPARE(box.text(), QStringLiteral("q"));
        caps->click();
        QCOMPARE(caps->text(), QStringLiteral("CAPS OFF"));
        q->click();
        QCOMPARE(box.text(), QStringLiteral("qQ"));
        caps->click();
        QCOMPARE(caps->text(), QStringLiteral("CAPS ON"));
        keyboard.alphabetKey(25)->click(); // M
        QCOMPARE(box.text(), QStringLiteral("qQm"));
    }

    void keyboardTypesAtTheCaret()
    {
        frmKeyboard keyboard;
        QLineEdit box(QStringLiteral("ac"));
        keyboard.setTextBox(&box);
        box.setCursorPosition(1);
        keyboard.alphabetKey(22)->click(); // V
        QCOMPARE(box.text(), QStringLiteral("avc"));
        keyboard.alphabetKey(41)->click(); // BACK SPACE
        QCOMPARE(box.text(), QStringLiteral("ac"));
        click(&keyboard, QStringLiteral("cmdDelete"));
        QCOMPARE(box.text(), QStringLiteral("a"));
        for (int i : {29, 30, 39, 40, 42, 43, 26, 27})
            keyboard.alphabetKey(i)->click();
        QCOMPARE(box.text(), QStringLiteral("a 10_@,.-"));
        box.setSelection(0, 2);
        keyboard.alphabetKey(10)->click(); // A replaces the selection
        QCOMPARE(box.text(), QStringLiteral("a10_@,.-"));

        click(&keyboard, QStringLiteral("cmdCopy"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a10_@,.-"));
        click(&keyboard, QStringLiteral("cmdClear"));
        QVERIFY(box.text().isEmpty());
        QPlainTextEdit notes(QStringLiteral("note "));
        keyboard.setTextBox(&notes);
        click(&keyboard, QStringLiteral("cmdPaste"));
        QCOMPARE(notes.toPlainText(), QStringLiteral("note a10_@,.-"));
    }

    void keyboardComesWithTheSwitch()
    {
        frmKeyboard keyboard;
        Session session;
        QLineEdit box;
        keyboard.bindTextBox(&box, session);
        session.VirtualKeyboard = false;
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(!keyboard.isVisible());
        session.VirtualKeyboard = true;
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(keyboard.isVisible());
        QCOMPARE(keyboard.TextBox(), &box);
        click(&keyboard, QStringLiteral("cmdExit"));
        QVERIFY(!keyboard.isVisible());
    }

    void keypadWindow()
    {
        Keypad keypad;
        RecordingMessages messages;
        Receiver stock(keypad);
        keypad.registerTarget(Keypad::Stock, &stock);
        keypad.KeypadTarget = Keypad::Stock;
        frmSmallKeypad pad(keypad, messages);
        pad.show();
        for (const char* k : {"cmd1", "cmd2", "cmd0", "cmdBackSlash", "cmd00"})
            click(&pad, QString::fromLatin1(k));
        QCOMPARE(pad.findChild<QLineEdit*>(QStringLiteral("txtDisplay"))->text(), QStringLiteral("1200"));
        click(&pad, QStringLiteral("cmdEnter"));
        QCOMPARE(stock.values, QList<double>{12.0});
        QVERIFY(!pad.isVisible());
        QVERIFY(pad.displayText().isEmpty());
    }

    void splashShowsForThreeTicks()
    {
        frmSplash splash;
        QSignalSpy finished(&splash, &frmSplash::finished);
        splash.show();
        splash.Start();
        QCOMPARE(splash.timer().interval(), 1000);
        QVERIFY(splash.timer().isActive());
        QVERIFY(finished.wait(3500));
        QCOMPARE(splash.ticks(), 3);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timer().isActive());
    }

    void clockText_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << QDateTime(QDate(2012, 5, 9), QTime(14, 7)) << "09-05-2012  14:7";
        QTest::newRow("early") << QDateTime(QDate(2012, 12, 31), QTime(9, 5, 59)) << "31-12-2012  9:5";
        QTest::newRow("midnight") << QDateTime(QDate(2013, 1, 1), QTime(0, 0)) << "01-01-2013  0:0";
    }
    void clockText()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QCOMPARE(MainMenuLogic::ClockText(at), text);
    }
};

QTEST_MAIN(TestCoreScreens)
#include "test_corescreens.moc"
