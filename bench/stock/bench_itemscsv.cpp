// The products file with 20,000 products: import into an empty shop, a dry
// run of the same file, an import that changes every price, and an export.
// Prints each one's time and the statements it sent.
#include "core/csvreader.h"
#include "stock/itemscsv.h"
#include "testdatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QByteArray productsFile(int count, double priceStep)
{
    QString text = CsvReader::line({"barcode", "description", "category", "unitprice", "costprice", "packunits",
                                    "profitmargin", "stock", "location", "taxes"});
    for (int i = 0; i < count; ++i) {
        // Prices run from 1.00 to 5.99 plus priceStep: row 1234 gives 1 + 234/100 = 3.34, or 3.44
        // with a step of 0.10, and its cost price is six times that.
        const double price = 1.0 + (i % 500) / 100.0 + priceStep;
        // The barcode is "5" then i padded to 12 digits, so every row's barcode is distinct. The
        // description holds a comma and double quotes. Rows where i%3 is not 0 name the "VAT 20%"
        // tax that main inserts; the others leave taxes empty.
        text += CsvReader::line({QStringLiteral("5%1").arg(i, 12, 10, QLatin1Char('0')),
                                 QStringLiteral("Product %1, \"size\" %2").arg(i).arg(i % 7), QStringLiteral("Grocery"),
                                 QString::number(price, 'f', 2), QString::number(price * 6, 'f', 2),
                                 QStringLiteral("12"), QStringLiteral("100.00"), QString::number(i % 90),
                                 QStringLiteral("Aisle %1").arg(i % 9), i % 3 ? QStringLiteral("VAT 20%") : QString()});
    }
    return text.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // A positive value in the environment variable sets the row count; unset, zero, negative or
    // non-numeric gives 20000, since qEnvironmentVariableIntValue returns 0 when it cannot
    // convert.
    const int count = qEnvironmentVariableIntValue("TILLORA_BENCH_PRODUCTS") > 0
                          ? qEnvironmentVariableIntValue("TILLORA_BENCH_PRODUCTS")
                          : 20000;
    TestDatabase t(QStringLiteral("bench_itemscsv"));
    if (!t.ok()) {
        out << "no database: " << t.failure() << Qt::endl;
        return 1;
    }
    t.reset();
    t.session().CurrentStaff = QStringLiteral("Bench");
    // The tax that the products' taxes column names.
    t.exec(QStringLiteral("insert into tax(description,value) values('VAT 20%',0.2)"));
    const QByteArray first = productsFile(count, 0);
    // The same barcodes with every price 0.10 higher, so importing it changes every product.
    const QByteArray second = productsFile(count, 0.10);
    out << "products file: " << count << " rows, " << first.size() / 1024 << " KiB" << Qt::endl;

    // Statements are counted as the difference around one Import, so each line shows that import's
    // statements only.
    auto timed = [&](const char* what, const QByteArray& data, bool dry) {
        const qint64 before = t.db().statementCount();
        QElapsedTimer clock;
        clock.start();
        const ItemsCsv::ImportResult r = ItemsCsv(t.till()).Import(data, dry);
        const qint64 ms = clock.elapsed();
        out << QStringLiteral("%1: %2 ms, %3 statements, %4%5")
                   .arg(QString::fromLatin1(what))
                   .arg(ms, 6)
                   .arg(t.db().statementCount() - before, 4)
                   .arg(r.summary(), r.ok ? QString() : QStringLiteral(" FAILED: ") + r.error)
            << Qt::endl;
        return r.ok;
    };
    // The order matters: the dry run and the unchanged re-import run against the products the
    // first import created, and the last import changes them.
    bool ok = timed("import into an empty shop   ", first, false);
    // The call stands before "&& ok" so each step still runs after an earlier one failed.
    ok = timed("dry run of the same file     ", first, true) && ok;
    ok = timed("same file again (unchanged)  ", first, false) && ok;
    ok = timed("every price changed          ", second, false) && ok;

    QElapsedTimer clock;
    clock.start();
    QString error;
    const std::optional<QByteArray> exported = ItemsCsv(t.till()).Export(&error);
    out << QStringLiteral("export: %1 ms, %2 KiB").arg(clock.elapsed(), 6).arg(exported ? exported->size() / 1024 : 0)
        << Qt::endl;
    // Exit 0 only when every import succeeded and the export returned data.
    return ok && exported ? 0 : 1;
}
