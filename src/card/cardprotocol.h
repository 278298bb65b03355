#pragma once

#include <QByteArray>
#include <QString>
#include <array>

/// The card terminal's message format: a request is numbered "n=v" lines
/// joined by CR LF and closed by "99=0"; a reply is lines of the same kind
/// (CR LF or LF alone) up to a line "99=0" or the end of the text.
namespace CardProtocol {

enum TransactionType { Payment = 0, XReport = 36, ZReport = 37 };

/// The request text. `cashback` above 0 adds field 4.
QByteArray BuildRequest(qint64 transactionNumber, TransactionType type, double amount, double cashback = 0);
/// An amount as plain number text in pounds: 12.5, 10, 0.
QString AmountText(double pounds);

/// A reply may not grow past this; a longer one is malformed.
constexpr qsizetype MaxReplySize = 1024 * 1024;
/// True when the text so far already holds the closing "99=0" line.
bool ReplyComplete(const QByteArray& text);

/// The parsed reply: fields 0 to 100 as texts (empty when absent).
class CardReply {
public:
    static constexpr int FieldCount = 101;
    QString field(int number) const;
    void setField(int number, const QString& value);
    /// Forgets every field (the card number with them).
    void clear();

    /// HandleCardTerminalReply's parse. False with the reason when a line
    /// has no "=" or its field number is not a whole number 0 to 100; the
    /// reason names the line by its number, never by its text.
    static bool parse(const QByteArray& text, CardReply* reply, QString* error);

private:
    std::array<QString, FieldCount> m_fields;
};

/// The texts of the terminal's codes; codes compare as exact texts ("1" is
/// not "01"). An unknown code gives "Result Code Not Implemented <code>".
QString CardResultText(const QString& code);
QString CardVerificationText(const QString& code);
QString CardSchemeName(const QString& code);
/// Result codes 1, 2 and 3.
bool IsApproved(const QString& resultCode);

/// Every digit of a card number but the last four as "*".
QString MaskPan(const QString& pan);

} // namespace CardProtocol
