/*
 * Runs key scripts through KeypadEntry and checks what each key sequence leaves behind. Each row
 * rebuilds the keypad and its collaborators in a fixed order: register the two Receivers as
 * targets, set KeypadTarget, then build the KeypadEntry over the keypad and a RecordingMessages.
 * The keypad's Result is shared state: the entry fills it, Receiver copies it when Enter or %
 * calls back, and the test reads it at the end. Only the return value of the last key counts as
 * "hidden", and Enter calls are pooled across both receivers, so rows do not depend on which
 * receiver a target number maps to.
 */
#include "core/keypad.h"
#include "core/keypadentry.h"
#include "recordingmessages.h"

#include <QTest>

namespace {
/// A screen taking the keypad's Enter: keeps what it was handed.
class Receiver : public KeypadReceiver {
public:
    explicit Receiver(Keypad& k) : keypad(k) {}
    // Copies Result at the moment of the call, because Enter resets Result afterwards (Quantity 1,
    // Value 0, empty Text), as keys() checks.
    void SKeyPadReturn() override { enters << keypad.Result; }
    void SKeypadPercentageReturn() override { percents << keypad.Result.Percent; }
    Keypad& keypad;
    QList<KeypadResult> enters;
    QList<double> percents;
};
} // namespace

/// The numeric keypad's keys: a key script per row, then the display, the
/// result, what reached the target screen and whether the keypad hid.
class TestKeypad : public QObject {
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("keys"); // digits, D = 00, < back, X, C, E Enter, % percent, Q Cancel
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("entered");  // Text|Value|Quantity handed over by Enter; empty: no Enter call
        QTest::addColumn<double>("percent");   // handed to the sales screen; -1: no call
        QTest::addColumn<bool>("hidden");      // whether the last key hid the keypad
        QTest::addColumn<QString>("error");

        // Digits build an amount in hundredths: "125" gives Text "125" and Value 1.25, with the
        // default quantity of 1.
        QTest::newRow("enter in hundredths") << 0 << "125E" << "" << 1 << "125|1.25|1" << -1.0 << true << "";
        // D appends two zeros, so "7" becomes "700", which is 7.00.
        QTest::newRow("double zero") << 5 << "7DE" << "" << 1 << "700|7|1" << -1.0 << true << "";
        // "005" followed by a backspace leaves an empty display, not "00".
        QTest::newRow("back after leading zeros empties") << 0 << "005<" << "" << 1 << "" << -1.0 << false << "";
        QTest::newRow("back drops last digit") << 0 << "120<" << "12" << 1 << "" << -1.0 << false << "";
        QTest::newRow("back on empty") << 0 << "<" << "" << 1 << "" << -1.0 << false << "";
        QTest::newRow("enter on empty stays open") << 0 << "E" << "" << 1 << "" << -1.0 << false << "";
        // A quantity of 0 is not taken; the quantity stays 1.
        QTest::newRow("X with 0 is quantity 1") << 0 << "0X" << "" << 1 << "" << -1.0 << false << "";
        // 3X sets the quantity to 3 and clears the display, so the 250 that follows is a new
        // amount of 2.50 entered three times.
        QTest::newRow("X sets quantity then Enter") << 0 << "3X250E" << "" << 1 << "250|2.5|3" << -1.0 << true << "";
        // C clears both the typed 5 and the quantity of 3.
        QTest::newRow("C resets quantity") << 0 << "3X5C" << "" << 1 << "" << -1.0 << false << "";
        QTest::newRow("cancel hides and resets") << 0 << "3X5Q" << "" << 1 << "" << -1.0 << true << "";
        // The % key divides the displayed hundredths by 100 ("25" gives 0.25, "10000" gives 100).
        // The display is kept, and only the sales receiver is called.
        QTest::newRow("percent 25") << 0 << "25%" << "25" << 1 << "" << 0.25 << true << "";
        QTest::newRow("percent 100 accepted") << 0 << "10000%" << "10000" << 1 << "" << 100.0 << true << "";
        // Anything above 100.00 is refused with one error, and the keypad stays open.
        QTest::newRow("percent 100.01 refused") << 0 << "10001%" << "10001" << 1 << "" << -1.0 << false
                                                << "Error : Discount exceed 100%";
        QTest::newRow("percent on empty") << 0 << "%" << "" << 1 << "" << -1.0 << false << "";
        QTest::newRow("percent only for sales") << 5 << "25%" << "25" << 1 << "" << -1.0 << true << "";
        // With no screen registered for the target, Enter still hides the keypad, but no receiver
        // gets the result.
        QTest::newRow("target without screen") << 17 << "125E" << "" << 1 << "" << -1.0 << true << "";
        // Eleven nines is too large a quantity: one error, and the quantity stays 1.
        QTest::newRow("huge quantity") << 0 << "99999999999X" << "" << 1 << "" << -1.0 << false
                                       << "The quantity is too large";
    }
    void keys()
    {
        QFETCH(int, target);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(int, quantity);
        QFETCH(QString, entered);
        QFETCH(double, percent);
        QFETCH(bool, hidden);
        QFETCH(QString, error);

        Keypad keypad;
        RecordingMessages messages;
        Receiver sales(keypad), stock(keypad);
        keypad.registerTarget(Keypad::Sales, &sales);
        keypad.registerTarget(Keypad::Stock, &stock);
        keypad.KeypadTarget = target;
        KeypadEntry entry(keypad, messages);
        bool hid = false;
        for (const QChar k : keys) {
            // Cleared before each key, so a key that hides the keypad only counts when it is the
            // last one in the script.
            hid = false;
            if (k.isDigit())
                entry.Digit(k.digitValue());
            else if (k == u'D')
                entry.DoubleZero();
            else if (k == u'<')
                entry.Backspace();
            else if (k == u'X')
                entry.Times();
            else if (k == u'C')
                entry.Clear();
            else if (k == u'E')
                hid = entry.Enter();
            else if (k == u'%')
                hid = entry.Percent();
            else if (k == u'Q')
                hid = entry.Cancel();
        }
        QCOMPARE(entry.display(), display);
        QCOMPARE(hid, hidden);
        QCOMPARE(messages.errors(), error.isEmpty() ? QStringList() : QStringList{error});
        // Both receivers are pooled, so each row only states whether exactly one Enter arrived,
        // not where it went.
        const QList<KeypadResult> enters = sales.enters + stock.enters;
        if (entered.isEmpty()) {
            QVERIFY(enters.isEmpty());
            // Without Enter, Result still holds the quantity, so a refused or cleared quantity
            // shows up here as 1.
            QCOMPARE(keypad.Result.Quantity, quantity);
        } else {
            QCOMPARE(enters.size(), 1);
            const KeypadResult& r = enters.first();
            // QString::arg on a double drops trailing zeros, so 1.25 prints as "1.25" and 7.0 as
            // "7".
            QCOMPARE(QStringLiteral("%1|%2|%3").arg(r.Text).arg(r.Value).arg(r.Quantity), entered);
            // Enter resets the keypad for the next entry.
            QCOMPARE(keypad.Result.Quantity, 1);
            QCOMPARE(keypad.Result.Value, 0.0);
            QVERIFY(keypad.Result.Text.isEmpty());
        }
        if (percent < 0) {
            // Only the sales receiver is checked, so a row such as "percent only for sales" passes
            // only when the sales screen was never called.
            QVERIFY(sales.percents.isEmpty());
        } else {
            QCOMPARE(sales.percents, QList<double>{percent});
            // The % key leaves the display and the result as they are.
            QCOMPARE(keypad.Result.Percent, percent);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeypad)
#include "test_keypad.moc"
