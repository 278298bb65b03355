/*
 * Parses the process arguments and, when they name a command, runs it and returns its exit code
 * instead of starting the till's screen. RunCommandLine declares every option, lets TillCommands
 * and CustomerCsvCommands add and run their own, then reads the settings file in the application
 * folder for the database connection. Commands that work on the shop's data go through WithTill,
 * which connects and hands a TillContext to the command. Setup and upgrade first connect to the
 * server without a database, to learn whether the named one exists. ConsoleMessages carries
 * errors, information and yes/no questions, and AnsweredYes stands in for it when --take-z answers
 * in advance.
 */
#include "app/commandline.h"

#include "app/tillcommands.h"
#include "backoffice/customercsv.h"

#include "card/cardreportcommand.h"
#include "core/appfolder.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/mainmenulogic.h"
#include "core/messages.h"
#include "core/schemarunner.h"
#include "core/schemaupgrade.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "devices/pdfprinter.h"
#include "devices/printerfactory.h"
#include "devices/receipts.h"
#include "demo/democommand.h"
#include "reports/screens/reportcommand.h"
#include "stock/barcodesheetcommand.h"
#include "stock/itemscsvcommand.h"
#include "stock/stockreportcommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

#include <unistd.h>

void ConsoleMessages::ShowError(const QString& m)
{
    QTextStream(stderr) << "error: " << m << Qt::endl;
}

void ConsoleMessages::ShowInfo(const QString& m)
{
    QTextStream(stdout) << m << Qt::endl;
}

// When stdin or stdout is not a terminal this returns No without reading, so a script never blocks
// on readLine. Otherwise one line is read, trimmed and compared without case: "YES " gives Yes,
// while "y" or an empty line gives No.
int ConsoleMessages::AskConfirm(const QString& m)
{
    if (!hasTerminal())
        return No;
    QTextStream out(stdout);
    out << m << " [type yes to go on] " << Qt::flush;
    QTextStream in(stdin);
    return in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? Yes : No;
}

bool ConsoleMessages::hasTerminal() const
{
    // A pipe or file on either stream makes this false, e.g. output redirected to a log file.
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

namespace {

// A missing or unreadable file gives an empty string, which --init-settings then rejects as a
// missing password. Surrounding whitespace, including the newline a file usually ends with, is not
// part of the password.
QString readSecretFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

/// The connection settings from quendal.dll; a failure is logged and shown.
bool readConnection(const SettingsFile& settings, Messages& messages, const ErrorLog& log, ConnectionSettings* cs)
{
    QString error;
    if (settings.ReadConnectionSettings(cs, &error))
        return true;
    log.WriteErrorLog(error);
    messages.ShowError(error);
    return false;
}

/// Opens the shop's database and runs `work` on a till context over it.
int WithTill(const SettingsFile& settings, Messages& messages, const ErrorLog& log, const QString& databaseName,
             const std::function<int(TillContext&)>& work)
{
    // Exit 1 when the settings cannot be read or the connection fails; otherwise work's own result
    // is returned.
    ConnectionSettings cs;
    if (!readConnection(settings, messages, log, &cs))
        return 1;
    QString error;
    Session session;
    Database db(session, &messages, &log);
    if (!db.ConnectDatabase(cs, databaseName, &error)) {
        log.WriteErrorLog(error);
        messages.ShowError(error);
        return 1;
    }
    // Session, Database, Clock and TillEvents live in this frame, so the TillContext built from
    // them is valid only while work runs.
    Clock clock;
    TillEvents events;
    TillContext till{db, messages, session, clock, log, events};
    return work(till);
}

/// Prints one invoice's receipt, to a PDF file when one is named, so a
/// receipt can be looked at without a printer.
int PrintInvoiceCommand(const SettingsFile& settings, Messages& messages, const ErrorLog& log, const QString& invoice,
                        const QString& pdfFile)
{
    bool ok = false;
    // The invoice must parse as a positive integer: "0", "-3" or "12a" give exit 2, a usage error,
    // before any connection is made.
    const qint64 id = invoice.toLongLong(&ok);
    if (!ok || id <= 0) {
        messages.ShowError(QStringLiteral("--print-invoice needs an invoice number"));
        return 2;
    }
    // This always connects to retaildb, whatever --database names.
    return WithTill(settings, messages, log, QStringLiteral("retaildb"), [&](TillContext& till) {
        // Without --pdf the receipt goes to the printer PrinterFactory chooses; with it,
        // PdfPrinter's raw pointer is taken into the same unique_ptr so either one is released at
        // the end of the lambda.
        const std::unique_ptr<Printer> printer =
            pdfFile.isEmpty() ? PrinterFactory::CreateTillPrinter() : std::unique_ptr<Printer>(PdfPrinter::toFile(pdfFile));
        return Receipts(till, *printer).PrintInvoice(id) ? 0 : 1;
    });
}

/// Answers Yes to every question, showing it first: the caller said so on
/// the command line.
class AnsweredYes : public Messages {
public:
    // Only a reference is held, so the wrapped Messages must outlive this object.
    explicit AnsweredYes(Messages& to) : m_to(to) {}
    void ShowError(const QString& m) override { m_to.ShowError(m); }
    void ShowInfo(const QString& m) override { m_to.ShowInfo(m); }
    int AskConfirm(const QString& m) override
    {
        // The question and its automatic answer go out as information, so the output still shows
        // what was asked and that it was taken as Yes.
        m_to.ShowInfo(m + QStringLiteral(" Yes (--take-z)"));
        return Yes;
    }

private:
    Messages& m_to;
};

/// Runs one report without the screen (see ReportCommand). A Z report asks
/// first; from a script, which cannot answer, it is taken only with --take-z.
int ReportCommandLine(const SettingsFile& settings, ConsoleMessages& console, const ErrorLog& log,
                      const QString& databaseName, const QString& kind, const QString& date, const QString& csvFile,
                      const QString& pdfFile, bool takeZ, const QString& days, const QString& supplier)
{
    const bool z = kind == QLatin1String("z");
    // --take-z with any other kind is a usage error, exit 2, checked before connecting.
    if (takeZ && !z) {
        console.ShowError(QStringLiteral("--take-z goes with --report z only"));
        return 2;
    }
    // A Z without --take-z and without a terminal stops here with exit 1, so nothing is taken and
    // no connection is made.
    if (z && !takeZ && !console.hasTerminal()) {
        console.ShowError(QStringLiteral("A Z report asks before it is taken and there is no one to answer; no Z report "
                                         "was taken. To take it from a script add --take-z."));
        return 1;
    }
    // With a terminal and no --take-z the console itself asks the question.
    AnsweredYes answered(console);
    Messages& messages = takeZ ? static_cast<Messages&>(answered) : console;
    return WithTill(settings, messages, log, databaseName, [&](TillContext& till) {
        QTextStream out(stdout);
        // Given --days or --supplier, any kind goes to StockReportCommand: "--report daily --days
        // 5" runs there, not in ReportCommand.
        if (StockReportCommand::handles(kind) || !days.isEmpty() || !supplier.isEmpty())
            return StockReportCommand::run(till, kind, days, supplier, csvFile, pdfFile, out);
        return ReportCommand::run(till, kind, date, csvFile, pdfFile, out);
    });
}

/// Asks the card terminal for its X or Z report (see CardReportCommand), at
/// the address the till's settings give it.
int CardReportCommandLine(const SettingsFile& settings, Messages& messages, const ErrorLog& log,
                          const QString& databaseName, const QString& kind, const QString& pdfFile)
{
    return WithTill(settings, messages, log, databaseName, [&](TillContext& till) {
        // The till's settings are loaded before the card command runs, since the terminal's
        // address comes from them.
        MainMenuLogic(till).InitializeSettings();
        QTextStream out(stdout);
        return CardReportCommand::run(till, kind, pdfFile, out);
    });
}

/// Whether the server already holds the named database (-1: not reachable).
int DatabaseExists(const ConnectionSettings& cs, const QString& name, Messages& messages, const ErrorLog& log)
{
    // No database name is given, so this connects even when the shop's database does not exist
    // yet; the Database gets no messages or log, and errors are reported here instead.
    Session session;
    Database server(session, nullptr, nullptr);
    QString error;
    if (!server.ConnectDatabase(cs, QString(), &error)) {
        log.WriteErrorLog(error);
        messages.ShowError(QStringLiteral("The database server could not be reached: ") + error);
        return -1;
    }
    try {
        // The count of matching schema rows maps to 1 when any exists and 0 otherwise; a DbError
        // from the query gives -1 like an unreachable server.
        return server.scalar(QStringLiteral("select count(*) from information_schema.schemata where schema_name=?"),
                             {name})
                           .toInt() > 0
                   ? 1
                   : 0;
    } catch (const DbError& e) {
        log.WriteErrorLog(e.text());
        messages.ShowError(e.text());
        return -1;
    }
}

/// Recreates the shop's database from the creation script. A database that
/// exists is replaced only when the person at the terminal says so, or when
/// the caller said so with --replace-existing-database.
int SetupDatabaseCommand(const ConnectionSettings& cs, const QString& name, const QString& scriptPath,
                         bool replaceExisting, ConsoleMessages& messages, const ErrorLog& log)
{
    const int exists = DatabaseExists(cs, name, messages, log);
    // -1 stops here, before the script is read or anything is changed.
    if (exists < 0)
        return 1;
    // An existing database without --replace-existing-database is refused outright without a
    // terminal, and with one it is replaced only when AskConfirm returns Yes; both refusals exit
    // 1.
    if (exists == 1 && !replaceExisting) {
        if (!messages.hasTerminal()) {
            messages.ShowError(QStringLiteral("Database %1 already exists and holds the shop's data; it was not replaced. "
                                              "To replace it (all its data is lost) add --replace-existing-database.")
                                   .arg(name));
            return 1;
        }
        if (messages.AskConfirm(QStringLiteral("Database %1 already exists. Replacing it deletes every sale, product "
                                               "and customer in it. Replace it?")
                                    .arg(name)) != Messages::Yes) {
            messages.ShowInfo(QStringLiteral("Database %1 was left as it was.").arg(name));
            return 1;
        }
    }
    SchemaRunner runner(&messages, &log);
    // Exit 1 when the runner reports failure, 0 otherwise.
    return runner.SetupDatabase(cs, scriptPath, false).failed ? 1 : 0;
}

/// Creates the shop's database when the server has none, otherwise brings
/// its schema up to date in place. Never deletes anything.
int UpgradeDatabaseCommand(const ConnectionSettings& cs, const QString& name, const QString& scriptPath,
                           Messages& messages, const ErrorLog& log)
{
    const int exists = DatabaseExists(cs, name, messages, log);
    if (exists < 0)
        return 1;
    // A missing database is first created from the script and then goes through the same upgrade
    // as an existing one.
    if (exists == 0) {
        SchemaRunner runner(&messages, &log);
        if (runner.SetupDatabase(cs, scriptPath, false).failed)
            return 1;
    }
    Session session;
    // This connection names the database, unlike the one DatabaseExists used.
    Database db(session, nullptr, nullptr);
    QString error;
    if (!db.ConnectDatabase(cs, name, &error)) {
        log.WriteErrorLog(error);
        messages.ShowError(error);
        return 1;
    }
    try {
        const SchemaUpgrade::Result r = SchemaUpgrade::upgrade(db);
        for (const QString& step : r.applied)
            messages.ShowInfo(QStringLiteral("Database %1 upgraded to %2").arg(name, step));
        // The "up to date" line appears only for a database that existed and needed no step; a
        // freshly created one that needed none prints nothing.
        if (exists == 1 && r.applied.isEmpty())
            messages.ShowInfo(QStringLiteral("Database %1 is up to date (version %2)").arg(name).arg(r.to));
        return 0;
    } catch (const DbError& e) {
        const QString text = QStringLiteral("Database %1 could not be upgraded: %2").arg(name, e.text());
        log.WriteErrorLog(text);
        messages.ShowError(text);
        return 1;
    }
}

} // namespace

// Works on the raw argv, before any application object exists, because main must choose the
// application type from this answer before Qt can parse the arguments.
bool CommandLineNeedsFonts(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--print-invoice") == 0 || qstrcmp(argv[i], "--report") == 0
            || qstrcmp(argv[i], "--card-report") == 0 || qstrcmp(argv[i], "--barcode-sheet") == 0)
            return true;
    return false;
}

std::optional<int> RunCommandLine(const QStringList& args)
{
    // A new console is used when the caller passes none.
    ConsoleMessages console;
    return RunCommandLine(args, console);
}

std::optional<int> RunCommandLine(const QStringList& args, ConsoleMessages& messages)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Tillora point of sale"));
    p.addHelpOption();
    QCommandLineOption initSettings(QStringLiteral("init-settings"),
                                    QStringLiteral("Write the connection settings into quendal.dll in the application folder (created when missing; an administrator password is kept)."));
    QCommandLineOption setupDb(QStringLiteral("setup-database"),
                               QStringLiteral("Create database retaildb from retaildbstructure.sql. An existing "
                                              "database is replaced (all its data is lost) only after a yes on the "
                                              "terminal, or with --replace-existing-database."));
    QCommandLineOption replaceExisting(QStringLiteral("replace-existing-database"),
                                       QStringLiteral("With --setup-database: replace an existing database without asking."));
    QCommandLineOption upgradeDb(QStringLiteral("upgrade-database"),
                                 QStringLiteral("Create database retaildb when the server has none, otherwise bring it "
                                                "to this program's schema version, keeping every row."));
    QCommandLineOption database(QStringLiteral("database"),
                                QStringLiteral("Database the two commands above work on (default retaildb; the script "
                                               "must create that name)."),
                                QStringLiteral("name"), QStringLiteral("retaildb"));
    QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Database server (host or host:port)."),
                              QStringLiteral("server"));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("user"));
    QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                    QStringLiteral("File holding the database password."), QStringLiteral("file"));
    QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Database script (default: in the application folder)."),
                              QStringLiteral("file"));
    QCommandLineOption printInvoice(QStringLiteral("print-invoice"),
                                    QStringLiteral("Print the receipt of invoice N (to a PDF file with --pdf)."),
                                    QStringLiteral("N"));
    QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("PDF file for --print-invoice."), QStringLiteral("file"));
    QCommandLineOption report(QStringLiteral("report"),
                              QStringLiteral("Run a report: daily, weekly, monthly, annual, x, z (records its marker), "
                                             "profit-daily, profit-weekly, profit-monthly, profit-annual, profit-x, "
                                             "stock, expiry or reorder; to the terminal, or to --csv and --pdf files."),
                              QStringLiteral("kind"));
    QCommandLineOption reportDate(QStringLiteral("date"), QStringLiteral("The report's day, year-month-day (default today)."),
                                  QStringLiteral("y-m-d"));
    QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("CSV file for --report."), QStringLiteral("file"));
    QCommandLineOption cardReport(QStringLiteral("card-report"),
                                  QStringLiteral("Ask the card terminal for its x or z report (z closes its batch); "
                                                 "the rows to the terminal, the report to the printer or --pdf."),
                                  QStringLiteral("x|z"));
    QCommandLineOption takeZ(QStringLiteral("take-z"),
                             QStringLiteral("With --report z: take the Z without asking (for scripts); unfinished "
                                            "invoices are still named."));
    QCommandLineOption expiryDays(QStringLiteral("days"),
                                  QStringLiteral("With --report expiry: batches due within N days (default: each "
                                                 "product's own days of alert)."),
                                  QStringLiteral("N"));
    QCommandLineOption orderSupplier(QStringLiteral("supplier"),
                                     QStringLiteral("With --report reorder: only the products of supplier ID."),
                                     QStringLiteral("ID"));
    p.addOptions({initSettings, setupDb, replaceExisting, upgradeDb, database, server, user, passwordFile, script, printInvoice, pdf,
                  report, reportDate, csv, cardReport, takeZ});
    p.addOptions({expiryDays, orderSupplier});
    // Several tills on one server: TLS, join codes, joining (tillcommands.cpp).
    const TillCommands tills;
    tills.addTo(p);
    // Products in and out as CSV.
    QCommandLineOption exportItems(QStringLiteral("export-items"),
                                   QStringLiteral("Write every product to a CSV file (UTF-8, a header row)."),
                                   QStringLiteral("file"));
    QCommandLineOption importItems(QStringLiteral("import-items"),
                                   QStringLiteral("Add and update products from a CSV file, matched by barcode; a bad "
                                                  "row imports nothing and is named by line and column."),
                                   QStringLiteral("file"));
    QCommandLineOption dryRun(QStringLiteral("dry-run"),
                              QStringLiteral("With --import-items: say what would change and write nothing."));
    // A shop to try the till with, and its barcodes to scan.
    QCommandLineOption loadDemo(QStringLiteral("load-demo"),
                                QStringLiteral("Load the demo shop into an empty database (refused when it holds "
                                               "products or sales); prints the staff's passwords once."));
    QCommandLineOption barcodeSheet(QStringLiteral("barcode-sheet"),
                                    QStringLiteral("Print every product's barcode, description and price to an A4 PDF."),
                                    QStringLiteral("file.pdf"));
    p.addOptions({exportItems, importItems, dryRun, loadDemo, barcodeSheet});
    // Customers to and from a CSV file (customercsv.cpp).
    const CustomerCsvCommands customers;
    customers.addTo(p);
    // Qt's own single-dash arguments (-platform, -style, ...) belong to the
    // till's QApplication; only a mistyped "--" option of ours is an error.
    if (!p.parse(args)) {
        for (const QString& arg : args.mid(1)) {
            if (arg == QLatin1String("--"))
                break;
            if (arg.startsWith(QLatin1String("--"))) {
                QTextStream(stderr) << "error: " << p.errorText() << Qt::endl;
                return 2;
            }
        }
    }
    // QCommandLineParser::showHelp prints the help and ends the process, so nothing below runs
    // with --help.
    if (p.isSet(QStringLiteral("help")))
        p.showHelp();
    // The multi-till commands are tried first; when they return a code, no option below is looked
    // at.
    if (const std::optional<int> done = tills.run(p, messages))
        return done;
    const bool itemsCommand =
        p.isSet(exportItems) || p.isSet(importItems) || p.isSet(loadDemo) || p.isSet(barcodeSheet);

    // No command was named: nullopt tells main to start the till's screen.
    if (!p.isSet(initSettings) && !p.isSet(setupDb) && !p.isSet(upgradeDb) && !p.isSet(printInvoice) && !p.isSet(report)
        && !p.isSet(cardReport) && !itemsCommand && !customers.given(p))
        return std::nullopt;

    // The folder is created first because the error log and the settings file are both paths
    // inside it.
    QDir().mkpath(AppFolder::path());
    ErrorLog log(AppFolder::filePath(QStringLiteral("Errorlog.log")));
    SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());

    // On success this does not return, so --init-settings given together with another command
    // writes the settings before that command reads them.
    if (p.isSet(initSettings)) {
        ConnectionSettings cs;
        cs.server = p.value(server);
        cs.user = p.value(user);
        cs.password = readSecretFile(p.value(passwordFile));
        cs.driverVersion = QStringLiteral("5.1");
        QString error;
        // All three are required; an unreadable password file counts as a missing password.
        if (cs.server.isEmpty() || cs.user.isEmpty() || cs.password.isEmpty()) {
            messages.ShowError(QStringLiteral("--init-settings needs --server, --user and --password-file"));
            return 2;
        }
        // An existing file keeps its administrator password; only the
        // connection fields are written again.
        const bool ok = QFileInfo::exists(settings.path()) ? settings.SaveConnectionSettings(cs, &error)
                                                          : settings.Create(cs, &error);
        if (!ok) {
            messages.ShowError(error);
            return 1;
        }
    }
    // Both commands return from here; when both are given, setup runs and upgrade does not.
    if (p.isSet(setupDb) || p.isSet(upgradeDb)) {
        ConnectionSettings cs;
        if (!readConnection(settings, messages, log, &cs))
            return 1;
        const QString scriptPath =
            p.isSet(script) ? p.value(script) : AppFolder::filePath(QStringLiteral("retaildbstructure.sql"));
        if (p.isSet(setupDb))
            return SetupDatabaseCommand(cs, p.value(database), scriptPath, p.isSet(replaceExisting), messages, log);
        return UpgradeDatabaseCommand(cs, p.value(database), scriptPath, messages, log);
    }
    // Only the first command set in this order runs: report, card report, product commands,
    // customers, then print invoice.
    if (p.isSet(report))
        return ReportCommandLine(settings, messages, log, p.value(database), p.value(report), p.value(reportDate),
                                 p.value(csv), p.value(pdf), p.isSet(takeZ), p.value(expiryDays), p.value(orderSupplier));
    if (p.isSet(cardReport))
        return CardReportCommandLine(settings, messages, log, p.value(database), p.value(cardReport), p.value(pdf));
    if (itemsCommand)
        return WithTill(settings, messages, log, p.value(database), [&](TillContext& till) {
            QTextStream out(stdout);
            till.session.CurrentStaff = QStringLiteral("Administrator");
            if (p.isSet(loadDemo))
                return DemoCommand::run(till, out);
            if (p.isSet(barcodeSheet))
                return BarcodeSheetCommand::run(till, p.value(barcodeSheet), out);
            return p.isSet(exportItems) ? ItemsCsvCommand::exportItems(till, p.value(exportItems), out)
                                        : ItemsCsvCommand::importItems(till, p.value(importItems), p.isSet(dryRun), out);
        });
    if (customers.given(p))
        return WithTill(settings, messages, log, p.value(database),
                        [&](TillContext& till) { return customers.run(p, till); });
    if (p.isSet(printInvoice))
        return PrintInvoiceCommand(settings, messages, log, p.value(printInvoice), p.value(pdf));
    // Reached when only --init-settings was given and it succeeded.
    return 0;
}
