/*
 * Tests the note store's load and save, its refusals and failed writes, its keypad value text, and
 * the list model that shows its rows. Each test starts from a reset database, builds a NoteStore
 * on the test till, and checks the stored rows, the recorded confirm and error messages, and the
 * catalogueChanged signals. The save tests rely on Load reporting whether a row exists: the caller
 * passes that flag back to Save, which uses it to choose between inserting and updating. The last
 * tests check QueryTableModel's column formats on their own.
 */
#include "backoffice/notestore.h"
#include "core/querytablemodel.h"
#include "core/tillevents.h"
#include "testdatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

/// The currency note store (the kit's store pattern) and the kit's list
/// model over its rows.
class TestNoteStore : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("backoffice_notes")};

    // Counts every note row, so a refused save can be shown to write nothing and an update to add
    // no second row.
    int notes() { return t.value(QStringLiteral("select count(*) from note")).toInt(); }

private slots:
    void initTestCase() { REQUIRE_DB(t); }
    // Runs before every test function; the row counts asserted below rely on the empty note table
    // this leaves.
    void init() { t.reset(); }

    void saveInsertsThenUpdates()
    {
        NoteStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // A key with no row still loads, with rowExists false and an empty note, so the screen can
        // start a new entry from it.
        auto loaded = store.Load(2);
        QVERIFY(loaded);
        QVERIFY(!loaded->rowExists);
        QVERIFY(loaded->note.description.isEmpty());

        // No answer is queued, yet the save goes through after its one confirm; passing rowExists
        // false makes it an insert.
        QVERIFY(store.Save({2, QStringLiteral("£50"), QStringLiteral("50")}, loaded->rowExists));
        QCOMPARE(t.messages().confirms(), QStringList{"Are you sure to save this description ?"});
        loaded = store.Load(2);
        QVERIFY(loaded->rowExists);
        QCOMPARE(loaded->note.description, QStringLiteral("£50"));
        QCOMPARE(loaded->note.value, QStringLiteral("50"));
        // Each successful save announces one catalogue change, naming the Notes catalogue.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<TillEvents::Catalogue>(), TillEvents::Catalogue::Notes);

        // Passing true for rowExists makes this an update, so the count stays at one row.
        QVERIFY(store.Save({2, QStringLiteral("It's £20"), QStringLiteral("20")}, true));
        QCOMPARE(notes(), 1);
        QCOMPARE(store.Load(2)->note.description, QStringLiteral("It's £20")); // a quote is stored as typed
        QCOMPARE(changed.size(), 2);
    }

    // Each row gives the answer queued for the confirm, the two inputs and the errors expected;
    // every row must be refused.
    void refusedSaves_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("errors");
        // Declining the confirm refuses the save without any error message.
        QTest::newRow("not confirmed") << int(Messages::No) << "£5" << "5" << QStringList{};
        QTest::newRow("no description") << int(Messages::Yes) << "" << "5"
                                        << QStringList{"Please enter any description eg:- £50"};
        QTest::newRow("no value") << int(Messages::Yes) << "£5" << ""
                                  << QStringList{"Please enter any value related to description"};
        // With both fields empty only the description message appears, so the description is
        // checked first and checking stops there.
        QTest::newRow("neither: the description first")
            << int(Messages::Yes) << "" << "" << QStringList{"Please enter any description eg:- £50"};
    }
    void refusedSaves()
    {
        QFETCH(int, answer);
        QFETCH(QString, description);
        QFETCH(QString, value);
        QFETCH(QStringList, errors);
        NoteStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // Consumed by the confirm; the confirm count of one in every row shows it is asked before
        // the fields are checked.
        t.messages().answers.enqueue(answer);
        QVERIFY(!store.Save({1, description, value}, false));
        QCOMPARE(t.messages().confirms().size(), 1);
        QCOMPARE(t.messages().errors(), errors);
        QCOMPARE(notes(), 0);
        QCOMPARE(changed.size(), 0);
    }

    void failedWriteIsReportedAndAnnouncesNothing()
    {
        NoteStore store(t.till());
        QSignalSpy changed(&t.events(), &TillEvents::catalogueChanged);
        // The row is inserted behind the store's back, so the key already exists.
        t.exec(QStringLiteral("insert into note values(3, 10, '£10')"));
        // The screen believed there was no row: the insert fails on the key.
        QVERIFY(!store.Save({3, QStringLiteral("£20"), QStringLiteral("20")}, false));
        // The database's duplicate-key text reaches the user once and the log, no change is
        // announced, and the existing row keeps its description.
        QCOMPARE(t.messages().errors().size(), 1);
        QVERIFY(t.messages().errors().first().contains(QStringLiteral("Duplicate")));
        QVERIFY(t.logText().contains(QStringLiteral("Duplicate")));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(store.Load(3)->note.description, QStringLiteral("£10"));
    }

    void valueText_data()
    {
        // The keypad value arrives already divided by 100, so typing 5000 gives 50.0; ValueText
        // rounds it to whole pounds, and a result of zero shows as empty text, as 0.49 does.
        QTest::addColumn<double>("keypad");
        QTest::addColumn<QString>("text");
        QTest::newRow("5000 typed") << 50.0 << "50";
        QTest::newRow("2000 typed") << 20.0 << "20";
        QTest::newRow("pence round to the pound") << 20.5 << "21";
        QTest::newRow("under a pound and a half") << 1.49 << "1";
        QTest::newRow("nothing") << 0.0 << "";
        QTest::newRow("under half a pound") << 0.49 << "";
    }
    void valueText()
    {
        QFETCH(double, keypad);
        QFETCH(QString, text);
        QCOMPARE(NoteStore::ValueText(keypad), text);
    }

    void listModel()
    {
        // Inserted out of key order; the model's first row is key 1.
        t.exec(QStringLiteral("insert into note values(2, 20, '£20'), (1, 50, '£50')"));
        NoteStore store(t.till());
        QueryTableModel model({{QStringLiteral("Key"), QStringLiteral("noteid"), ColumnSpec::Format::Integer},
                               {QStringLiteral("Description"), QStringLiteral("description")},
                               {QStringLiteral("Value"), QStringLiteral("notevalue"), ColumnSpec::Format::Money}});
        // The tester re-checks the model's consistency on every change and reports any failure as
        // a QTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        model.setRows(store.List());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("£50")); // by key number
        // Money shows two decimals for display while the edit role keeps the raw number; money is
        // right-aligned and text left-aligned.
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("50.00"));
        QCOMPARE(model.index(0, 2).data(Qt::EditRole).toInt(), 50);
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // rowAt returns the underlying row, so fields can be read by name; row 1 holds key 2.
        QCOMPARE(model.rowAt(1).integer(QStringLiteral("noteid")), 2);
        model.setRows({});
        QCOMPARE(model.rowCount(), 0);
    }

    void columnFormats_data()
    {
        // Checks QueryTableModel::text, which formats one value by the format in its ColumnSpec.
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        using F = ColumnSpec::Format;
        QTest::newRow("money") << int(F::Money) << QVariant(2.5) << "2.50";
        // 0.125 rounds half up to 0.13, and -0.001 rounds to a zero shown without a minus sign.
        QTest::newRow("money half a penny up") << int(F::Money) << QVariant(0.125) << "0.13";
        QTest::newRow("money negative zero") << int(F::Money) << QVariant(-0.001) << "0.00";
        QTest::newRow("integer") << int(F::Integer) << QVariant(QStringLiteral("12")) << "12";
        // Dates show day, month and year zero-padded; date-times add a 24-hour hh:mm.
        QTest::newRow("date") << int(F::Date) << QVariant(QDate(2026, 12, 3)) << "03/12/2026";
        QTest::newRow("date and time") << int(F::DateTime) << QVariant(QDateTime(QDate(2026, 12, 3), QTime(9, 5)))
                                       << "03/12/2026 09:05";
        // A null value shows as empty text whatever the format.
        QTest::newRow("null shows nothing") << int(F::Money) << QVariant() << "";
        QTest::newRow("text") << int(F::Text) << QVariant(QStringLiteral("Milk")) << "Milk";
    }
    void columnFormats()
    {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(QueryTableModel::text({QString(), QString(), ColumnSpec::Format(format)}, value), text);
    }
};

// No widgets are used, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestNoteStore)
#include "test_notestore.moc"
