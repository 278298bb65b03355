/*
 * Implements the command-line actions that put several tills on one shop server, and run() picks
 * one of them. --add-till connects with this till's own settings over TLS, has the server make a
 * one-time join account holding a random secret, and prints NAME:secret:fingerprint. --join reads
 * such a code, checks the given certificate against the code's fingerprint prefix, logs in as the
 * join account so the server makes this till's lasting account, tests that account, then writes
 * the certificate, settings file and till.ini, undoing the files on failure. --server-cert alone
 * only stores the certificate. Each failure is logged and shown, returning 1, or 2 for bad
 * arguments or an unreadable code.
 */
#include "app/tillcommands.h"

#include "app/commandline.h"
#include "core/appfolder.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/session.h"
#include "core/settingsfile.h"
#include "core/tillidentity.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>

#include <unistd.h>

namespace {

// File name in the application folder under which the server certificate is kept and which
// till.ini names as sslca.
const QString CertName = QStringLiteral("server-ca.pem");
// Letters and digits that cannot be mistaken for each other when typed.
const QString CodeAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
// Sixteen characters from a 32-letter alphabet carry 5 bits each, so 16 × 5 gives the 80 bits.
constexpr int SecretLength = 16;      // 80 bits
// Only this many leading hex digits, 64 of the hash's 256 bits, travel in the join code and are
// compared.
constexpr int FingerprintLength = 16; // hex digits of the certificate's SHA-256

bool validName(const QString& name)
{
    // Anchored, so a 25-character name or one holding a blank or colon fails; the colon matters
    // because it separates the parts of a join code.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,24}$"));
    return re.match(name).hasMatch();
}

QString randomText(const QString& alphabet, int length)
{
    QString out;
    for (int i = 0; i < length; ++i)
        out += alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size()))));
    return out;
}

/// SHA-256 of the first certificate in a PEM file, over its DER bytes (what
/// `openssl x509 -fingerprint -sha256` shows), in upper-case hex; empty when
/// the file holds no certificate.
QString certificateFingerprint(const QString& pemFile)
{
    QFile f(pemFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    const qsizetype from = pem.indexOf(begin);
    // The end marker is searched for after the begin marker, so an end line before it is ignored;
    // a missing marker is caught just below.
    const qsizetype to = pem.indexOf("-----END CERTIFICATE-----", from);
    if (from < 0 || to < 0)
        return {};
    // simplified() turns the line breaks inside the base64 body into single spaces before
    // decoding; an empty result counts as no certificate.
    const QByteArray der = QByteArray::fromBase64(pem.mid(from + begin.size(), to - from - begin.size()).simplified());
    if (der.isEmpty())
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex().toUpper());
}

struct JoinCode {
    QString name;
    QString secret;
    QString fingerprint;
};

/// NAME:XXXX-XXXX-XXXX-XXXX:FINGERPRINT, as --add-till prints it; blanks and
/// dashes in the secret and the case of the letters do not matter.
std::optional<JoinCode> parseCode(const QString& text)
{
    // Exactly three colon-separated parts are needed, which validName supports by refusing a colon
    // in the name.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    // Only the name and fingerprint are trimmed, since the secret's blanks are removed below;
    // upper-casing lets lower-case typing match the alphabet and the hex check.
    JoinCode c{parts.at(0).trimmed(), parts.at(1).toUpper(), parts.at(2).trimmed().toUpper()};
    c.secret.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]+$"));
    // For example " shop2 : abcd-efgh-jkmn-pqrs : 0123456789abcdef " gives name shop2, secret
    // ABCDEFGHJKMNPQRS and fingerprint 0123456789ABCDEF, all of which pass these checks.
    if (!validName(c.name) || c.secret.size() != SecretLength || c.fingerprint.size() != FingerprintLength
        || !hex.match(c.fingerprint).hasMatch())
        return std::nullopt;
    // Each secret character must come from the code alphabet, so a typed I, O, 0 or 1 makes the
    // code invalid.
    for (QChar ch : c.secret)
        if (!CodeAlphabet.contains(ch))
            return std::nullopt;
    return c;
}

QString groupedSecret(const QString& secret)
{
    QStringList groups;
    // Four-character groups: a 16-character secret becomes XXXX-XXXX-XXXX-XXXX, and a length that
    // is not a multiple of four leaves a shorter last group.
    for (int i = 0; i < secret.size(); i += 4)
        groups << secret.mid(i, 4);
    return groups.join(QLatin1Char('-'));
}

QString tillIni()
{
    return AppFolder::filePath(QStringLiteral("till.ini"));
}

/// Writes `from` into the application folder as the certificate the till
/// checks its server by, and names it in till.ini. False with a reason.
bool keepCertificate(const QString& from, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The server certificate %1 could not be read: %2").arg(from, in.errorString());
        return false;
    }
    const QByteArray pem = in.readAll();
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier
    // certificate in place.
    QSaveFile out(AppFolder::filePath(CertName));
    if (!out.open(QIODevice::WriteOnly) || out.write(pem) != pem.size() || !out.commit()) {
        *error = QStringLiteral("%1 could not be written: %2").arg(out.fileName(), out.errorString());
        return false;
    }
    // The value stored is the bare file name, not the full path.
    QSettings ini(tillIni(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("sslca"), CertName);
    ini.sync();
    // status() is read after sync() so that a failed write to till.ini is reported rather than
    // lost.
    if (ini.status() != QSettings::NoError) {
        *error = QStringLiteral("%1 could not be written").arg(tillIni());
        return false;
    }
    return true;
}

// Logs and shows the same text, then returns the code so callers can write return fail(...).
int fail(ConsoleMessages& messages, const ErrorLog& log, const QString& text, int code = 1)
{
    log.WriteErrorLog(text);
    messages.ShowError(text);
    return code;
}

/// Asks the shop's server for a join code for till `name`.
int addTill(const QString& name, int minutes, ConsoleMessages& messages, const ErrorLog& log)
{
    if (!validName(name))
        return fail(messages, log, QStringLiteral("A till name is 1 to 24 letters, digits, - or _ (no blanks)"), 2);
    // The upper bound of 1440 minutes is one day.
    if (minutes < 1 || minutes > 1440)
        return fail(messages, log, QStringLiteral("--join-minutes takes 1 to 1440"), 2);
    SettingsFile settings(AppFolder::filePath(QStringLiteral("quendal.dll")), AppFolder::scrambleKey());
    ConnectionSettings cs;
    QString error;
    if (!settings.ReadConnectionSettings(&cs, &error))
        return fail(messages, log, error);
    // An empty certificate path means the connection is not over TLS, and the code is refused
    // because it must travel only over TLS.
    if (cs.tlsCa.isEmpty())
        return fail(messages, log,
                    QStringLiteral("This till does not reach its server over TLS (till.ini names no server "
                                   "certificate), and a join code travels only over TLS. Start this till with "
                                   "scripts/run once, which sets it up."));
    // The new name is compared without regard to case against this till's own name from till.ini.
    if (name.compare(TillIdentity::read(tillIni()), Qt::CaseInsensitive) == 0)
        return fail(messages, log, QStringLiteral("That till name is already taken: it is this till's own"));
    const QString fingerprint = certificateFingerprint(cs.tlsCa);
    if (fingerprint.isEmpty())
        return fail(messages, log, QStringLiteral("The server certificate %1 could not be read").arg(cs.tlsCa));

    Session session;
    // A fresh session and no Messages: this command reports through fail, not through dialogs.
    Database db(session, nullptr, &log);
    if (!db.ConnectDatabase(cs, QStringLiteral("retaildb"), &error))
        return fail(messages, log, QStringLiteral("The shop's server could not be reached: ") + error);
    const QString secret = randomText(CodeAlphabet, SecretLength);
    try {
        // The secret is made only after the connection succeeds; add_till receives the name, the
        // secret and the minutes the code lasts.
        db.ExecuteSql(QStringLiteral("call tillora_admin.add_till(?, ?, ?)"), {name, secret, minutes});
    } catch (const DbError& e) {
        return fail(messages, log, QStringLiteral("No join code was made: ") + e.text());
    }
    // The code goes to the person at this till only; the server keeps just
    // its hash, as the password of an account that can do nothing but join.
    QTextStream out(stdout);
    // Only the first 16 hex digits of the fingerprint are printed; join compares them as a prefix
    // of the certificate it is given.
    out << "Join code for till " << name << " (works once, for " << minutes << " minutes):\n"
        << "  " << name << ':' << groupedSecret(secret) << ':' << fingerprint.left(FingerprintLength) << "\n"
        << "On the new till run: scripts/run --join <this server's address>:<port> and type the code.\n";
    log.WriteErrorLog(QStringLiteral("Join code made for till %1").arg(name));
    return 0;
}

QString readJoinCode()
{
    // The environment variable comes first, so a script can pass the code without a terminal.
    const QString fromEnv = qEnvironmentVariable("TILLORA_JOIN_CODE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The prompt goes to stderr and only when stdin is a terminal; at end of input readLine gives
    // an empty text, which parseCode refuses.
    if (isatty(STDIN_FILENO) == 1)
        QTextStream(stderr) << "Join code (from tillora --add-till on the first till): " << Qt::flush;
    return QTextStream(stdin).readLine();
}

/// Makes this application folder's till from a join code: its own account
/// on the shop's server, then its settings file and till.ini. Nothing is
/// written here before the server has made the account and it works.
int join(const QString& server, const QString& certFile, ConsoleMessages& messages, const ErrorLog& log)
{
    const QString dll = AppFolder::filePath(QStringLiteral("quendal.dll"));
    // An existing settings file means the folder already belongs to a till; this is checked before
    // the code is asked for.
    if (QFileInfo::exists(dll))
        return fail(messages, log,
                    QStringLiteral("This application folder (%1) already belongs to a till; join from a new one. "
                                   "Nothing was changed.")
                        .arg(AppFolder::path()));
    if (certFile.isEmpty())
        return fail(messages, log, QStringLiteral("--join needs the server's certificate (--server-cert)"), 2);
    const std::optional<JoinCode> code = parseCode(readJoinCode());
    if (!code)
        return fail(messages, log,
                    QStringLiteral("That is not a join code. It looks like NAME:XXXX-XXXX-XXXX-XXXX:0123456789ABCDEF, "
                                   "as tillora --add-till printed it. Nothing was set up."),
                    2);
    const QString fingerprint = certificateFingerprint(certFile);
    // The code carries only a prefix, so the full fingerprint of the given certificate must start
    // with it; an unreadable certificate fails the same way.
    if (fingerprint.isEmpty() || !fingerprint.startsWith(code->fingerprint))
        return fail(messages, log,
                    QStringLiteral("The server at %1 is not the one the join code was made on (its certificate "
                                   "differs), or the code was mistyped. Nothing was set up.")
                        .arg(server));

    Session session;
    // The join account's user is join_ plus the till name and its password is the secret; this
    // connection names no database.
    ConnectionSettings joining{server, QStringLiteral("join_") + code->name, code->secret, QStringLiteral("5.1"),
                               certFile};
    QString error;
    Database db(session, nullptr, &log);
    if (!db.ConnectDatabase(joining, QString(), &error)) {
        // The server's "Access denied" text separates a refused code from a server that did not
        // answer.
        if (error.contains(QLatin1String("Access denied")))
            return fail(messages, log,
                        QStringLiteral("The join code for till %1 is wrong, already used or expired. Make a new one "
                                       "with tillora --add-till on the first till. Nothing was set up.")
                            .arg(code->name));
        return fail(messages, log,
                    QStringLiteral("The shop's server at %1 did not answer: %2. Nothing was set up.").arg(server, error));
    }
    // The lasting account is till_ plus the name, with a 24-character password over 62 letters and
    // digits, made here and sent only through join_till.
    ConnectionSettings till{server, QStringLiteral("till_") + code->name,
                            randomText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), 24),
                            QStringLiteral("5.1"), certFile};
    try {
        db.ExecuteSql(QStringLiteral("call tillora_admin.join_till(?)"), {till.password});
    } catch (const DbError& e) {
        return fail(messages, log, QStringLiteral("The shop's server refused the join: %1. Nothing was set up.").arg(e.text()));
    }
    // The join connection is closed before a separate Database tests the new account.
    db.close();

    Database check(session, nullptr, &log);
    // Connecting as the new account to retaildb proves it works before any file is written; on
    // failure the account stays on the server, as the message says.
    if (!check.ConnectDatabase(till, QStringLiteral("retaildb"), &error))
        return fail(messages, log,
                    QStringLiteral("The account of till %1 was made but cannot reach the shop's database: %2. On the "
                                   "server, scripts/db remove-till %1 takes it away again.")
                        .arg(code->name, error));
    check.close();

    // The account exists and works: now the folder. A failure here takes
    // back what was written, so the folder is as it was.
    const bool hadIni = QFileInfo::exists(tillIni());
    const auto undo = [&] {
        QFile::remove(dll);
        if (!hadIni)
            QFile::remove(tillIni());
        QFile::remove(AppFolder::filePath(CertName));
    };
    // The settings file names the copy in the application folder, not the file given on the
    // command line.
    till.tlsCa = AppFolder::filePath(CertName);
    // The certificate is copied before the settings file is created; if either fails, undo runs.
    if (!keepCertificate(certFile, &error) || !SettingsFile(dll, AppFolder::scrambleKey()).Create(till, &error)) {
        undo();
        return fail(messages, log,
                    QStringLiteral("The settings of till %1 could not be written: %2. On the server, scripts/db "
                                   "remove-till %1 takes its account away again.")
                        .arg(code->name, error));
    }
    QSettings ini(tillIni(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tillname"), code->name);
    // Marks a till whose server is elsewhere: scripts/run starts no server here.
    ini.setValue(QStringLiteral("sharedserver"), server);
    ini.sync();
    // A failed till.ini write also takes back the certificate copy and the settings file.
    if (ini.status() != QSettings::NoError) {
        undo();
        return fail(messages, log, QStringLiteral("%1 could not be written").arg(tillIni()));
    }
    messages.ShowInfo(QStringLiteral("This is till %1 of the shop's server %2; its settings are in %3.")
                          .arg(code->name, server, AppFolder::path()));
    log.WriteErrorLog(QStringLiteral("Joined the shop's server %1 as till %2").arg(server, code->name));
    return 0;
}

} // namespace

TillCommands::TillCommands()
    : m_addTill(QStringLiteral("add-till"),
                QStringLiteral("Print a one-time join code with which another till joins this shop's server as NAME."),
                QStringLiteral("NAME")),
      m_join(QStringLiteral("join"),
             QStringLiteral("Make this application folder's till from a join code (TILLORA_JOIN_CODE or typed), with "
                            "its own account on the shop's server HOST:PORT (scripts/run --join does this)."),
             QStringLiteral("HOST:PORT")),
      m_serverCert(QStringLiteral("server-cert"),
                   QStringLiteral("The shop server's TLS certificate: with --join, the one fetched from the server; "
                                  "alone, keep it in the application folder and reach the server over TLS."),
                   QStringLiteral("file")),
      m_minutes(QStringLiteral("join-minutes"), QStringLiteral("With --add-till: minutes the code lasts (default 30)."),
                QStringLiteral("N"), QString::number(DefaultMinutes))
{
}

void TillCommands::addTo(QCommandLineParser& parser) const
{
    parser.addOptions({m_addTill, m_join, m_serverCert, m_minutes});
}

std::optional<int> TillCommands::run(const QCommandLineParser& p, ConsoleMessages& messages) const
{
    // With none of these options set, nullopt tells the caller that no command ran.
    if (!p.isSet(m_addTill) && !p.isSet(m_join) && !p.isSet(m_serverCert))
        return std::nullopt;
    QDir().mkpath(AppFolder::path());
    ErrorLog log(AppFolder::filePath(QStringLiteral("Errorlog.log")));
    // --add-till wins when --join is also given; a --join-minutes value that is not a number
    // becomes 0, which addTill refuses with code 2.
    if (p.isSet(m_addTill)) {
        bool ok = false;
        const int minutes = p.value(m_minutes).toInt(&ok);
        return addTill(p.value(m_addTill), ok ? minutes : 0, messages, log);
    }
    if (p.isSet(m_join))
        return join(p.value(m_join), p.value(m_serverCert), messages, log);
    // Only --server-cert was given: the certificate is stored and named in till.ini.
    QString error;
    if (!keepCertificate(p.value(m_serverCert), &error))
        return fail(messages, log, error);
    return 0;
}
