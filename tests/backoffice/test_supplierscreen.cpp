#include "app/tillapp.h"
#include "core/appfolder.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "recordingdevices.h"
#include "testdatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

/// The supplier screen inside the whole program: a supplier made, saved,
/// found and loaded again by its row, and handed to the item screen.
class TestSupplierScreen : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_supplierscreen")};
    QTemporaryDir home;
    RecordingPoleDisplay pole;
    std::unique_ptr<TillApp> app;

    QWidget* screen() { return app->screens().screen(QStringLiteral("frmSupplier")); }
    template <typename T = QPushButton> T* control(const char* name)
    {
        return screen() ? screen()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    void click(QWidget* w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_DB(t);
        qputenv("TILLORA_HOME", home.path().toLocal8Bit());
        SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
        QString error;
        QVERIFY2(settings.Create(TestDatabase::serverSettings(), &error), qPrintable(error));
    }
    void init()
    {
        t.reset();
        TillApp::Options options;
        options.databaseName = t.databaseName();
        options.messages = &t.messages();
        options.clock = &t.clock();
        options.poleDisplay = &pole;
        app = std::make_unique<TillApp>(options);
        QVERIFY(app->LoginLoad());
        app->context().session.CurrentStaff = QStringLiteral("Administrator");
    }
    void cleanup() { app.reset(); }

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
        QSignalSpy chosen(&app->context().events, &TillEvents::supplierChosen);
        screen()->show();
        click(control("cmdSetStaff"));
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Please select any supplier")});
        QCOMPARE(chosen.count(), 0);
        auto* itemSupplier = app->screens().screen(QStringLiteral("frmStock"))->findChild<QLineEdit*>(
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
        t.messages().clear();
        click(control("cmdSave"));
        QVERIFY2(t.messages().errors().isEmpty(), qPrintable(t.messages().errors().join(QLatin1Char('/'))));
        QCOMPARE(t.value(QStringLiteral("select name from supplier where supplierid=1")).toString(),
                 QStringLiteral("O'Brien Farms"));

        click(control("cmdClear"));
        QCOMPARE(box("txtSupplierid")->text(), QString());
        box("txtName")->setText(QStringLiteral("'Brien"));
        click(control("cmdFind"));
        auto* grid = control<QTableView>("flexGridSupplier");
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->selectRow(0);
        emit grid->clicked(grid->model()->index(0, 0));
        QCOMPARE(box("txtSupplierid")->text(), QStringLiteral("1"));
        QCOMPARE(box("txtCustomerid")->text(), QStringLiteral("ACC-9"));
        QCOMPARE(control<QPlainTextEdit>("txtAddress")->toPlainText(), QStringLiteral("Mill Lane"));

        click(control("cmdSetStaff"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toLongLong(), 1);
        QCOMPARE(itemSupplier->text(), QStringLiteral("1"));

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
