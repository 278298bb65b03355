/*
 * Builds card terminal requests and reads its replies. BuildRequest writes the numbered fields and
 * the closing line. ReplyComplete tells whether the bytes received so far already hold the closing
 * '99=0' line, and CardReply::parse turns a reply into 101 text fields that receipts and reports
 * read by number. The lookup functions turn result, verification and scheme codes into printable
 * text, and MaskPan hides the card number.
 */
#include "card/cardprotocol.h"

#include "core/formatting.h"

#include <QHash>

namespace CardProtocol {

QString AmountText(double pounds)
{
    return Fmt::Number(Fmt::RoundMoney(pounds));
}

QByteArray BuildRequest(qint64 transactionNumber, TransactionType type, double amount, double cashback)
{
    // Field 1 is the transaction number, field 2 is the type as its enum value, and field 3 is the
    // amount, sent as 0 for X and Z reports. For example, BuildRequest(7, Payment, 12.5) gives 1=7
    // CR LF 2=0 CR LF 3=12.5 CR LF 99=0.
    QByteArray out = "1=" + QByteArray::number(transactionNumber) + "\r\n2=" + QByteArray::number(int(type)) + "\r\n3="
        + AmountText(type == Payment ? amount : 0).toLatin1() + "\r\n";
    // The test uses the rounded cashback, so a cashback that rounds to 0.00 adds no field 4.
    if (type == Payment && Fmt::RoundMoney(cashback) > 0)
        out += "4=" + AmountText(cashback).toLatin1() + "\r\n";
    // The closing line has no CR LF after it.
    out += "99=0";
    return out;
}

bool ReplyComplete(const QByteArray& text)
{
    // "99=0" as a whole line: at the start or after a line break, and at
    // the end or before one.
    qsizetype at = 0;
    while ((at = text.indexOf("99=0", at)) >= 0) {
        const bool starts = at == 0 || text.at(at - 1) == '\n';
        const qsizetype end = at + 4;
        // For the text 3=1 CR LF 99=0, the match at index 5 follows a '\n' and ends the text, so
        // the reply is complete. Texts such as '199=0' or '99=05' fail the start or end test, and
        // the search goes on past them.
        const bool ends = end == text.size() || text.at(end) == '\n' || text.at(end) == '\r';
        if (starts && ends)
            return true;
        // Going on from the end of a rejected match cannot skip another match, because '99=0'
        // cannot begin at any of its own later characters.
        at = end;
    }
    return false;
}

QString CardReply::field(int number) const
{
    return number >= 0 && number < FieldCount ? m_fields[size_t(number)] : QString();
}

void CardReply::setField(int number, const QString& value)
{
    if (number >= 0 && number < FieldCount)
        m_fields[size_t(number)] = value;
}

void CardReply::clear()
{
    for (QString& f : m_fields)
        f.clear();
}

bool CardReply::parse(const QByteArray& text, CardReply* reply, QString* error)
{
    // Clearing first means no field survives from an earlier reply. On a failure, the fields set
    // from lines before the bad one stay set.
    reply->clear();
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        ++lineNumber;
        // Lines are split on '\n' alone and then one trailing '\r' is dropped, so CR LF and bare
        // LF replies read the same. A last line with no break runs to the end of the text.
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(start, end - start);
        start = next;
        if (line.endsWith('\r'))
            line.chop(1);
        // Anything after the closing line is ignored. A reply with no closing line is accepted
        // once the text runs out.
        if (line == "99=0")
            return true;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            *error = QStringLiteral("Line %1 of the card terminal's reply has no \"=\"").arg(lineNumber);
            return false;
        }
        // Only digits, with optional spaces around them, count as a field number, and at most
        // three digits, so toInt cannot overflow. ' 5 =x' and '005=x' are both field 5, while
        // '1000=x' and '-1=x' fail.
        const QByteArray number = line.left(eq).trimmed();
        bool ok = !number.isEmpty();
        for (char c : number)
            ok = ok && c >= '0' && c <= '9';
        const int field = ok && number.size() <= 3 ? number.toInt() : -1;
        if (field < 0 || field >= FieldCount) {
            *error = QStringLiteral("Line %1 of the card terminal's reply has no field number from 0 to 100").arg(lineNumber);
            return false;
        }
        // The value is everything after the first '=', further '=' signs included, decoded as
        // UTF-8. An empty line has already failed above for lack of '='.
        reply->setField(field, QString::fromUtf8(line.mid(eq + 1)));
    }
    return true;
}

namespace {
QString lookUp(const QHash<QString, QString>& table, const QString& code)
{
    const auto it = table.constFind(code);
    // All three tables share this fallback text, so an unknown verification or scheme code is also
    // reported as a result code.
    return it != table.cend() ? *it : QStringLiteral("Result Code Not Implemented ") + code;
}
} // namespace

QString CardResultText(const QString& code)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("1"), QStringLiteral("Approved Online")},
        {QStringLiteral("2"), QStringLiteral("Approved Offline")},
        {QStringLiteral("3"), QStringLiteral("Approved Referral")},
        {QStringLiteral("4"), QStringLiteral("Declined Online")},
        {QStringLiteral("5"), QStringLiteral("Declined Offline")},
        {QStringLiteral("9"), QStringLiteral("Cancelled")},
        {QStringLiteral("16"), QStringLiteral("Capture Card, Declined Offline")},
        {QStringLiteral("19"), QStringLiteral("Transaction Aborted")},
        {QStringLiteral("22"), QStringLiteral("Card Number Not Matched")},
        {QStringLiteral("23"), QStringLiteral("Expiry Date Not Matched")},
        {QStringLiteral("24"), QStringLiteral("Invalid Transaction State")},
        {QStringLiteral("25"), QStringLiteral("Transaction Not Valid For Requested Operation")},
        {QStringLiteral("26"), QStringLiteral("Invalid PGTR")},
        {QStringLiteral("27"), QStringLiteral("Invalid Merchant")},
        {QStringLiteral("28"), QStringLiteral("Invalid Terminal")},
        {QStringLiteral("29"), QStringLiteral("Merchant Status Not Valid")},
        {QStringLiteral("30"), QStringLiteral("Invalid Card Number")},
        {QStringLiteral("31"), QStringLiteral("Expired Card")},
        {QStringLiteral("32"), QStringLiteral("Pre Valid Card")},
        {QStringLiteral("33"), QStringLiteral("Invalid Issue Number")},
        {QStringLiteral("34"), QStringLiteral("Invalid Card Expiry Date")},
        {QStringLiteral("35"), QStringLiteral("Invalid Start Date")},
        {QStringLiteral("36"), QStringLiteral("Card Not Accepted")},
        {QStringLiteral("37"), QStringLiteral("Transaction Not Allowed")},
        {QStringLiteral("38"), QStringLiteral("Cash Back Not Allowed")},
        {QStringLiteral("42"), QStringLiteral("Status Busy")},
        {QStringLiteral("50"), QStringLiteral("AVS Details Required")},
    };
    return lookUp(texts, code);
}

QString CardVerificationText(const QString& code)
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("1"), QStringLiteral("Signature Verified")},
        {QStringLiteral("2"), QStringLiteral("Pin Verified")},
        {QStringLiteral("7"), QStringLiteral("Cardholder Not Present")},
        {QStringLiteral("8"), QStringLiteral("No CVM")},
        {QStringLiteral("10"), QStringLiteral("Signature And Pin Verified")},
    };
    return lookUp(texts, code);
}

QString CardSchemeName(const QString& code)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("001"), QStringLiteral("Visa Debit")},
        {QStringLiteral("002"), QStringLiteral("Visa Electron")},
        {QStringLiteral("003"), QStringLiteral("Visa Purchasing")},
        {QStringLiteral("004"), QStringLiteral("Visa")},
        {QStringLiteral("005"), QStringLiteral("Mastercard")},
        {QStringLiteral("006"), QStringLiteral("UK Maestro")},
        {QStringLiteral("007"), QStringLiteral("Solo")},
        {QStringLiteral("008"), QStringLiteral("JCB")},
        {QStringLiteral("009"), QStringLiteral("International Maestro")},
        {QStringLiteral("010"), QStringLiteral("Visa ATM")},
        {QStringLiteral("011"), QStringLiteral("ARVAL PHH")},
        {QStringLiteral("012"), QStringLiteral("AMEX")},
        {QStringLiteral("013"), QStringLiteral("Diners")},
        {QStringLiteral("014"), QStringLiteral("Laser")},
        {QStringLiteral("015"), QStringLiteral("Duet")},
    };
    return lookUp(names, code);
}

bool IsApproved(const QString& resultCode)
{
    return resultCode == QLatin1String("1") || resultCode == QLatin1String("2") || resultCode == QLatin1String("3");
}

QString MaskPan(const QString& pan)
{
    QString out = pan;
    int kept = 0;
    // Walks from the right and counts digits only. The last four digits stay, earlier digits
    // become '*', and spaces or dashes stay where they are. So '1234 5678 9012 3456' becomes '****
    // **** **** 3456', and a number with four digits or fewer comes back unchanged.
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (!out[i].isDigit())
            continue;
        if (kept < 4)
            ++kept;
        else
            out[i] = QLatin1Char('*');
    }
    return out;
}

} // namespace CardProtocol
