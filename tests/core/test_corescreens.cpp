/*
 * Drives the shared touch input windows, the message and confirm dialogs, the splash screen and
 * the clock text through their public methods and named child buttons, checking what each shows
 * and hands back. Buttons are found by object name through the click helper, so renaming a button
 * in a form breaks these tests. The message and confirm dialogs are answered from timers that
 * whileWaiting sets before the call that shows them, since that call returns only once the dialog
 * is answered. A two-second rescue turns a dialog that never answers into a failure instead of a
 * hang.
 */
#include "core/keypad.h"
#include "core/mainmenulogic.h"
#include "core/screens/frmconfirm.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmmessage.h"
#include "core/screens/frmsmallkeypad.h"
#include "core/screens/frmsplash.h"
#include "core/screens/touchstyle.h"
#include "core/screens/waitingdialog.h"
#include "core/session.h"
#include "recordingmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Stands in for the window a keypad answers: each SKeyPadReturn appends the keypad's current
// Result.Value, so a test can check every value handed back and how many there were.
class Receiver : public KeypadReceiver {
public:
    explicit Receiver(Keypad& k) : keypad(k) {}
    void SKeyPadReturn() override { values << keypad.Result.Value; }
    Keypad& keypad;
    QList<double> values;
};

/// A screen that records the text of the keys it receives.
class KeyRecorder : public QWidget {
public:
    // Strong focus lets setFocus make this widget the focus widget, which the key-forwarding test
    // checks before and after the message.
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

// When no QPushButton child carries the name, the failure message is the name itself, and QVERIFY2
// returns from this helper only.
void click(QWidget* window, const QString& name)
{
    auto* b = window->findChild<QPushButton*>(name);
    QVERIFY2(b, qPrintable(name));
    b->click();
}

/// Runs `act` once the dialog is waiting. Should the dialog still wait two
/// seconds later, the rescue presses `rescueButton` and sets *stuck, so a
/// fault fails the test instead of hanging it.
template <typename Dialog>
void whileWaiting(Dialog* dialog, std::function<void()> act, const QString& rescueButton, bool* stuck)
{
    // Both timers use the dialog as their context, so Qt drops them if the dialog is destroyed
    // first; the zero-delay one fires on the first pass of the event loop that runs while the
    // dialog waits.
    QTimer::singleShot(0, dialog, std::move(act));
    QTimer::singleShot(2000, dialog, [dialog, rescueButton, stuck] {
        // Ready still false after two seconds means no answer was taken; clicking the rescue
        // button ends the wait, so the caller's blocking call returns and the test fails on
        // *stuck.
        if (!dialog->Ready) {
            *stuck = true;
            click(dialog, rescueButton);
        }
    });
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
        // Index 0 is Q and index 28 the caps key; the caps label names what a press will switch
        // to, so while it reads CAPS ON the keys type lower case, as the first Q click shows.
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
        // With the caret between a and c, V goes in at the caret (avc), BACK SPACE takes the
        // character before the caret and cmdDelete the one after it, leaving just a.
        box.setCursorPosition(1);
        keyboard.alphabetKey(22)->click(); // V
        QCOMPARE(box.text(), QStringLiteral("avc"));
        keyboard.alphabetKey(41)->click(); // BACK SPACE
        QCOMPARE(box.text(), QStringLiteral("ac"));
        click(&keyboard, QStringLiteral("cmdDelete"));
        QCOMPARE(box.text(), QStringLiteral("a"));
        // These eight keys type, in order, a space, 1, 0, underscore, at sign, comma, full stop
        // and hyphen, as the expected text shows.
        for (int i : {29, 30, 39, 40, 42, 43, 26, 27})
            keyboard.alphabetKey(i)->click();
        QCOMPARE(box.text(), QStringLiteral("a 10_@,.-"));
        // Selecting the first two characters, a and the space, makes the next key replace them
        // rather than insert beside them.
        box.setSelection(0, 2);
        keyboard.alphabetKey(10)->click(); // A replaces the selection
        QCOMPARE(box.text(), QStringLiteral("a10_@,.-"));

        click(&keyboard, QStringLiteral("cmdCopy"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a10_@,.-"));
        click(&keyboard, QStringLiteral("cmdClear"));
        QVERIFY(box.text().isEmpty());
        // setTextBox also accepts a QPlainTextEdit, and the pasted clipboard text lands after the
        // note's existing text.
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
        // bindTextBox ties the box to the session's VirtualKeyboard switch, which is read at click
        // time: the same binding gives no keyboard while the switch is off and a visible one once
        // it is on.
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

    void keypadWindow_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("shown");
        // Entries are in hundredths: an amount reads as money while typed.
        QTest::newRow("amount") << true << "12.00";
        QTest::newRow("whole number") << false << "1200";
    }
    void keypadWindow()
    {
        QFETCH(bool, money);
        QFETCH(QString, shown);
        Keypad keypad;
        RecordingMessages messages;
        Receiver stock(keypad);
        keypad.registerTarget(Keypad::Stock, &stock);
        keypad.KeypadTarget = Keypad::Stock;
        frmSmallKeypad pad(keypad, messages);
        keypad.Ask({QStringLiteral("Quantity"), money});
        pad.show();
        QCOMPARE(pad.title(), QStringLiteral("Quantity"));
        // 1, 2, 0 give 120, the backslash key takes the last digit back off (12) and 00 adds two
        // zeros, so the entry is 1200; the amount row shows that as 12.00, the whole-number row as
        // 1200.
        for (const char* k : {"cmd1", "cmd2", "cmd0", "cmdBackSlash", "cmd00"})
            click(&pad, QString::fromLatin1(k));
        QCOMPARE(pad.displayText(), QStringLiteral("1200"));
        QCOMPARE(pad.findChild<QLineEdit*>(QStringLiteral("txtDisplay"))->text(), shown);
        // Asked for something else while open, the title follows at once.
        keypad.Ask({QStringLiteral("Cash Back"), money});
        QCOMPARE(pad.title(), QStringLiteral("Cash Back"));
        click(&pad, QStringLiteral("cmdEnter"));
        // Both rows hand 12.0 to the registered Stock receiver, so the entry is read in hundredths
        // whichever way it was shown, and Enter then hides the pad and clears its entry.
        QCOMPARE(stock.values, QList<double>{12.0});
        QVERIFY(!pad.isVisible());
        QVERIFY(pad.displayText().isEmpty());
    }

    void keypadShowsTheQuantity()
    {
        Keypad keypad;
        RecordingMessages messages;
        frmSmallKeypad pad(keypad, messages);
        pad.show();
        auto* quantity = pad.findChild<QLabel*>(QStringLiteral("lblQuantity"));
        QVERIFY(quantity->text().isEmpty());
        // 3 then X makes 3 the quantity shown in lblQuantity, and the digits typed after it, 45,
        // are read in hundredths as 0.45.
        for (const char* k : {"cmd3", "cmdX", "cmd4", "cmd5"})
            click(&pad, QString::fromLatin1(k));
        QCOMPARE(quantity->text(), QStringLiteral("3 X"));
        QCOMPARE(pad.shownText(), QStringLiteral("0.45"));
    }

    void dialogKeys_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer"); // 6 / 7 for a confirmation
        QTest::newRow("message Return") << false << int(Qt::Key_Return) << 0;
        QTest::newRow("message Enter") << false << int(Qt::Key_Enter) << 0;
        QTest::newRow("message Escape") << false << int(Qt::Key_Escape) << 0;
        QTest::newRow("confirm Return: YES") << true << int(Qt::Key_Return) << 6;
        QTest::newRow("confirm Enter: YES") << true << int(Qt::Key_Enter) << 6;
        QTest::newRow("confirm Escape: NO") << true << int(Qt::Key_Escape) << 7;
    }
    void dialogKeys()
    {
        QFETCH(bool, confirm);
        QFETCH(int, key);
        QFETCH(int, answer);
        frmMessage message;
        frmConfirm question;
        // Both forms derive from WaitingDialog, so one pointer serves both rows for Ready,
        // backdrop() and the key clicks.
        WaitingDialog* dialog = confirm ? static_cast<WaitingDialog*>(&question) : &message;
        // The rescue for a confirmation is cmdNo and for a message cmdClose, each a button that
        // dialog answers to.
        bool stuck = false;
        whileWaiting(
            dialog,
            [&] {
                QVERIFY(dialog->isVisible());
                QVERIFY(dialog->backdrop()->isVisible());
                // A space (in a scanned code, say) answers nothing.
                QTest::keyClick(dialog, Qt::Key_Space);
                QVERIFY(!dialog->Ready);
                QTest::keyClick(dialog, Qt::Key(key));
            },
            confirm ? QStringLiteral("cmdNo") : QStringLiteral("cmdClose"), &stuck);
        if (confirm)
            QCOMPARE(question.AskConfirm(QStringLiteral("Are you sure to logout ?")), answer);
        else
            message.ShowInfo(QStringLiteral("Database created sucessfully"));
        QVERIFY(!stuck);
        // The dialog and its backdrop must both be hidden once the answer is taken.
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->backdrop()->isVisible());
    }

    void keysTypedDuringAMessageFollowIt()
    {
        // The window the cashier was typing into before the message.
        KeyRecorder screen;
        // A child line edit that must stay empty: keys typed into the message go to the focused
        // screen itself, not to a child inside it.
        QLineEdit other(&screen);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.setFocus();
        QCOMPARE(QApplication::focusWidget(), &screen);
        frmMessage message;
        bool stuck = false;
        whileWaiting(
            &message,
            [&] {
                QTest::keyClicks(&message, QStringLiteral("50 12"));
                // Ctrl+J carrying the text \n is passed on as a newline; Escape closes the message
                // and is not passed on, which is why the expected text ends at 7.
                QTest::sendKeyEvent(QTest::Click, &message, Qt::Key_J, QStringLiteral("\n"), Qt::ControlModifier);
                QTest::keyClicks(&message, QStringLiteral("7"));
                QTest::keyClick(&message, Qt::Key_Escape);
            },
            QStringLiteral("cmdClose"), &stuck);
        message.ShowError(QStringLiteral("Product not found in database"));
        QVERIFY(!stuck);
        // Handed on after the routine that showed the message has finished.
        QVERIFY(screen.typed.isEmpty());
        // QTRY_COMPARE keeps the event loop running up to its timeout, which gives the queued keys
        // and the focus return time to arrive.
        QTRY_COMPARE(screen.typed, QStringLiteral("50 12\n7"));
        QTRY_COMPARE(QApplication::focusWidget(), &screen);
        QVERIFY(other.text().isEmpty());
    }

    void splashShowsForThreeTicks()
    {
        frmSplash splash;
        QSignalSpy finished(&splash, &frmSplash::finished);
        splash.show();
        splash.Start();
        // Three ticks one second apart; the 3500 ms wait leaves half a second of slack, and on
        // finishing the splash hides itself and stops the timer.
        QCOMPARE(splash.timer().interval(), 1000);
        QVERIFY(splash.timer().isActive());
        QVERIFY(finished.wait(3500));
        QCOMPARE(splash.ticks(), 3);
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timer().isActive());
    }

    void messageDialogEndsItsWait_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("close button") << true;
        // A window manager (or Alt+F4) may close a frameless window too.
        QTest::newRow("window closed") << false;
    }
    void messageDialogEndsItsWait()
    {
        QFETCH(bool, byButton);
        frmMessage message;
        bool stuck = false;
        whileWaiting(
            &message,
            [&] {
                // A second message while one shows replaces the text.
                message.ShowInfo(QStringLiteral("second"));
            },
            QStringLiteral("cmdClose"), &stuck);
        // At 100 ms, after the zero-delay ShowInfo, the text must already read second; the row
        // then ends the wait by button or by closing the window, and either way Ready is set and
        // the window hidden.
        QTimer::singleShot(100, &message, [&] {
            QCOMPARE(message.text(), QStringLiteral("second"));
            if (byButton)
                click(&message, QStringLiteral("cmdClose"));
            else
                message.close();
        });
        message.ShowError(QStringLiteral("first"));
        QVERIFY(!stuck);
        QVERIFY(message.Ready);
        QVERIFY(!message.isVisible());
    }

    void confirmDialogAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("YES") << "cmdYes" << 6;
        QTest::newRow("NO") << "cmdNo" << 7;
        QTest::newRow("window closed: no") << "close" << 7;
    }
    void confirmDialogAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        frmConfirm confirm;
        // A rescue by cmdYes answers 6, which also fails the NO rows' comparison besides setting
        // stuck.
        bool stuck = false;
        whileWaiting(
            &confirm,
            [&] {
                // Closing the window without pressing a button counts as NO, as the third row
                // expects.
                if (action == QLatin1String("close"))
                    confirm.close();
                else
                    click(&confirm, action);
            },
            QStringLiteral("cmdYes"), &stuck);
        QCOMPARE(confirm.AskConfirm(QStringLiteral("Are you sure to logout ?")), answer);
        QVERIFY(!stuck);
        QVERIFY(!confirm.isVisible());
    }

    void passwordsShowAsStars()
    {
        TouchStyle::apply(*qApp);
        QLineEdit password;
        password.setEchoMode(QLineEdit::Password);
        const int shown = password.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &password);
        // The style sheet is cleared before the comparison, because a failing QCOMPARE returns at
        // once and would otherwise leave the touch style on qApp for the tests after it.
        qApp->setStyleSheet(QString());
        QCOMPARE(QChar(shown), QLatin1Char('*'));
    }

    void clockText_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        // Day and month are padded to two digits, hour and minute are not, two spaces part date
        // and time, and seconds are dropped: 09:05:59 on 31 December 2012 gives 31-12-2012  9:5.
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

// QTEST_MAIN makes a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestCoreScreens)
#include "test_corescreens.moc"
