/*
 * Checks that the running program's wiring agrees with the one list of known form names. A single
 * TillApp is built over the test database for the whole run. Data-driven rows are then drawn from
 * the three menus' target lists, the permission table and every keypad target. Each row asserts
 * that its name is known. When that name's screen is built, the row also asserts that the named
 * button or keypad receiver is really there.
 */
#include "app/tillapp.h"
#include "core/keypad.h"
#include "core/permissions.h"
#include "core/screens/frmmain.h"
#include "core/screens/frmmanagerfunction.h"
#include "core/screens/menunavigation.h"
#include "core/screens/screennames.h"
#include "stock/screens/frmstockcontrol.h"
#include "testdatabase.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

/// The program's wiring as built at start-up: every name a menu, the
/// permission table or the keypad uses is a form of the program, and every
/// one whose screen is built resolves to that registered screen and its
/// button. A mistyped name fails here instead of opening nothing.
class TestWiring : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("app_wiring")};
    // Set as TILLORA_HOME before the app is built, so anything the app writes under its home stays
    // in a directory private to this run.
    QTemporaryDir home;
    std::unique_ptr<TillApp> app;

    bool known(const QString& name) const { return ScreenNames::all().contains(name); }
    // Returns null for a name whose screen is not built. The permission and keypad tests rely on
    // this to skip the control checks for such names.
    QWidget* built(const QString& name) const { return app->screens().screen(name); }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        // Must come before the TillApp is constructed, so the app reads this home when it starts.
        qputenv("TILLORA_HOME", home.path().toLocal8Bit());
        TillApp::Options options;
        options.databaseName = t.databaseName();
        options.messages = &t.messages();
        options.clock = &t.clock();
        app = std::make_unique<TillApp>(options);
    }
    void cleanupTestCase() { app.reset(); }

    void registeredScreensAreFormsByTheirOwnName()
    {
        // The lower bound stops an empty registry from passing the loop below without checking
        // anything.
        QVERIFY(app->screens().names().size() >= 8);
        for (const QString& name : app->screens().names()) {
            QVERIFY2(known(name), qPrintable(name));
            QCOMPARE(built(name)->objectName(), name);
        }
    }

    void menuTargets_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        // One row per menu button, named menu.button, so a failure names both the form and the
        // button.
        for (const auto& [menu, targets] :
             {std::pair{QStringLiteral("frmMain"), frmMain::menuTargets()},
              std::pair{QStringLiteral("frmManagerFunction"), frmManagerFunction::menuTargets()},
              std::pair{QStringLiteral("frmStockControl"), frmStockControl::menuTargets()}})
            for (const MenuTarget& m : targets)
                QTest::addRow("%s.%s", qPrintable(menu), qPrintable(m.button)) << menu << m.button << m.screen;
    }
    void menuTargets()
    {
        QFETCH(QString, menu);
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QWidget* w = built(menu);
        QVERIFY(w);
        // findChild searches every descendant by object name, so a button nested in a layout or
        // group still counts.
        QVERIFY2(w->findChild<QPushButton*>(button), qPrintable(button));
        QVERIFY2(known(screen), qPrintable(screen));
    }

    void permissionEntries_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        for (const Permissions::Entry& e : Permissions::table())
            QTest::addRow("%s", qPrintable(e.permission)) << e.screen << e.button;
    }
    void permissionEntries()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QVERIFY2(known(screen), qPrintable(screen));
        // A known screen that is not built is only checked for its name. A built one must hold the
        // named control.
        if (QWidget* w = built(screen))
            QVERIFY2(w->findChild<QWidget*>(button), qPrintable(screen + u'.' + button));
    }

    void keypadTargets_data()
    {
        QTest::addColumn<int>("target");
        // One row for each target from 0 up to TargetCount − 1, with the target's screen name in
        // the row title.
        for (int target = 0; target < Keypad::TargetCount; ++target)
            QTest::addRow("%d %s", target, qPrintable(ScreenNames::keypadTarget(target))) << target;
    }
    void keypadTargets()
    {
        QFETCH(int, target);
        const QString screen = ScreenNames::keypadTarget(target);
        QVERIFY2(known(screen), qPrintable(screen));
        // A built screen takes its own target's Enter, and nothing else does.
        KeypadReceiver* receiver = app->keypad().receiver(target);
        // If a built screen does not derive from KeypadReceiver, the cast gives null, so the test
        // then expects no receiver at all for that target.
        if (QWidget* w = built(screen))
            QCOMPARE(receiver, dynamic_cast<KeypadReceiver*>(w));
        else
            QCOMPARE(receiver, nullptr);
    }
};

QTEST_MAIN(TestWiring)
#include "test_wiring.moc"
