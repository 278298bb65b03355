/*
 * Drives the history screen inside a started WholeTill application on a test database, with a
 * process launcher that does nothing. Each test reaches frmHistory through the app's screens by
 * name and finds its widgets by object name. init resets the database, sets the test clock to 13
 * Dec 2011 09:00 and starts the till, and cleanup stops it, so each test begins on a newly started
 * till. Helpers seed invoice and sale rows, fill the four time boxes, choose a day through the
 * calendar and click result cells. The tests then compare labels, grid models, queued messages and
 * stored values.
 */
#include "core/processlauncher.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmmain.h"
#include "history/invoicehistory.h"
#include "history/screens/frmhistory.h"
#include "history/screens/frmrefundprocess.h"
#include "wholetill.h"

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {
// Reports every launch as done without starting any process, so the till started in init never
// runs an external program.
class NoLauncher : public ProcessLauncher {
public:
    bool Launch(const QString&, const QStringList&, const QString&, QString*) override { return true; }
};
} // namespace

/// The history screen inside the whole program, offscreen: its controls,
/// opening it from both menus, a browse from choosing the day to a shown
/// invoice, the time boxes' key filter, Close and reopen.
class TestHistoryScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("history_screen")};
    // Declared before till so that it outlives it: init passes its address in the till's options,
    // and members are destroyed in reverse order of declaration.
    NoLauncher launcher;
    // Built on the test database t, which is why t is declared first.
    WholeTill till{t};
    // The day most tests browse, deliberately not the clock's day set in init, so choosing it
    // really changes the screen's date.
    const QDate day{2011, 12, 5};

    // Looks the history screen up by its registered name each time rather than keeping a pointer
    // across the stop in cleanup and the start in init.
    frmHistory* screen() { return till.app().screens().screenAs<frmHistory>(QStringLiteral("frmHistory")); }
    // Finds a child of the history screen by object name and type; a missing or differently typed
    // child logs a warning naming it and yields null.
    template <typename T = QWidget> T* control(const char* name)
    {
        T* w = screen()->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QString text(const char* label) { return control<QLabel>(label)->text(); }
    // QVERIFY returns from this helper only, so a missing button fails the test while the calling
    // test function carries on.
    void click(const char* button)
    {
        QPushButton* b = control<QPushButton>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Seeds one invoice with fixed totals of 4.5 and one matching two-unit sale line; cancel is
    // the invoice state (0 normal, 1 cancelled, 2 refunded, as the label checks below show) and
    // refund its refund total.
    void addInvoice(qint64 id, const QDate& date, const QTime& start, int cancel = 0, double refund = 0)
    {
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, staff, customerid, total, nettotal, cash, "
                              "cancel, refund) values (?,?,?,'Ann',3,4.5,4.5,5,?,?)"),
               {id, date, start, cancel, refund});
        t.exec(QStringLiteral("insert into sale (invoiceid, barcode, description, units, totalamount, date) "
                              "values (?,'5000','Cola',2,4.5,?)"),
               {id, date});
    }
    // Fills start hour, start minute, end hour and end minute in that order from the first four
    // values, so the list must hold at least four.
    void setBoxes(const QStringList& values)
    {
        const char* names[] = {"txtStarthh", "txtStartmm", "txtEndhh", "txtEndmm"};
        for (int i = 0; i < 4; ++i)
            control<QLineEdit>(names[i])->setText(values.at(i));
    }
    // Opens the calendar with the date button and picks the day. setSelectedDate only moves the
    // calendar and does not emit clicked, so the signal is emitted by hand. The calendar is then
    // expected to hide.
    void chooseDay(const QDate& d)
    {
        click("cmdDate");
        auto* cal = control<QCalendarWidget>("calHistory");
        QVERIFY(cal->isVisible());
        cal->setSelectedDate(d);
        emit cal->clicked(d); // the calendar's own click on a day
        QVERIFY(!cal->isVisible());
    }
    // Clicks the centre of the row's column 1 on the grid's viewport, where an item view receives
    // its mouse events, so the screen's own click handling is what shows the invoice.
    void clickResult(int row)
    {
        auto* grid = control<QTableView>("flexGridResults");
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    // Skips when no database is available; the settings are written once for the whole run, since
    // init only resets the tables.
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    // The clock is fixed so that "today" is 13 Dec 2011 for every test, and the on-screen keyboard
    // is off so clicking a box does not open it, except where timeBoxKeys switches it back on.
    void init()
    {
        t.reset();
        t.clock().set(QDateTime(QDate(2011, 12, 13), QTime(9, 0)));
        TillApp::Options options = till.options();
        options.launcher = &launcher;
        QVERIFY(till.start({}, options));
        till.app().context().session.VirtualKeyboard = false;
    }
    void cleanup() { till.stop(); }

    // One row per button: the object name and the caption the screen is expected to show on it.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* const buttons[][2] = {{"cmdFind", "Find"},          {"cmdFirst", "First"},
                                          {"cmdPrevious", "Prev"},       {"cmdNext", "Next"},
                                          {"cmdLast", "Last"},           {"cmdPrint", "Print"},
                                          {"cmdRefundAll", "Refund All"}, {"cmdRefundItem", "Refund Item"},
                                          {"cmdRefundOffer", "Refund Offer"}, {"cmdClose", "Close"}};
        for (const auto& b : buttons)
            QTest::newRow(b[0]) << QString::fromLatin1(b[0]) << QString::fromLatin1(b[1]);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* b = screen()->findChild<QPushButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
    }

    // Captions are matched through label buddies, not label names; the hour boxes carry the Start
    // and End Time captions and the minute boxes the ':' separators.
    void headerLabelsByTheirCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char* const labels[][2] = {
            {"lblInvoice", "Invoice ID"}, {"lblStaff", "Staff"},     {"lblDatetime", "Date - Time"},
            {"lblCustomerid", "Customer ID"}, {"lblDiscount", "Discount"}, {"lblCardcharge", "Credit Card Charge"},
            {"lblCash", "Cash"},          {"lblCard", "Card"},       {"lblCoupon", "Coupon"},
            {"lblLayaway", "Layaway"},    {"lblSubtotal", "SUB TOTAL"}, {"lblNettotal", "NET TOTAL"},
            {"txtStarthh", "Start Time"}, {"txtEndhh", "End Time"}, {"txtStartmm", ":"}, {"txtEndmm", ":"}};
        for (const auto& l : labels)
            QTest::newRow(l[0]) << QString::fromLatin1(l[0]) << QString::fromLatin1(l[1]);
    }
    // Collects every label whose buddy is the target, so a control with no caption or with two
    // fails against the one-item list; targets that are line edits must also accept at most two
    // characters.
    void headerLabelsByTheirCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QWidget* target = screen()->findChild<QWidget*>(name);
        QVERIFY(target);
        QStringList captions;
        for (QLabel* l : screen()->findChildren<QLabel*>())
            if (l->buddy() == target)
                captions << l->text();
        QCOMPARE(captions, QStringList{caption});
        if (auto* box = qobject_cast<QLineEdit*>(target))
            QCOMPARE(box->maxLength(), 2);
    }

    // The date button writes the day unpadded (13/12/2011 here, 5/12/2011 further down), while
    // SelectedDate uses year-month-day, also unpadded.
    void loadsOnceOnToday()
    {
        screen()->show();
        QCOMPARE(control<QPushButton>("cmdDate")->text(), QStringLiteral("13/12/2011"));
        QCOMPARE(screen()->SelectedDate(), QStringLiteral("2011-12-13"));
        QVERIFY(!control("calHistory")->isVisible());
        QVERIFY(!control("lblCancel")->isVisible());
        QVERIFY(!control("cmdRefundAll")->isEnabled());
        QVERIFY(!control("cmdRefundItem")->isEnabled());

        auto* results = control<QTableView>("flexGridResults");
        QCOMPARE(results->model()->columnCount(), 14);
        QVERIFY(!results->horizontalHeader()->isHidden());
        const QList<int> widths{results->columnWidth(0), results->columnWidth(1), results->columnWidth(2),
                                results->columnWidth(3)};
        // The expected widths are the integer quotients as written: 66, 166, 66 and 76.
        QCOMPARE(widths, (QList<int>{1000 / 15, 2500 / 15, 1000 / 15, 1150 / 15}));
        auto* lines = control<QTableView>("flexGridHistory");
        QCOMPARE(lines->model()->columnCount(), 3);
        // The lines grid keeps three columns but hides column 0 and its header, and its column 1
        // is 3700 / 15 = 246 wide.
        QVERIFY(lines->isColumnHidden(0));
        QVERIFY(lines->horizontalHeader()->isHidden());
        QCOMPARE(lines->columnWidth(1), 3700 / 15);

        // A later day does not move the screen's day: the load ran once.
        screen()->hide();
        t.clock().set(QDateTime(QDate(2011, 12, 14), QTime(9, 0)));
        screen()->show();
        // Still the 13th: showing the screen again does not reload today's date.
        QCOMPARE(control<QPushButton>("cmdDate")->text(), QStringLiteral("13/12/2011"));
    }

    // Three invoices on one day: 1 at 10:30:00 refunded with 4.5, 2 at 10:30:20 normal, and 3 at
    // 10:31:00 cancelled. The model testers check both grid models stay consistent through every
    // change that follows.
    void browseFindShowStepCloseReopen()
    {
        addInvoice(1, day, QTime(10, 30, 0), 2, 4.5);
        addInvoice(2, day, QTime(10, 30, 20));
        addInvoice(3, day, QTime(10, 31, 0), 1);
        QAbstractItemModelTester resultsTester(control<QTableView>("flexGridResults")->model(),
                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester linesTester(control<QTableView>("flexGridHistory")->model(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Opened from the main menu, without refunds; Print with no invoice shown must raise only
        // the select-invoice error.
        QVERIFY(MenuNavigationOpensHistory(false));
        click("cmdPrint");
        QCOMPARE(t.messages().errors(), QStringList{InvoiceHistory::selectInvoiceText()});
        t.messages().clear();

        chooseDay(day);
        QCOMPARE(control<QPushButton>("cmdDate")->text(), QStringLiteral("5/12/2011"));
        QCOMPARE(screen()->SelectedDate(), QStringLiteral("2011-12-5"));

        // The end bound is 10:30:00 itself, so invoice 1 at 10:30:00 is found and invoice 2 twenty
        // seconds later is not.
        setBoxes({"10", "00", "10", "30"});
        click("cmdFind");
        auto* results = control<QTableView>("flexGridResults");
        QCOMPARE(results->model()->rowCount(), 1);
        QCOMPARE(results->model()->index(0, 3).data().toString(), QStringLiteral("10:30:00"));
        QCOMPARE(screen()->ShownInvoiceId(), qint64(0)); // a search shows nothing by itself

        // Clicking the row is what shows invoice 1. Its state 2 gives the REFUNDED label, and the
        // date label is zero padded (05/12/2011), unlike the date button.
        clickResult(0);
        QCOMPARE(screen()->ShownInvoiceId(), qint64(1));
        QCOMPARE(screen()->ShownInvoiceState(), 2);
        QCOMPARE(screen()->ShownRefundTotal(), 4.5);
        QCOMPARE(text("lblInvoice"), QStringLiteral("1"));
        QCOMPARE(text("lblDatetime"), QStringLiteral("05/12/2011 - 10:30:00"));
        QCOMPARE(text("lblNettotal"), QStringLiteral("4.50"));
        QVERIFY(control("lblCancel")->isVisible());
        QCOMPARE(text("lblCancel"), QStringLiteral("REFUNDED"));
        QCOMPARE(control<QTableView>("flexGridHistory")->model()->rowCount(), 2); // the line and Total Refund

        // Next moves to the next invoice number on the day and hides the state label for the
        // normal invoice 2; Last jumps to 3, the day's highest.
        click("cmdNext");
        QCOMPARE(screen()->ShownInvoiceId(), qint64(2));
        QVERIFY(!control("lblCancel")->isVisible());
        click("cmdLast");
        QCOMPARE(text("lblCancel"), QStringLiteral("CANCELLED"));
        click("cmdNext"); // the day's last: nothing changes
        QCOMPARE(screen()->ShownInvoiceId(), qint64(3));
        QCOMPARE(text("lblInvoice"), QStringLiteral("3"));

        // An empty box clears the old results and says so.
        setBoxes({"10", "00", "10", ""});
        click("cmdFind");
        QCOMPARE(results->model()->rowCount(), 0);
        QCOMPARE(t.messages().errors(), QStringList{InvoiceHistory::fillAllText()});
        // Moving the end to 10:31 takes in all three invoices, as 10:31:00 itself is included.
        setBoxes({"10", "00", "10", "31"});
        click("cmdFind");
        QCOMPARE(results->model()->rowCount(), 3);

        // Close hides; reopening from the menu finds everything as it was.
        click("cmdClose");
        QVERIFY(!screen()->isVisible());
        QVERIFY(MenuNavigationOpensHistory(true));
        QVERIFY(screen()->isVisible());
        // Date, boxes, results and the shown invoice are all unchanged by Close and the reopening.
        QCOMPARE(control<QPushButton>("cmdDate")->text(), QStringLiteral("5/12/2011"));
        QCOMPARE(control<QLineEdit>("txtEndmm")->text(), QStringLiteral("31"));
        QCOMPARE(results->model()->rowCount(), 3);
        QCOMPARE(text("lblInvoice"), QStringLiteral("3"));
        QCOMPARE(text("lblCancel"), QStringLiteral("CANCELLED"));

        // Another day, then a reload: the display empties, the values stay.
        chooseDay(day.addDays(1));
        screen()->ReloadInvoice();
        QCOMPARE(text("lblInvoice"), QString());
        QCOMPARE(control<QTableView>("flexGridHistory")->model()->rowCount(), 0);
        // The shown id and state keep invoice 3's values although nothing is displayed any more.
        QCOMPARE(screen()->ShownInvoiceId(), qint64(3));
        QCOMPARE(screen()->ShownInvoiceState(), 1);
    }

    /// Through the menus' own buttons: "History" on the main menu browses
    /// only, "Refund" on the manager functions enables the refund buttons.
    void menusSetTheRefundButtons_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("History") << QStringLiteral("frmMain") << false;
        QTest::newRow("Refund") << QStringLiteral("frmManagerFunction") << true;
    }
    // Both menus carry a button named cmdRefund. It is enabled by hand first, since
    // QPushButton::click does nothing on a disabled button. Opening the screen this way must raise
    // no message at all.
    void menusSetTheRefundButtons()
    {
        QFETCH(QString, menu);
        QFETCH(bool, enabled);
        QWidget* opener = till.app().screens().screen(menu);
        QVERIFY(opener);
        auto* button = opener->findChild<QPushButton*>(QStringLiteral("cmdRefund"));
        QVERIFY(button);
        button->setEnabled(true);
        button->click();
        QVERIFY(screen()->isVisible());
        for (const char* name : {"cmdRefundAll", "cmdRefundItem", "cmdRefundOffer"})
            QCOMPARE(control(name)->isEnabled(), enabled);
        QVERIFY(t.messages().all().isEmpty());
    }

    // With the on-screen keyboard on, the hour box drops letters and quotes but keeps digits and
    // the point; with it off, nothing is filtered. findTakesIt says whether Find then accepts the
    // kept text as an hour.
    void timeBoxKeys_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("findTakesIt");
        QTest::newRow("keyboard on: digits") << true << QStringLiteral("12") << QStringLiteral("12") << true;
        QTest::newRow("keyboard on: letters and quote dropped") << true << QStringLiteral("a'1b") << QStringLiteral("1") << true;
        QTest::newRow("keyboard on: point kept") << true << QStringLiteral("1.") << QStringLiteral("1.") << false;
        QTest::newRow("keyboard off: not filtered") << false << QStringLiteral("a'") << QStringLiteral("a'") << false;
    }
    // With VirtualKeyboard on, clicking the box must open the keyboard aimed at that same box;
    // with it off, the keyboard stays hidden.
    void timeBoxKeys()
    {
        QFETCH(bool, keyboard);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, findTakesIt);
        till.app().context().session.VirtualKeyboard = keyboard;
        screen()->show();
        auto* box = control<QLineEdit>("txtStarthh");
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(till.app().keyboard().isVisible(), keyboard);
        if (keyboard)
            QCOMPARE(till.app().keyboard().TextBox(), box);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), kept);
        // Backspace is not filtered and removes the last kept character, e.g. "1." becomes "1".
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), kept.chopped(1));

        // Whatever got in, Find takes only whole hours and minutes.
        box->setText(kept);
        // Only the start hour varies, with 00 and 11:00 fixed, so it alone decides between
        // acceptance and the bad-time error: "12" and "1" pass, "1." and "a'" are refused.
        setBoxes({kept, "00", "11", "00"});
        click("cmdFind");
        if (findTakesIt)
            QVERIFY(t.messages().errors().isEmpty());
        else
            QCOMPARE(t.messages().errors(), QStringList{InvoiceHistory::badTimeText()});
    }

    // With the keypad aimed at History, KeypadEnter must show the hidden screen and emit
    // departmentReturn exactly once.
    void keypadEnterComesBackHere()
    {
        QSignalSpy returned(screen(), &frmHistory::departmentReturn);
        QVERIFY(!screen()->isVisible());
        till.app().keypad().KeypadTarget = Keypad::History;
        till.app().keypad().KeypadEnter();
        QVERIFY(screen()->isVisible());
        QCOMPARE(returned.size(), 1);
    }

    /// Refunds from the screen: Refund Item opens the dialog, a scan and the
    /// keypad's quantity refund the units; Refund All asks first.
    void refundFromTheScreen()
    {
        // An item with stock 4 and a two-unit sale at 2.25 each, so refunding one unit should ask
        // for 2.25 back and raise stock to 5.
        t.exec(QStringLiteral("insert into item(itemcode,description,category,barcode,unitprice,stock) "
                              "values(1,'Cola','Drinks','5000',2.25,4)"));
        t.exec(QStringLiteral("insert into invoice (invoiceid, date, starttime, endtime, staff, total, nettotal, cash) "
                              "values (1,?,'10:00:00','10:01:00','Ann',4.5,4.5,5)"),
               {day});
        t.exec(QStringLiteral("insert into sale (invoiceid, barcode, category, description, unitprice, units, "
                              "totalamount, date) values (1,'5000','Drinks','Cola',2.25,2,4.5,?)"),
               {day});
        QVERIFY(MenuNavigationOpensHistory(true));
        // The day and invoice are set directly on the InvoiceHistory, without the calendar or
        // Find.
        screen()->history().chooseDay(day);
        screen()->history().showInvoice(1);
        QCOMPARE(text("lblInvoice"), QStringLiteral("1"));

        click("cmdRefundItem");
        auto* dialog = till.app().screens().screenAs<frmRefundProcess>(QStringLiteral("frmRefundProcess"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Refund"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                 QStringLiteral("Please scan barcode or select department and press enter"));
        // The barcode goes in as key clicks on the dialog's Enter button followed by Return; after
        // that, the keypad must be aimed at the refund process for the quantity.
        QTest::keyClicks(dialog->findChild<QPushButton*>(QStringLiteral("cmdEnter")), QStringLiteral("5000"));
        QTest::keyClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdEnter")), Qt::Key_Return);
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::RefundProcess));
        // The keypad's result is filled by hand before KeypadEnter; quantity 1 at 2.25 gives the
        // refund message and stock 5, and the dialog closes back onto the history screen.
        till.app().keypad().Result.Text = QStringLiteral("1");
        till.app().keypad().Result.Value = 0.01;
        till.app().keypad().KeypadEnter();
        QVERIFY(!dialog->isVisible());
        QVERIFY(screen()->isVisible());
        QCOMPARE(t.messages().all(), QStringList{QStringLiteral("Please refund 2.25")});
        QCOMPARE(t.value(QStringLiteral("select stock from item where barcode='5000'")).toInt(), 5);

        t.messages().clear();
        // The first Refund All is answered No and must leave cancel at 0. The second is not
        // refused, asks for the remaining unit's 2.25 and leaves the invoice REFUNDED. Both asks
        // appear in the message log.
        t.messages().answers.enqueue(Messages::No);
        click("cmdRefundAll");
        QCOMPARE(t.value(QStringLiteral("select cancel from invoice where invoiceid=1")).toInt(), 0);
        click("cmdRefundAll");
        QCOMPARE(t.messages().all(), (QStringList{QStringLiteral("Are you sure to refund this sale ?"),
                                                  QStringLiteral("Are you sure to refund this sale ?"),
                                                  QStringLiteral("Please refund 2.25")}));
        QCOMPARE(text("lblCancel"), QStringLiteral("REFUNDED"));
    }

private:
    // Enables and clicks cmdRefund on the main menu, or for refunds on the manager functions
    // screen, and reports whether the history screen is now visible; false also when the button is
    // not found.
    bool MenuNavigationOpensHistory(bool refunds)
    {
        const QString menu = refunds ? QStringLiteral("frmManagerFunction") : QStringLiteral("frmMain");
        auto* button = till.app().screens().screen(menu)->findChild<QPushButton*>(QStringLiteral("cmdRefund"));
        if (!button)
            return false;
        button->setEnabled(true);
        button->click();
        return screen()->isVisible();
    }
};

// A full QApplication is needed, since the test builds, shows and clicks widgets.
QTEST_MAIN(TestHistoryScreen)
#include "test_historyscreen.moc"
