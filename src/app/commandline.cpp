#include "app/commandline.h"

#include "core/appfolder.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "core/schemarunner.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillcontext.h"
#include "devices/pdfprinter.h"
#include "devices/printerfactory.h"
#include "devices/receipts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

/// Messages for the console: errors to stderr, questions answered Yes
/// (the caller asked for the command explicitly).
class ConsoleMessages : public Messages {
public:
    void ShowError(const QString& m) override { QTextStream(stderr) << "error: " << m << Qt::endl; }
    void ShowInfo(const QString& m) override { QTextStream(stdout) << m << Qt::endl; }
    int AskConfirm(const QString&) override { return Yes; }
};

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

/// Prints one invoice's receipt, to a PDF file when one is named, so a
/// receipt can be looked at without a printer.
int PrintInvoiceCommand(const SettingsFile& settings, Messages& messages, const ErrorLog& log, const QString& invoice,
                        const QString& pdfFile)
{
    bool ok = false;
    const qint64 id = invoice.toLongLong(&ok);
    if (!ok || id <= 0) {
        messages.ShowError(QStringLiteral("--print-invoice needs an invoice number"));
        return 2;
    }
    ConnectionSettings cs;
    if (!readConnection(settings, messages, log, &cs))
        return 1;
    QString error;
    Session session;
    Database db(session, &messages, &log);
    if (!db.ConnectDatabase(cs, QStringLiteral("retaildb"), &error)) {
        log.WriteErrorLog(error);
        messages.ShowError(error);
        return 1;
    }
    Clock clock;
    TillContext till{db, messages, session, clock, log};
    const std::unique_ptr<Printer> printer =
        pdfFile.isEmpty() ? PrinterFactory::CreateTillPrinter() : std::unique_ptr<Printer>(PdfPrinter::toFile(pdfFile));
    return Receipts(till, *printer).PrintInvoice(id) ? 0 : 1;
}

} // namespace

bool CommandLineNeedsFonts(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--print-invoice") == 0)
            return true;
    return false;
}

std::optional<int> RunCommandLine(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Tillora point of sale"));
    p.addHelpOption();
    QCommandLineOption initSettings(QStringLiteral("init-settings"),
                                    QStringLiteral("Write the connection settings into quendal.dll in the application folder (created when missing; an administrator password is kept)."));
    QCommandLineOption setupDb(QStringLiteral("setup-database"),
                               QStringLiteral("Create database retaildb from retaildbstructure.sql (all data is lost)."));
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
    p.addOptions({initSettings, setupDb, server, user, passwordFile, script, printInvoice, pdf});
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
    if (p.isSet(QStringLiteral("help")))
        p.showHelp();

    if (!p.isSet(initSettings) && !p.isSet(setupDb) && !p.isSet(printInvoice))
        return std::nullopt;

    QDir().mkpath(AppFolder::path());
    ConsoleMessages messages;
    ErrorLog log(AppFolder::filePath(QStringLiteral("Errorlog.log")));
    SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());

    if (p.isSet(initSettings)) {
        ConnectionSettings cs;
        cs.server = p.value(server);
        cs.user = p.value(user);
        cs.password = readSecretFile(p.value(passwordFile));
        cs.driverVersion = QStringLiteral("5.1");
        QString error;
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
    if (p.isSet(setupDb)) {
        ConnectionSettings cs;
        if (!readConnection(settings, messages, log, &cs))
            return 1;
        const QString scriptPath =
            p.isSet(script) ? p.value(script) : AppFolder::filePath(QStringLiteral("retaildbstructure.sql"));
        SchemaRunner runner(&messages, &log);
        const auto result = runner.SetupDatabase(cs, scriptPath, false);
        return result.failed ? 1 : 0;
    }
    if (p.isSet(printInvoice))
        return PrintInvoiceCommand(settings, messages, log, p.value(printInvoice), p.value(pdf));
    return 0;
}
