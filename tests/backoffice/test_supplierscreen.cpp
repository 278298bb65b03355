/*
 * Tests the supplier screen while the whole program runs. Settings are written once, and before
 * each test the database is reset and the till starts as Administrator. The first test checks that
 * every input box has a label and that the id box is disabled. The second walks one supplier
 * through New, Save, Clear, Find, a row click, Set Supplier, Delete and Close. Along the way it
 * checks the stored rows, the supplierChosen event and the item screen's supplier box.
 */
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "wholetill.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

/// The supplier screen inside the whole program: a supplier made, saved,
/// found and loaded again by its row, and handed to the item screen.
class TestSupplierScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_supplierscreen")};
    WholeTill till{t};

    // The form and its controls are looked up by object name on every call, so each test sees the
    // screen of the till it started.
    QWidget* screen() { return till.screen(QStringLiteral("frmSupplier")); }
    template <typename T = QPushButton> T* control(const char* name) { return till.control<T>("frmSupplier", name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }

private slots:
    // Settings are written once for the whole run, and a failure reports the error text that was
    // returned.
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        // Each test starts from a reset database, which is why the first New below is expected to
        // give id 1.
        t.reset();
        QVERIFY(till.start(QStringLiteral("Administrator")));
    }
    void cleanup() { till.stop(); }

    // A box passes only if at least one QLabel on the screen has it as its buddy; the inner loop
    // ORs across all labels.
    void everyBoxByItsCaption()
    {
        const char* boxes[] = {"txtSupplierid", "txtName",    "txtEmail",   "txtUrl",     "txtFax",
                               "txtTelephone",  "txtAddress", "txtPostcode", "txtCountry", "txtCustomerid"};
        for (const char* name : boxes) {
            QWidget* w = control<QWidget>(name);
            QVERIFY2(w, name);
            bool labelled = false;
            for (QLabel* l : screen()->findChildren<QLabel*>())
                labelled = labelled || l->buddy() == w;
            QVERIFY2(labelled, name);
        }
        QVERIFY(!box("txtSupplierid")->isEnabled());
        QCOMPARE(control("cmdSetStaff")->text(), QStringLiteral("SET SUPPLIER"));
        QVERIFY(control<QTableView>("flexGridSupplier"));
    }

    void madeSavedFoundAndSet()
    {
        // The spy is attached before any click, so its count covers every supplierChosen emitted
        // in this test.
        QSignalSpy chosen(&till.app().context().events, &TillEvents::supplierChosen);
        screen()->show();
        // With no supplier loaded, Set Supplier is refused with an error, emits nothing and leaves
        // the item screen's supplier box empty.
        click(control("cmdSetStaff"));
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Please select any supplier")});
        QCOMPARE(chosen.count(), 0);
        auto* itemSupplier = till.app().screens().screen(QStringLiteral("frmStock"))->findChild<QLineEdit*>(
            QStringLiteral("txtSupplier"));
        QVERIFY(itemSupplier);
        QCOMPARE(itemSupplier->text(), QString());

        click(control("cmdNew"));
        QCOMPARE(box("txtSupplierid")->text(), QStringLiteral("1"));
        box("txtName")->setText(QStringLiteral("O'Brien Farms"));
        box("txtTelephone")->setText(QStringLiteral("0123"));
        control<QPlainTextEdit>("txtAddress")->setPlainText(QStringLiteral("Mill Lane"));
        box("txtPostcode")->setText(QStringLiteral("AB1"));
        box("txtCountry")->setText(QStringLiteral("UK"));
        box("txtCustomerid")->setText(QStringLiteral("ACC-9"));
        // Messages are cleared so that only errors raised by Save are checked.
        t.messages().clear();
        click(control("cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));
        QCOMPARE(t.value(QStringLiteral("select name from supplier where supplierid=1")).toString(),
                 QStringLiteral("O'Brien Farms"));

        click(control("cmdClear"));
        QCOMPARE(box("txtSupplierid")->text(), QString());
        // The search text is a middle part of the name that starts with a quote, so the match must
        // be on a substring and must take the quote literally.
        box("txtName")->setText(QStringLiteral("'Brien"));
        click(control("cmdFind"));
        auto* grid = control<QTableView>("flexGridSupplier");
        QCOMPARE(grid->model()->rowCount(), 1);
        // The row is selected and its clicked signal emitted, as a touch would, before the loaded
        // fields are checked.
        grid->selectRow(0);
        emit grid->clicked(grid->model()->index(0, 0));
        QCOMPARE(box("txtSupplierid")->text(), QStringLiteral("1"));
        QCOMPARE(box("txtCustomerid")->text(), QStringLiteral("ACC-9"));
        QCOMPARE(control<QPlainTextEdit>("txtAddress")->toPlainText(), QStringLiteral("Mill Lane"));

        click(control("cmdSetStaff"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toLongLong(), 1);
        QCOMPARE(itemSupplier->text(), QStringLiteral("1"));

        // After Delete, the table, the id box and the grid are all empty.
        click(control("cmdDelete"));
        QCOMPARE(t.value(QStringLiteral("select count(*) from supplier")).toInt(), 0);
        QCOMPARE(box("txtSupplierid")->text(), QString());
        QCOMPARE(grid->model()->rowCount(), 0);
        click(control("cmdClose"));
        QVERIFY(!screen()->isVisible());
    }
};

QTEST_MAIN(TestSupplierScreen)
#include "test_supplierscreen.moc"
