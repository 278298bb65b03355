/*
 * Reads a products CSV into the item table and writes the table back out in the same form. Import
 * parses every record, loads the departments, the taxes and all stored products (locked unless it
 * is a dry run), then matches each file row to a stored product by barcode. It lays the row's
 * values over the stored or default values, checks them, and classes the row as added, updated or
 * unchanged. The first bad row ends the import with a line-and-column message before anything is
 * written. Otherwise new products are bulk inserted, changed ones are rewritten, tax links are
 * replaced and the work is committed as one transaction.
 */
#include "stock/itemscsv.h"

#include "core/csvreader.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "sales/bulkinsert.h"
#include "stock/departments.h"
#include "stock/itemmaster.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The product columns in the order of ItemsCsv::Columns(), which names them. Taxes is last before
// ColumnCount, so the item table's own columns are the first 16 and ColumnCount sizes the arrays.
enum Column {
    Barcode,
    Description,
    Category,
    PluCode,
    UnitPrice,
    CostPrice,
    PackUnits,
    ProfitMargin,
    Stock,
    LeastStock,
    OrderAmount,
    Expireable,
    ExpireAlert,
    Location,
    Supplier,
    AddToPos,
    Taxes,
    ColumnCount
};

// The item table's columns in Column order (all but taxes).
constexpr int ItemColumnCount = Taxes;

// What a new product cannot do without: the fields Save refuses when empty.
constexpr std::array<Column, 6> NeededForNew{Description, Category, UnitPrice, CostPrice, PackUnits, ProfitMargin};

// Every value as its one text, so a file's row and a stored product compare
// field by field and export writes what import reads.
using Values = std::array<QString, ColumnCount>;

// itemcode is 0 for a product that is in the file but not yet stored.
struct Product {
    qint64 itemcode = 0;
    Values values;
};

// For example, 2.5 equals its own rounding and takes the money form, while 2.555 differs from its
// rounding and is written by Fmt::Number.
QString moneyText(double v)
{
    // Prices are kept to the penny; anything finer is written out in full
    // rather than rounded away.
    return Fmt::RoundMoney(v) == v ? Fmt::Money(v) : Fmt::Number(v);
}

QString wholeText(qint64 v)
{
    return QString::number(v);
}

// The values a new product starts from. readValues overwrites only the columns the file has, so
// every column the file lacks keeps these. The numbers are zero, Expireable is "No", and the text
// columns and taxes stay empty.
Values newProductValues()
{
    Values v;
    for (Column c : {UnitPrice, CostPrice, ProfitMargin})
        v[c] = moneyText(0);
    for (Column c : {PackUnits, Stock, LeastStock, OrderAmount, ExpireAlert, Supplier, AddToPos})
        v[c] = wholeText(0);
    v[Expireable] = QStringLiteral("No");
    return v;
}

// itemcode plus the 16 item columns. storedProduct reads them by name, so their order here does
// not matter.
const QString StoredColumns = QStringLiteral(
    "itemcode,barcode,description,category,plucode,unitprice,costprice,packunits,profitmargin,stock,leaststock,"
    "orderamount,expireable,expirealert,location,supplier,addtopos");

// Turns a stored row into the same texts that FileReader::value makes from a file, so equal values
// compare equal. Any Expireable other than exactly "Yes" becomes "No". Taxes is left empty for the
// caller to fill.
Product storedProduct(const Row& r)
{
    Product p;
    p.itemcode = r.integer(QStringLiteral("itemcode"));
    const QStringList& names = ItemsCsv::Columns();
    for (Column c : {Barcode, Description, Category, PluCode, Location})
        p.values[c] = r.text(names[c]);
    for (Column c : {UnitPrice, CostPrice, ProfitMargin})
        p.values[c] = moneyText(r.number(names[c]));
    for (Column c : {PackUnits, Stock, ExpireAlert, Supplier, AddToPos})
        p.values[c] = wholeText(r.integer(names[c]));
    for (Column c : {LeastStock, OrderAmount})
        p.values[c] = Fmt::Number(r.number(names[c]));
    p.values[Expireable] = r.text(names[Expireable]) == QLatin1String("Yes") ? QStringLiteral("Yes") : QStringLiteral("No");
    return p;
}

// Maps the values onto ItemFields so that ItemMaster::CheckFields can judge a file row. AddPos is
// 1 only for the exact text "1", which is what value gives for AddToPos.
ItemFields itemFields(const Values& v)
{
    ItemFields f;
    f.Barcode = v[Barcode];
    f.Description = v[Description];
    f.Category = v[Category];
    f.PluCode = v[PluCode];
    f.UnitPrice = v[UnitPrice];
    f.CostPrice = v[CostPrice];
    f.PkUnits = v[PackUnits];
    f.ProfitMargin = v[ProfitMargin];
    f.Expireable = v[Expireable];
    f.ExpireAlert = v[ExpireAlert];
    f.StockQty = v[Stock];
    f.LeastStock = v[LeastStock];
    f.OrderAmount = v[OrderAmount];
    f.Location = v[Location];
    f.Supplier = v[Supplier];
    f.AddPos = v[AddToPos] == QLatin1String("1") ? 1 : 0;
    return f;
}

// An empty text as the database takes it: '' rather than NULL.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The product's values as the item table's row, in Column order.
QVariantList itemRow(const Values& v)
{
    // 16 values, one per item column, with the numbers parsed back from their texts. Callers
    // append the staff member for an insert or put the itemcode in front for an update.
    return {v[Barcode],
            text(v[Description]),
            text(v[Category]),
            text(v[PluCode]),
            v[UnitPrice].toDouble(),
            v[CostPrice].toDouble(),
            v[PackUnits].toLongLong(),
            v[ProfitMargin].toDouble(),
            v[Stock].toLongLong(),
            v[LeastStock].toDouble(),
            v[OrderAmount].toDouble(),
            v[Expireable],
            v[ExpireAlert].toLongLong(),
            text(v[Location]),
            v[Supplier].toLongLong(),
            v[AddToPos].toLongLong()};
}

// For example "barcode,description,...,addtopos". Taxes is left out because it lives in table
// itemtax.
QString itemColumnList()
{
    return ItemsCsv::Columns().mid(0, ItemColumnCount).join(QLatin1Char(','));
}

// rowMarks(3) gives "(?,?,?)".
QString rowMarks(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// One row of table tax. FileReader keys it by lower-case description so file names match whatever
// their case.
struct Tax {
    qint64 id = 0;
    QString description;
    double value = 0;
};

/// Reading one file into products, row by row, the first fault ending it.
class FileReader {
public:
    QHash<QString, QString> departments; // lower-case name -> name
    QHash<QString, Tax> taxes;            // lower-case description -> tax

    // The message of the first fault, naming its line and, where known, its column.
    QString error;

    // The header row: which file column holds which product column.
    bool readHeader(const CsvReader::Record& header)
    {
        // Header names are trimmed and matched case-insensitively. An unknown or repeated name
        // fails, and a barcode column is required. For example, the header "Barcode, UnitPrice"
        // sets m_fileColumn[Barcode] to 0 and m_fileColumn[UnitPrice] to 1, and the width to 2.
        m_line = header.line;
        m_fileColumn.fill(-1);
        for (qsizetype i = 0; i < header.fields.size(); ++i) {
            const QString name = header.fields[i].trimmed().toLower();
            const qsizetype c = ItemsCsv::Columns().indexOf(name);
            if (c < 0)
                return fail(int(i), QStringLiteral("there is no product column named \"%1\"; the columns are %2")
                                        .arg(header.fields[i], ItemsCsv::Columns().join(QStringLiteral(", "))));
            if (m_fileColumn[c] >= 0)
                return fail(int(i), QStringLiteral("the column %1 is named twice").arg(name));
            m_fileColumn[c] = int(i);
        }
        // Every later row must have exactly this many fields.
        m_width = int(header.fields.size());
        if (m_fileColumn[Barcode] < 0) {
            error = QStringLiteral("line %1: the header has no column barcode, which finds each product").arg(m_line);
            return false;
        }
        return true;
    }

    bool has(Column c) const { return m_fileColumn[c] >= 0; }

    // The record's barcode, or nothing (with the error) for a record of the
    // wrong width.
    std::optional<QString> barcode(const CsvReader::Record& record)
    {
        // The width is checked before anything is read. A row of 3 fields under a 5-column header
        // reports index 3, which fail shows as column 4.
        m_line = record.line;
        if (record.fields.size() != m_width) {
            fail(int(qMin(record.fields.size(), qsizetype(m_width))),
                 QStringLiteral("the row has %1 fields and the header %2").arg(record.fields.size()).arg(m_width));
            return std::nullopt;
        }
        // Trimmed, so " 123" and "123" are the same product both here and in the lookup of stored
        // products.
        return record.fields[m_fileColumn[Barcode]].trimmed();
    }

    // The file's values over `into`; false (with the error) at the first
    // value that is not one.
    bool readValues(const CsvReader::Record& record, Values& into)
    {
        // Only the file's columns are overwritten, so a file with a few columns changes just those
        // columns of a known product.
        for (int c = 0; c < ColumnCount; ++c) {
            if (!has(Column(c)))
                continue;
            const std::optional<QString> v = value(Column(c), record.fields[m_fileColumn[c]]);
            if (!v)
                return false;
            into[c] = *v;
        }
        return true;
    }

    // A new product must have every NeededForNew column in the file, whatever the values are.
    // After that, the merged values go through Save's own field checks. A refusal of a file column
    // is reported at that column. A refusal of a stored column, or of a column name that Columns()
    // does not list, is reported as a stored value.
    bool check(const Values& values, bool isNew)
    {
        if (isNew) {
            for (Column c : NeededForNew)
                if (!has(c)) {
                    error = QStringLiteral("line %1: %2 is a new product, which needs the column %3; the file has "
                                           "none")
                                .arg(m_line)
                                .arg(values[Barcode], ItemsCsv::Columns()[c]);
                    return false;
                }
        }
        const std::optional<ItemMaster::FieldRefusal> refused = ItemMaster::CheckFields(itemFields(values));
        if (!refused)
            return true;
        const qsizetype c = ItemsCsv::Columns().indexOf(refused->column);
        if (c >= 0 && has(Column(c)))
            return fail(m_fileColumn[c], refused->message);
        error = QStringLiteral("line %1: the product's stored %2 (not in the file): %3")
                    .arg(m_line)
                    .arg(refused->column, refused->message);
        return false;
    }

    bool fail(int fileColumn, const QString& reason)
    {
        const QString name = fileColumn >= 0 && fileColumn < m_width ? nameOfFileColumn(fileColumn) : QString();
        error = name.isEmpty() ? QStringLiteral("line %1, column %2: %3").arg(m_line).arg(fileColumn + 1).arg(reason)
                               : QStringLiteral("line %1, column %2 (%3): %4")
                                     .arg(m_line)
                                     .arg(fileColumn + 1)
                                     .arg(name, reason);
        return false;
    }

    // Callers use this only for columns that are in the file, so m_fileColumn[c] is a real index.
    bool failAt(Column c, const QString& reason) { return fail(m_fileColumn[c], reason); }

private:
    QString nameOfFileColumn(int fileColumn) const
    {
        for (int c = 0; c < ColumnCount; ++c)
            if (m_fileColumn[c] == fileColumn)
                return ItemsCsv::Columns()[c];
        return {};
    }

    std::optional<QString> refuse(Column c, const QString& reason)
    {
        failAt(c, reason);
        return std::nullopt;
    }

    // A blank text reads as 0. The C locale makes '.' the decimal point whatever the system's
    // locale is. Infinities and NaN are refused along with text that is not a number.
    std::optional<double> number(Column c, const QString& text)
    {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(v)) {
            refuse(c, QStringLiteral("\"%1\" is not a number").arg(text));
            return std::nullopt;
        }
        return v;
    }

    // A whole number in range, as wholeText. For example "3.0" gives "3", "2.5" is refused, and a
    // blank text gives "0".
    std::optional<QString> whole(Column c, const QString& text, qint64 low, qint64 high)
    {
        const std::optional<double> v = number(c, text);
        if (!v)
            return std::nullopt;
        if (std::trunc(*v) != *v)
            return refuse(c, QStringLiteral("\"%1\" is not a whole number").arg(text));
        if (*v < double(low) || *v > double(high))
            return refuse(c, QStringLiteral("%1 is outside %2 to %3").arg(text.trimmed()).arg(low).arg(high));
        return wholeText(qint64(*v));
    }

    // The length counts UTF-16 units of the untrimmed text, and the text is kept untrimmed.
    std::optional<QString> limited(Column c, const QString& text, int width)
    {
        if (text.size() > width)
            return refuse(c, QStringLiteral("the text has %1 characters, at most %2 fit").arg(text.size()).arg(width));
        return text;
    }

    // One file value turned into its column's text, or nothing with the error set. intMax is the
    // largest qint32. Stock may go as low as its negative, and the other whole columns start at 0.
    std::optional<QString> value(Column c, const QString& text)
    {
        constexpr qint64 intMax = std::numeric_limits<qint32>::max();
        switch (c) {
        case Barcode:
            // Save's own check says how long a barcode may be.
            return text.trimmed();
        case Description:
            return limited(c, text, 255);
        case PluCode:
            return limited(c, text, 50);
        case Location:
            return limited(c, text, 100);
        // Matched case-insensitively and stored in the department's own spelling. A blank category
        // is kept empty, which leaves the judgement to CheckFields.
        case Category: {
            const QString name = departments.value(text.trimmed().toLower());
            if (text.trimmed().isEmpty())
                return QString();
            if (name.isEmpty())
                return refuse(c, QStringLiteral("there is no department named \"%1\"").arg(text));
            return name;
        }
        case UnitPrice:
        case CostPrice:
        case ProfitMargin: {
            const std::optional<double> v = number(c, text);
            if (!v)
                return std::nullopt;
            return moneyText(*v);
        }
        case LeastStock:
        case OrderAmount: {
            const std::optional<double> v = number(c, text);
            if (!v)
                return std::nullopt;
            return Fmt::Number(*v);
        }
        case PackUnits:
        case ExpireAlert:
            return whole(c, text, 0, intMax);
        case Stock:
            return whole(c, text, -intMax, intMax);
        case Supplier:
            return whole(c, text, 0, intMax);
        case AddToPos:
            return whole(c, text, 0, 1);
        // Yes and No are accepted in any case. A blank value is No.
        case Expireable: {
            const QString t = text.trimmed();
            if (t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Yes");
            if (t.isEmpty() || t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("No");
            return refuse(c, QStringLiteral("\"%1\" is neither Yes nor No").arg(text));
        }
        // The names are separated by ';' and matched case-insensitively, duplicates are dropped,
        // and the result is sorted and joined with "; ". That is the same shape Import gives
        // stored taxes, so an equal set compares equal. For example, "VAT; vat;Eco" with taxes
        // "VAT" and "Eco" gives "Eco; VAT".
        case Taxes: {
            QStringList names;
            for (const QString& part : text.split(QLatin1Char(';'))) {
                const QString wanted = part.trimmed();
                if (wanted.isEmpty())
                    continue;
                const auto tax = taxes.constFind(wanted.toLower());
                if (tax == taxes.constEnd())
                    return refuse(c, QStringLiteral("there is no tax named \"%1\"").arg(wanted));
                if (!names.contains(tax->description))
                    names.append(tax->description);
            }
            names.sort();
            return names.join(QStringLiteral("; "));
        }
        case ColumnCount:
            break;
        }
        return std::nullopt;
    }

    // The file column of each product column, or -1 when the file does not have it.
    std::array<int, ColumnCount> m_fileColumn{};
    int m_width = 0;
    int m_line = 0;
};

// For each product, deletes all its tax links and inserts one link per name in its Taxes text. A
// product whose Taxes is empty is left with no links. Each name is looked up again by lower case.
// The link copies the product's barcode and the tax's description and value.
void writeTaxes(Database& db, const QList<Product>& products, const QHash<QString, Tax>& taxes)
{
    QList<QVariantList> links;
    QVariantList ids;
    for (const Product& p : products) {
        ids.append(p.itemcode);
        for (const QString& name : p.values[Taxes].split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
            const Tax tax = taxes.value(name.toLower());
            links.append({p.itemcode, tax.id, p.values[Barcode], tax.description, tax.value});
        }
    }
    for (qsizetype start = 0; start < ids.size(); start += BulkInsert::ChunkRows) {
        const QVariantList chunk = ids.mid(start, BulkInsert::ChunkRows);
        QString marks = rowMarks(int(chunk.size()));
        // Deletes in chunks of BulkInsert::ChunkRows ids, so each IN list has at most that many
        // marks.
        db.ExecuteSql(QStringLiteral("delete from itemtax where itemid in %1").arg(marks), chunk);
    }
    BulkInsert::run(db, QStringLiteral("insert into itemtax(itemid,taxid,barcode,description,value) values"),
                    QStringLiteral("(?,?,?,?,?)"), links);
}

} // namespace

// Used both to match header names and to write the export header, so the two always agree.
const QStringList& ItemsCsv::Columns()
{
    static const QStringList names{
        QStringLiteral("barcode"),     QStringLiteral("description"),  QStringLiteral("category"),
        QStringLiteral("plucode"),     QStringLiteral("unitprice"),    QStringLiteral("costprice"),
        QStringLiteral("packunits"),   QStringLiteral("profitmargin"), QStringLiteral("stock"),
        QStringLiteral("leaststock"),  QStringLiteral("orderamount"),  QStringLiteral("expireable"),
        QStringLiteral("expirealert"), QStringLiteral("location"),     QStringLiteral("supplier"),
        QStringLiteral("addtopos"),    QStringLiteral("taxes")};
    return names;
}

// For example "2 added, 1 updated, 5 unchanged".
QString ItemsCsv::ImportResult::summary() const
{
    return QStringLiteral("%1 added, %2 updated, %3 unchanged").arg(added.size()).arg(updated.size()).arg(unchanged);
}

// A dry run reads and checks everything and returns the same lists and counts, but takes no locks
// and writes nothing.
ItemsCsv::ImportResult ItemsCsv::Import(const QByteArray& data, bool dryRun, const Progress& progress)
{
    ImportResult result;
    CsvReader::Error csvError;
    const std::optional<QList<CsvReader::Record>> records = CsvReader::read(data, &csvError);
    if (!records) {
        result.error = csvError.text();
        return result;
    }
    if (records->isEmpty()) {
        result.error = QStringLiteral("line 1: the file is empty; it needs a header row naming the columns");
        return result;
    }
    // The data rows, not counting the header. Progress is reported every 500 rows and once at the
    // end.
    const qsizetype total = records->size() - 1;
    try {
        Transaction transaction(m_till.db);
        FileReader reader;
        // These department names are the only values a file's category may take.
        for (const QString& name : Departments::read(m_till, 26))
            reader.departments.insert(name.toLower(), name);
        // Taxes with no description, or described as 'temp', are left out, so a file cannot name
        // them.
        for (const Row& r : m_till.db.query(QStringLiteral(
                 "select taxid,description,value from tax where description is not null and description<>'temp'"))) {
            const Tax tax{r.integer(QStringLiteral("taxid")), r.text(QStringLiteral("description")),
                          r.number(QStringLiteral("value"))};
            reader.taxes.insert(tax.description.toLower(), tax);
        }
        QHash<QString, Product> stored;
        // Locked as read, so another till cannot change a product between
        // its comparison and its update.
        for (const Row& r : m_till.db.query(
                 QStringLiteral("select %1 from item where barcode is not null and barcode<>'' %2")
                     .arg(StoredColumns, dryRun ? QString() : QStringLiteral("for update")))) {
            const Product p = storedProduct(r);
            stored.insert(p.values[Barcode], p);
        }
        // Stored tax links are put into the same sorted, deduplicated "; " text that value(Taxes)
        // makes for a file, so unchanged sets compare equal.
        QHash<qint64, QStringList> storedTaxes;
        for (const Row& r : m_till.db.query(QStringLiteral("select itemid,description from itemtax")))
            storedTaxes[r.integer(QStringLiteral("itemid"))].append(r.text(QStringLiteral("description")));
        for (Product& p : stored) {
            QStringList names = storedTaxes.value(p.itemcode);
            names.sort();
            names.removeDuplicates();
            p.values[Taxes] = names.join(QStringLiteral("; "));
        }

        // A bad header returns here before anything has been written.
        if (!reader.readHeader(records->first())) {
            result.error = reader.error;
            return result;
        }
        QHash<QString, int> lineOfBarcode;
        QList<Product> toAdd;
        QList<Product> toUpdate;
        for (qsizetype i = 1; i < records->size(); ++i) {
            const CsvReader::Record& record = records->at(i);
            const std::optional<QString> barcode = reader.barcode(record);
            if (!barcode) {
                result.error = reader.error;
                return result;
            }
            // A barcode repeated in the file is refused, and the message cites the line where it
            // first appeared.
            if (const auto seen = lineOfBarcode.constFind(*barcode); seen != lineOfBarcode.constEnd()) {
                reader.failAt(Barcode, QStringLiteral("the barcode %1 is already on line %2").arg(*barcode).arg(*seen));
                result.error = reader.error;
                return result;
            }
            lineOfBarcode.insert(*barcode, record.line);
            const auto known = stored.constFind(*barcode);
            const bool isNew = known == stored.constEnd();
            // A new product starts from the defaults and a known one from its stored values, so
            // columns missing from the file keep what the product had.
            Product product = isNew ? Product{0, newProductValues()} : *known;
            if (!reader.readValues(record, product.values) || !reader.check(product.values, isNew)) {
                result.error = reader.error;
                return result;
            }
            Change change{record.line, product.values[Barcode], product.values[Description], {}};
            if (isNew) {
                result.added.append(change);
                toAdd.append(product);
            } else {
                // Compared as texts. For example, a file's "2.50" and a stored 2.5 both become
                // moneyText(2.5), so no column is listed and the row counts as unchanged.
                for (int c = 0; c < ColumnCount; ++c)
                    if (product.values[c] != known->values[c])
                        change.columns.append(Columns()[c]);
                if (change.columns.isEmpty()) {
                    ++result.unchanged;
                } else {
                    result.updated.append(change);
                    toUpdate.append(product);
                }
            }
            if (progress && i % 500 == 0)
                progress(i, total);
        }
        // Results are reported, but the transaction is left uncommitted and nothing is inserted or
        // updated.
        if (dryRun) {
            result.ok = true;
            if (progress)
                progress(total, total);
            return result;
        }

        const QString columns = itemColumnList();
        QList<QVariantList> rows;
        for (const Product& p : toAdd)
            rows.append(itemRow(p.values) << m_till.session.CurrentStaff);
        BulkInsert::run(m_till.db, QStringLiteral("insert into item(%1,staff) values").arg(columns),
                        rowMarks(ItemColumnCount + 1), rows);
        rows.clear();
        for (const Product& p : toUpdate)
            rows.append(QVariantList{p.itemcode} + itemRow(p.values));
        QStringList assignments;
        for (const QString& c : Columns().mid(1, ItemColumnCount - 1))
            assignments.append(QStringLiteral("%1=values(%1)").arg(c));
        // Each row names a product that exists (locked above), so every row
        // takes the update branch: many products changed by one statement.
        BulkInsert::run(m_till.db, QStringLiteral("insert into item(itemcode,%1) values").arg(columns),
                        rowMarks(ItemColumnCount + 1), rows,
                        QStringLiteral("on duplicate key update ") + assignments.join(QLatin1Char(',')));

        // Tax links are touched only when the file has a taxes column. New products take their
        // itemcodes from a fresh read by barcode after the insert. Only new products with taxes,
        // and updated products whose tax text changed, have their links rewritten.
        QList<Product> taxed;
        if (reader.has(Taxes)) {
            QHash<QString, qint64> itemcodes;
            // The read is skipped when nothing was added, because only added products need their
            // new itemcodes.
            if (!toAdd.isEmpty())
                for (const Row& r : m_till.db.query(
                         QStringLiteral("select itemcode,barcode from item where barcode is not null and barcode<>''")))
                    itemcodes.insert(r.text(QStringLiteral("barcode")), r.integer(QStringLiteral("itemcode")));
            for (Product p : toAdd) {
                p.itemcode = itemcodes.value(p.values[Barcode]);
                if (!p.values[Taxes].isEmpty())
                    taxed.append(p);
            }
            for (const Product& p : toUpdate)
                if (p.values[Taxes] != stored.value(p.values[Barcode]).values[Taxes])
                    taxed.append(p);
            writeTaxes(m_till.db, taxed, reader.taxes);
        }
        transaction.commit();
    } catch (const DbError& e) {
        m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        result = ImportResult();
        result.error = QStringLiteral("The products could not be stored (%1)").arg(e.text());
        return result;
    }
    if (progress)
        progress(total, total);
    result.ok = true;
    // The change is announced only when something was written, so the sales screen sells at the
    // new prices.
    if (!result.added.isEmpty() || !result.updated.isEmpty())
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Products);
    return result;
}

// Every product with a barcode, in itemcode order, one line each in Columns() order. The values
// are in the texts storedProduct gives, and the taxes are sorted and deduplicated as Import builds
// them. A database error is logged, the message goes to `error` when given, and nothing is
// returned.
std::optional<QByteArray> ItemsCsv::Export(QString* error)
{
    try {
        const Rows items = m_till.db.query(
            QStringLiteral("select %1 from item where barcode is not null and barcode<>'' order by itemcode")
                .arg(StoredColumns));
        QHash<qint64, QStringList> taxes;
        for (const Row& r : m_till.db.query(QStringLiteral("select itemid,description from itemtax")))
            taxes[r.integer(QStringLiteral("itemid"))].append(r.text(QStringLiteral("description")));
        QString text = CsvReader::line(Columns());
        for (const Row& r : items) {
            Product p = storedProduct(r);
            QStringList names = taxes.value(p.itemcode);
            names.sort();
            names.removeDuplicates();
            p.values[Taxes] = names.join(QStringLiteral("; "));
            text += CsvReader::line(QStringList(p.values.begin(), p.values.end()));
        }
        return text.toUtf8();
    } catch (const DbError& e) {
        m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        if (error)
            *error = QStringLiteral("The products could not be read (%1)").arg(e.text());
        return std::nullopt;
    }
}

// The whole file is read into memory and handed to Import. An open failure comes back as the
// result's error.
ItemsCsv::ImportResult ItemsCsv::ImportFile(const QString& path, bool dryRun, const Progress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult result;
        result.error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return result;
    }
    return Import(file.readAll(), dryRun, progress);
}

// QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed export
// leaves any existing file as it was.
bool ItemsCsv::ExportFile(const QString& path, QString* error)
{
    const std::optional<QByteArray> text = Export(error);
    if (!text)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
