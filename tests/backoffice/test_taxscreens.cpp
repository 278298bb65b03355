/*
 * Tests the Tax and Manage Taxes screens while the whole program runs. Settings are written once,
 * and before each test the database is reset and the till starts as Ann. A table-driven test
 * checks each screen's boxes, their labels and the button captions. A second test makes a tax,
 * sets its value with the keypad, then saves, finds, loads, deletes and closes it. A third test
 * adds a tax to a product and removes it on Manage Taxes.
 */
#include "backoffice/screens/frmmanagetaxes.h"
#include "wholetill.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

/// The Tax and Manage Taxes screens inside the whole program: a tax made,
/// found, loaded and deleted; a product's taxes added and removed.
class TestTaxScreens : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_taxscreens")};
    WholeTill till{t};

    // Returns true as soon as any label on the form has the box as its buddy.
    bool labelled(QWidget* form, QWidget* box)
    {
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == box)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        QVERIFY(till.start(QStringLiteral("Ann")));
    }
    void cleanup() { till.stop(); }

    void controlsByTheirNames_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("buttons");
        // Each button entry is "object name|caption"; the two parts are split with section()
        // below.
        QTest::newRow("Tax") << "frmTax" << QStringList{"txtTaxid", "txtDescription", "txtValue"}
                             << QStringList{"cmdNew|New", "cmdSave|Save", "cmdFind|Find", "cmdDelete|Delete",
                                            "cmdClear|Clear", "cmdClose|Close"};
        QTest::newRow("Manage Taxes") << "frmManageTaxes" << QStringList{"cmbTaxes", "txtDescription"}
                                      << QStringList{"cmdAdd|Add", "cmdDelete|Delete", "cmdClose|Close"};
    }
    void controlsByTheirNames()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, buttons);
        QWidget* s = till.screen(form);
        QVERIFY(s);
        for (const QString& box : boxes) {
            auto* w = s->findChild<QWidget*>(box);
            QVERIFY2(w, qPrintable(box));
            QVERIFY2(labelled(s, w), qPrintable(box));
        }
        for (const QString& b : buttons) {
            auto* w = s->findChild<QPushButton*>(b.section(QLatin1Char('|'), 0, 0));
            QVERIFY2(w, qPrintable(b));
            QCOMPARE(w->text(), b.section(QLatin1Char('|'), 1));
        }
    }

    void taxMadeFoundLoadedAndDeleted()
    {
        // The Tax screen is opened through the manager menu, so Close can be checked to return
        // there.
        till.screen(QStringLiteral("frmManagerFunction"))->show();
        click(till.control("frmManagerFunction", "cmdTaxes"));
        QVERIFY(till.screen(QStringLiteral("frmTax"))->isVisible());
        auto* id = till.control<QLineEdit>("frmTax", "txtTaxid");
        auto* description = till.control<QLineEdit>("frmTax", "txtDescription");
        auto* value = till.control<QLineEdit>("frmTax", "txtValue");
        QVERIFY(id->isReadOnly());

        // The keypad fills the value only for a tax on the screen.
        click(value);
        // Clicking the value box points the keypad at the tax. Enter is ignored while no tax is
        // loaded, so the box stays empty.
        QCOMPARE(till.app().keypad().KeypadTarget, int(Keypad::Tax));
        till.app().keypad().Result.Value = 0.20;
        till.app().keypad().KeypadEnter();
        QCOMPARE(value->text(), QString());

        click(till.control("frmTax", "cmdNew"));
        QCOMPARE(id->text(), QStringLiteral("1"));
        description->setText(QStringLiteral("VAT"));
        click(value);
        till.app().keypad().Result.Value = 0.20; // 20 typed
        till.app().keypad().KeypadEnter();
        // The value is shown with two decimals, "0.20", but it is stored as 0.2 with the current
        // staff Ann.
        QCOMPARE(value->text(), QStringLiteral("0.20"));
        click(till.control("frmTax", "cmdSave"));
        QVERIFY(t.messages().errors().isEmpty());
        QCOMPARE(t.value(QStringLiteral("select concat(description,'|',value,'|',staff) from tax")).toString(),
                 QStringLiteral("VAT|0.2|Ann"));

        click(till.control("frmTax", "cmdClear"));
        QCOMPARE(id->text(), QString());
        // Lower-case "va" finds "VAT", and column 1 of the grid holds the description.
        description->setText(QStringLiteral("va"));
        click(till.control("frmTax", "cmdFind"));
        auto* grid = till.control<QTableView>("frmTax", "flexGridTax");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("VAT"));
        // The screen is cleared and searched again, so the tax is loaded from a fresh grid by the
        // touch and not left over from Save.
        click(till.control("frmTax", "cmdClear"));
        description->setText(QStringLiteral("va"));
        click(till.control("frmTax", "cmdFind"));
        touchRow(grid, 0);
        QCOMPARE(id->text(), QStringLiteral("1"));
        QCOMPARE(description->text(), QStringLiteral("VAT"));
        QCOMPARE(value->text().toDouble(), 0.2);

        // Delete asks for confirmation, removes the tax and clears both the id box and the grid.
        click(till.control("frmTax", "cmdDelete"));
        QCOMPARE(t.messages().confirms().last(), QStringLiteral("Are you sure to remove this Tax ?"));
        QCOMPARE(t.value(QStringLiteral("select count(*) from tax")).toInt(), 0);
        QCOMPARE(id->text(), QString());
        QCOMPARE(grid->model()->rowCount(), 0);

        // Closing the Tax screen hides only that screen; the manager menu stays visible.
        click(till.control("frmTax", "cmdClose"));
        QVERIFY(!till.screen(QStringLiteral("frmTax"))->isVisible());
        QVERIFY(till.screen(QStringLiteral("frmManagerFunction"))->isVisible());
    }

    void productsTaxesAddedAndRemoved()
    {
        t.exec(QStringLiteral("insert into item(itemcode,barcode,description,unitprice) values(4,'ABC123','Tea',2)"));
        t.exec(QStringLiteral("insert into tax(taxid,description,value) values(1,'VAT',0.2),(2,'Low',0.05)"));
        // A 'temp' placeholder belonging to Bob is added next to the two real taxes; the grid must
        // list only the real ones.
        t.exec(QStringLiteral("insert into tax(description,staff) values('temp','Bob')"));
        auto* manage = till.app().screens().screenAs<frmManageTaxes>(QStringLiteral("frmManageTaxes"));
        QVERIFY(manage);
        // The item's description and barcode/id are set before show, and the combo starts empty
        // because item 4 has no taxes yet.
        manage->SetItemDescription(QStringLiteral("Tea"));
        manage->SetItemTax(QStringLiteral("ABC123"), 4);
        manage->show();
        QCOMPARE(till.control<QLineEdit>("frmManageTaxes", "txtDescription")->text(), QStringLiteral("Tea"));
        auto* grid = till.control<QTableView>("frmManageTaxes", "flexGridManageTax");
        QCOMPARE(grid->model()->rowCount(), 2); // no placeholder
        auto* taxes = till.control<QComboBox>("frmManageTaxes", "cmbTaxes");
        QCOMPARE(taxes->count(), 0);

        // Add with no grid row selected is refused with an error.
        click(till.control("frmManageTaxes", "cmdAdd"));
        QCOMPARE(t.messages().errors(), QStringList{"Please select the tax from table"});
        // Touching row 1 selects "Low". Add then links taxid 2 to item 4 under its barcode and
        // shows the tax in the combo.
        touchRow(grid, 1);
        click(till.control("frmManageTaxes", "cmdAdd"));
        QCOMPARE(taxes->count(), 1);
        QCOMPARE(taxes->currentText(), QStringLiteral("Low"));
        QCOMPARE(t.value(QStringLiteral("select concat(itemid,'|',taxid,'|',barcode) from itemtax")).toString(),
                 QStringLiteral("4|2|ABC123"));

        // Delete removes the tax shown in the combo, along with its itemtax row.
        click(till.control("frmManageTaxes", "cmdDelete"));
        QCOMPARE(taxes->count(), 0);
        QCOMPARE(t.value(QStringLiteral("select count(*) from itemtax")).toInt(), 0);
        click(till.control("frmManageTaxes", "cmdClose"));
        QVERIFY(!manage->isVisible());
    }
};

QTEST_MAIN(TestTaxScreens)
#include "test_taxscreens.moc"
