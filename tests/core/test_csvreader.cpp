/*
 * Checks CsvReader::read on small byte arrays: the records and starting line numbers each valid
 * input gives, and the line, column and reason each invalid one is refused with. It also checks
 * that text built with CsvReader::line reads back field for field. Records are compared through
 * shape, which folds each one into a single string, so one list comparison shows every difference
 * at once.
 */
#include "core/csvreader.h"

#include <QTest>

/// The CSV reader on small files: what each well-formed shape reads as, and
/// where each malformed one is refused.
class TestCsvReader : public QObject {
    Q_OBJECT

    // Records as "line:field|field" strings, one per record.
    static QStringList shape(const QList<CsvReader::Record>& records)
    {
        QStringList out;
        // The number is the line the record starts on, so a record with line breaks inside a
        // quoted field still reports its first line.
        for (const CsvReader::Record& r : records)
            out.append(QString::number(r.line) + QLatin1Char(':') + r.fields.join(QLatin1Char('|')));
        return out;
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("crlf") << QByteArray("a,b\r\nc,d\r\n") << QStringList{"1:a|b", "2:c|d"};
        QTest::newRow("lf, no last line end") << QByteArray("a,b\nc,d") << QStringList{"1:a|b", "2:c|d"};
        QTest::newRow("empty fields") << QByteArray(",\n,x,\n") << QStringList{"1:|", "2:|x|"};
        QTest::newRow("quoted comma and quote")
            << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\r\n") << QStringList{"1:a,b|say \"hi\""};
        QTest::newRow("line breaks in a field move the line count")
            << QByteArray("\"one\r\ntwo\nthree\",x\r\nnext\r\n")
            << QStringList{"1:one\r\ntwo\nthree|x", "4:next"};
        QTest::newRow("blank lines skipped, counted") << QByteArray("a\r\n\r\n\nb\n") << QStringList{"1:a", "4:b"};
        QTest::newRow("quoted empty is a record") << QByteArray("\"\"\r\n") << QStringList{"1:"};
        // The leading byte order mark is dropped and the rest is decoded as UTF-8.
        QTest::newRow("byte order mark and accents")
            << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9,\xC2\xA3" "1\n") << QStringList{QStringLiteral("1:café|£1")};
        // Only the file's own mark is skipped: a field that starts with
        // U+FEFF keeps it, wherever it stands.
        QTest::newRow("U+FEFF starting a field is text")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a,\xEF\xBB\xBF" "b\n\xEF\xBB\xBF\xEF\xBB\xBF\n")
            << QStringList{QStringLiteral("1:\uFEFFa|\uFEFFb"), QStringLiteral("2:\uFEFF\uFEFF")};
        QTest::newRow("spaces kept") << QByteArray(" a , b \n") << QStringList{"1: a | b "};
        // A CR not followed by LF ends no line and stays inside the field.
        QTest::newRow("lone CR is text") << QByteArray("a\rb,c\n") << QStringList{"1:a\rb|c"};
    }
    void reads()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, records);
        CsvReader::Error error;
        const auto read = CsvReader::read(data, &error);
        QVERIFY2(read.has_value(), qPrintable(error.text()));
        QCOMPARE(shape(*read), records);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        QTest::newRow("quote left open") << QByteArray("a,b\r\nc,\"d,e\r\nf\r\n") << 2 << 2 << "not closed";
        QTest::newRow("text after closing quote") << QByteArray("a,\"b\"c\n") << 1 << 2 << "after the closing quote";
        QTest::newRow("stray quote") << QByteArray("a\nb,c\"d\n") << 2 << 2 << "quote inside";
        QTest::newRow("latin-1 byte") << QByteArray("a,b\nx,caf\xE9\n") << 2 << 2 << "not UTF-8";
        QTest::newRow("cut sequence in a quoted field")
            << QByteArray("a\n\"multi\nline \xC3\",b\n") << 2 << 1 << "not UTF-8";
    }
    void refuses()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, reason);
        CsvReader::Error error;
        QVERIFY(!CsvReader::read(data, &error).has_value());
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        QVERIFY2(error.reason.contains(reason), qPrintable(error.reason));
        // text() begins with the position, line then column, ahead of the reason.
        QVERIFY(error.text().startsWith(QStringLiteral("line %1, column %2: ").arg(line).arg(column)));
    }

    void writtenRecordsReadBack()
    {
        // The last record is a single empty field; since blank lines are skipped when reading, it
        // reads back as a record only if line() writes it as something other than an empty line.
        const QList<QStringList> records{
            {QStringLiteral("plain"), QString(), QStringLiteral("a,b")},
            {QStringLiteral("\"quoted\""), QStringLiteral("two\r\nlines"), QStringLiteral("Crème brûlée")},
            {QString()},
        };
        QString text;
        for (const QStringList& r : records)
            text += CsvReader::line(r);
        // A null error pointer is accepted here; reads passes one so that a failure can print its
        // text.
        const auto read = CsvReader::read(text.toUtf8(), nullptr);
        QVERIFY(read.has_value());
        QCOMPARE(read->size(), records.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            QCOMPARE(read->at(i).fields, records[i]);
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "test_csvreader.moc"
