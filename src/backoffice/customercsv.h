#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class QTextStream;
struct TillContext;

/// The shop's customers as a CSV file (RFC 4180, UTF-8, CRLF), one row a
/// customer under the header
/// customerid,firstname,surname,address,telephone,email,creditlimit,credit,barcode.
///
/// An import adds new customers only, each row under the rules of the
/// customer screen's Save (a first name, a credit limit above 0, a card of
/// at least 16 characters, a card nobody else has, in the shop or earlier in
/// the file). A row naming a customer id the shop already has is refused.
/// Credit starts at 0: what a customer owes comes only from sales and
/// payments. All rows go in one transaction: one bad row and nothing is
/// imported, the row named by its line.
namespace CustomerCsv {
QStringList header();

/// Every customer (unfinished placeholders left out), ordered by id.
/// False with the reason in `error` when the database cannot be read.
bool render(TillContext& till, QByteArray* csv, QString* error);

struct ImportResult {
    bool ok = false;
    int added = 0;
    /// Why nothing was imported: "line N: ..." for a bad row.
    QString error;
};
ImportResult import(TillContext& till, const QByteArray& csv);

/// `tillora --export-customers FILE` / `--import-customers FILE`: writes or
/// reads the file and says what was done on `out` (a refusal through the
/// till's messages). The exit code: 0 done, 1 nothing done, 2 both named.
int runCommand(TillContext& till, const QString& exportFile, const QString& importFile, QTextStream& out);
} // namespace CustomerCsv

/// The command line's --export-customers FILE and --import-customers FILE.
class CustomerCsvCommands {
public:
    CustomerCsvCommands();
    void addTo(QCommandLineParser& parser) const;
    /// Whether one of these commands was given.
    bool given(const QCommandLineParser& parser) const;
    /// Runs it on the shop's database; the exit code (see runCommand).
    int run(const QCommandLineParser& parser, TillContext& till) const;

private:
    QCommandLineOption m_export;
    QCommandLineOption m_import;
};
