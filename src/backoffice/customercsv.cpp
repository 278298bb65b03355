/*
 * Exports customers to CSV and imports new customers from CSV, for the command-line options
 * defined at the end. render queries each customer whose first name is not 'temp', in id order,
 * and writes a header row and one line per customer with the money columns formatted. import
 * checks the header, then validates and inserts each row inside one transaction that is committed
 * only after every row passes, so a bad row reports its line and leaves no rows committed.
 * runCommand picks export or import by which file name is given and returns 0, 1 or 2.
 */
#include "backoffice/customercsv.h"

#include "backoffice/customerstore.h"
#include "core/csvreader.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include "core/messages.h"

#include <QCommandLineParser>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

namespace
{
QString lineError(int line, const QString& reason)
{
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

/// An empty field as an empty text, never NULL.
QString text(const QString& field)
{
    // Turns a null QString into an empty one so the columns get '' rather than SQL NULL; an empty
    // field passes through unchanged.
    return field.isNull() ? QStringLiteral("") : field;
}
} // namespace

QStringList CustomerCsv::header()
{
    return {QStringLiteral("customerid"), QStringLiteral("firstname"),   QStringLiteral("surname"),
            QStringLiteral("address"),    QStringLiteral("telephone"),   QStringLiteral("email"),
            QStringLiteral("creditlimit"), QStringLiteral("credit"),     QStringLiteral("barcode")};
}

bool CustomerCsv::render(TillContext& till, QByteArray* csv, QString* error)
{
    try {
        const Rows customers = till.db.query(
            QStringLiteral("select customerid,firstname,surname,address,telephone,email,creditlimit,credit,barcode "
                           "from customer where firstname <> 'temp' order by customerid"));
        // The header row comes first, so import can check the same nine names.
        QString out = CsvReader::line(header());
        for (const Row& c : customers)
            out += CsvReader::line({c.text(QStringLiteral("customerid")), c.text(QStringLiteral("firstname")),
                                    c.text(QStringLiteral("surname")), c.text(QStringLiteral("address")),
                                    c.text(QStringLiteral("telephone")), c.text(QStringLiteral("email")),
                                    Fmt::Money(c.number(QStringLiteral("creditlimit"))),
                                    Fmt::Money(c.number(QStringLiteral("credit"))), c.text(QStringLiteral("barcode"))});
        *csv = out.toUtf8();
        return true;
    } catch (const DbError& e) {
        *error = e.text();
        return false;
    }
}

CustomerCsv::ImportResult CustomerCsv::import(TillContext& till, const QByteArray& csv)
{
    ImportResult result;
    CsvReader::Error parseError;
    // A parse failure stops before the header check and reports the reader's own error text.
    const std::optional<QList<CsvReader::Record>> records = CsvReader::read(csv, &parseError);
    if (!records) {
        result.error = parseError.text();
        return result;
    }
    if (records->isEmpty() || records->first().fields != header()) {
        result.error = lineError(records->isEmpty() ? 1 : records->first().line,
                                 QStringLiteral("the first line must be the header ") + header().join(QLatin1Char(',')));
        return result;
    }
    Database& db = till.db;
    const int columns = int(header().size());
    try {
        // Every insert runs in this transaction; returning before commit() never commits the rows
        // inserted so far.
        Transaction work(db);
        // Maps each barcode to the file line it appeared on, so a repeat within the file names the
        // earlier line.
        QHash<QString, int> cardsInFile;
        // mid(1) skips the header record.
        for (const CsvReader::Record& r : records->mid(1)) {
            if (r.fields.size() != columns) {
                // added is reset on every refusal because the rows counted so far are not
                // committed.
                result.added = 0;
                result.error = lineError(r.line, QStringLiteral("%1 fields where %2 are expected").arg(r.fields.size()).arg(columns));
                return result;
            }
            const QString& id = r.fields.at(0);
            CustomerFields c;
            c.firstname = r.fields.at(1);
            c.surname = r.fields.at(2);
            c.address = r.fields.at(3);
            c.telephone = r.fields.at(4);
            c.email = r.fields.at(5);
            c.creditlimit = r.fields.at(6);
            // Field 7, the credit column, is never read; the insert sets credit to 0.
            c.barcode = r.fields.at(8);
            QString refusal = CustomerStore::fieldRefusal(c);
            // The id column is only checked, never inserted: an empty id passes, while a given id
            // must be a positive number not already present, so "12a" or "0" is refused.
            if (refusal.isEmpty() && !id.isEmpty()) {
                bool isId = false;
                const qint64 customerid = id.toLongLong(&isId);
                if (!isId || customerid <= 0)
                    refusal = QStringLiteral("customer id \"%1\" is not a number").arg(id);
                else if (!db.query(QStringLiteral("select customerid from customer where customerid=?"), {customerid}).isEmpty())
                    refusal = QStringLiteral("customer %1 already exists; only new customers are imported").arg(customerid);
            }
            if (refusal.isEmpty() && !c.barcode.isEmpty()) {
                if (cardsInFile.contains(c.barcode))
                    refusal = QStringLiteral("Barcode already exist in system (as on line %1)").arg(cardsInFile.value(c.barcode));
                else if (!db.query(QStringLiteral("select customerid from customer where barcode=?"), {c.barcode}).isEmpty())
                    refusal = QStringLiteral("Barcode already exist in system");
                cardsInFile.insert(c.barcode, r.line);
            }
            if (!refusal.isEmpty()) {
                result.added = 0;
                result.error = lineError(r.line, refusal);
                return result;
            }
            db.insert(QStringLiteral("insert into customer(firstname,surname,address,telephone,email,creditlimit,credit,"
                                     "barcode,staff) values(?,?,?,?,?,?,0,?,?)"),
                      {c.firstname, text(c.surname), text(c.address), text(c.telephone), text(c.email),
                       c.creditlimit.trimmed().toDouble(), text(c.barcode), text(till.session.CurrentStaff)});
            ++result.added;
        }
        work.commit();
        result.ok = true;
    } catch (const DbError& e) {
        // A database error on any query or insert also reports nothing added.
        result.added = 0;
        result.error = e.text();
    }
    return result;
}

int CustomerCsv::runCommand(TillContext& till, const QString& exportFile, const QString& importFile, QTextStream& out)
{
    // Giving both files is a usage error with exit code 2.
    if (!exportFile.isEmpty() && !importFile.isEmpty()) {
        till.messages.ShowError(QStringLiteral("--export-customers and --import-customers go one at a time"));
        return 2;
    }
    if (!exportFile.isEmpty()) {
        QByteArray csv;
        QString error;
        if (!render(till, &csv, &error)) {
            till.messages.ShowError(error);
            return 1;
        }
        // The export goes through QSaveFile, so a failed write leaves any existing file untouched.
        QSaveFile file(exportFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
            till.messages.ShowError(QStringLiteral("%1: %2").arg(exportFile, file.errorString()));
            return 1;
        }
        out << "Customers written to " << exportFile << Qt::endl;
        return 0;
    }
    QFile file(importFile);
    if (!file.open(QIODevice::ReadOnly)) {
        till.messages.ShowError(QStringLiteral("%1: %2").arg(importFile, file.errorString()));
        return 1;
    }
    // The whole file is read into memory and imported in one call.
    const ImportResult result = import(till, file.readAll());
    if (!result.ok) {
        till.messages.ShowError(QStringLiteral("%1: %2; nothing was imported").arg(importFile, result.error));
        return 1;
    }
    out << result.added << " customers imported from " << importFile << Qt::endl;
    return 0;
}

CustomerCsvCommands::CustomerCsvCommands()
    : m_export(QStringLiteral("export-customers"),
               QStringLiteral("Write every customer to a CSV file (UTF-8, a header row)."), QStringLiteral("file")),
      m_import(QStringLiteral("import-customers"),
               QStringLiteral("Add the customers of a CSV file as new customers, credit 0; a bad row imports "
                              "nothing and is named by line."),
               QStringLiteral("file"))
{
}

void CustomerCsvCommands::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({m_export, m_import});
}

bool CustomerCsvCommands::given(const QCommandLineParser& parser) const
{
    return parser.isSet(m_export) || parser.isSet(m_import);
}

int CustomerCsvCommands::run(const QCommandLineParser& parser, TillContext& till) const
{
    QTextStream out(stdout);
    // Options that were not given have empty values, which runCommand uses to choose export or
    // import.
    return CustomerCsv::runCommand(till, parser.value(m_export), parser.value(m_import), out);
}
