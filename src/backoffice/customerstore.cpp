/*
 * Customer records for the customer screen: finding, card lookup, a member of staff's placeholder
 * row, Save, Delete, paying in, and the layaways and payments of a span of days. Reads go through
 * the RecordStore helpers list and load, and New goes through write. Save, Delete and PayIn run in
 * guarded, which keeps one Transaction open for the work and commits only when the work returns no
 * refusal. Money is compared in whole pence, so a stored credit and a typed limit that differ only
 * by floating-point noise compare as equal.
 */
#include "backoffice/customerstore.h"

#include "backoffice/textsearch.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

#include <cmath>

namespace
{
const QString NoCustomer = QStringLiteral("Please select customer");
const QString TooMuch = QStringLiteral("Paying in more than credit");
const QString OverLimit = QStringLiteral("Credit more than credit limit");

/// An empty box as an empty text, never NULL.
QString text(const QString& typed)
{
    return typed.isNull() ? QStringLiteral("") : typed;
}

// The amount in whole pence, rounded to the nearest: 19.99 gives 1998.9999… times 100, rounded to
// 1999, so it matches a stored 19.99.
qint64 pence(double pounds)
{
    return qRound64(pounds * 100);
}
} // namespace

Rows CustomerStore::Find(const QString& firstname, const QString& surname, const QString& address)
{
    // The first filled combination wins. The address is searched only when both name boxes are
    // empty, and a surname alone is used only when the first name is empty.
    if (!firstname.isEmpty() && !surname.isEmpty())
        return list(QStringLiteral("select * from customer where firstname like ? and surname like ? limit 20"),
                    {containing(firstname), containing(surname)});
    if (!firstname.isEmpty())
        return list(QStringLiteral("select * from customer where firstname like ? limit 20"), {containing(firstname)});
    if (!surname.isEmpty())
        return list(QStringLiteral("select * from customer where surname like ? limit 20"), {containing(surname)});
    if (!address.isEmpty())
        return list(QStringLiteral("select * from customer where address like ? limit 20"), {containing(address)});
    m_till.messages.ShowError(QStringLiteral("Please fill any text box"));
    return {};
}

// An empty Row is returned, not nothing, so a caller reads an empty card as "nobody" and not as a
// failed lookup.
std::optional<Row> CustomerStore::ByCard(const QString& barcode)
{
    // Customers without a card hold an empty number: a lone line feed
    // must not load one of them.
    if (barcode.isEmpty())
        return Row();
    return load(QStringLiteral("select * from customer where barcode=?"), {barcode});
}

qint64 CustomerStore::New()
{
    // Stays 0 when write fails, so the caller gets 0 even if the lambda had set an id.
    qint64 customerid = 0;
    const QString& creator = m_till.session.CurrentStaff;
    const bool made = write([&](Database& db) {
        const Rows last = db.query(
            QStringLiteral("select customerid,firstname from customer where staff=? order by customerid desc limit 1"),
            {text(creator)});
        // Reuses this staff member's newest row while it is still a 'temp' placeholder, so opening
        // New repeatedly without saving does not pile up placeholders.
        if (!last.isEmpty() && last.first().text(QStringLiteral("firstname")) == QLatin1String("temp")) {
            customerid = last.first().integer(QStringLiteral("customerid"));
            return;
        }
        customerid =
            db.insert(QStringLiteral("insert into customer(firstname,staff) values('temp',?)"), {text(creator)});
    });
    return made ? customerid : 0;
}

bool CustomerStore::guarded(const std::function<QString(Database&)>& work)
{
    QString refusal;
    try {
        // The Transaction lives only inside this try block, so a refusal dialog is shown after it
        // has ended. No dialog waits while rows locked with "for update" are still held.
        Transaction transaction(m_till.db);
        refusal = work(m_till.db);
        // An empty refusal means the work succeeded. Any text means nothing is committed.
        if (refusal.isEmpty())
            transaction.commit();
    } catch (const DbError& e) {
        // A database error is reported through the database and returns false without showing a
        // refusal.
        m_till.db.reportFailure(e, e.text());
        return false;
    }
    if (!refusal.isEmpty())
        m_till.messages.ShowError(refusal);
    return refusal.isEmpty();
}

bool CustomerStore::Save(const CustomerFields& c)
{
    // An id of 0 or less means no customer, either none loaded or a placeholder that New failed to
    // make. It is refused before asking.
    if (c.customerid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this customer ?")))
        return false;
    const QString refusal = fieldRefusal(c);
    if (!validate({{refusal.isEmpty(), refusal}}))
        return false;
    // fieldRefusal has already checked that this is a finite number above 0.
    const double limit = c.creditlimit.trimmed().toDouble();
    // Card numbers are unique among the customers that have one.
    if (!c.barcode.isEmpty()) {
        // The customer's own id is left out, so re-saving a customer with their unchanged card is
        // not refused.
        const std::optional<Row> sameCard = load(
            QStringLiteral("select customerid from customer where barcode=? and customerid <> ?"), {c.barcode, c.customerid});
        // Nothing back means the lookup failed, which load has already reported. A row back means
        // another customer holds the card.
        if (!sameCard || !validate({{sameCard->size() == 0, QStringLiteral("Barcode already exist in system")}}))
            return false;
    }
    return guarded([&](Database& db) {
        // The credit may have grown on another till since the screen loaded.
        const Rows now = db.query(QStringLiteral("select credit from customer where customerid=? for update"),
                                  {c.customerid});
        if (now.isEmpty())
            return NoCustomer;
        // Example: a stored credit of 120.50 with a typed limit of 100 gives 12050 > 10000, so
        // OverLimit is returned and nothing is written.
        if (pence(now.first().number(QStringLiteral("credit"))) > pence(limit))
            return OverLimit;
        // The credit column is never set here. It changes only through sales and PayIn.
        db.ExecuteSql(QStringLiteral("update customer set firstname=?, surname=?, address=?, telephone=?, email=?,"
                                     "creditlimit=?, barcode=? where customerid=?"),
                      {c.firstname, text(c.surname), text(c.address), text(c.telephone), text(c.email), limit,
                       text(c.barcode), c.customerid});
        return QString();
    });
}

QString CustomerStore::fieldRefusal(const CustomerFields& c)
{
    // The rules run in order and only the first broken one is returned.
    bool isNumber = false;
    const double limit = c.creditlimit.trimmed().toDouble(&isNumber);
    if (c.firstname.isEmpty())
        return QStringLiteral("First name should not empty");
    // Text that is not a number, infinity, 0 and negatives are all refused. "abc", "inf", "0" and
    // "-5" each return this message.
    if (!isNumber || !std::isfinite(limit) || !(limit > 0))
        return QStringLiteral("Credit limit should not less than 0");
    // Length counts characters, not digits only: "123" is refused. An empty card is allowed and
    // means the customer has no card.
    if (!c.barcode.isEmpty() && c.barcode.size() < 16)
        return QStringLiteral("Barcode should have minimum 16 digits");
    return {};
}

bool CustomerStore::Delete(qint64 customerid)
{
    if (customerid <= 0 || !confirm(QStringLiteral("Are you sure to remove this customer ?")))
        return false;
    return guarded([&](Database& db) {
        // Zero rows deleted, for example when another till removed the customer first, is shown as
        // NoCustomer.
        if (db.ExecuteSql(QStringLiteral("delete from customer where customerid=?"), {customerid}) == 0)
            return NoCustomer;
        return QString();
    });
}

bool CustomerStore::LimitCovers(double credit, double limit)
{
    // Equal amounts pass: credit 50.00 with limit 50 gives 5000 <= 5000.
    return validate({{pence(credit) <= pence(limit), OverLimit}});
}

std::optional<double> CustomerStore::PayIn(qint64 customerid, double amount, double shownCredit)
{
    // An amount under half a penny rounds to 0 pence and is refused without a message, as is a
    // missing customer id.
    if (customerid <= 0 || pence(amount) <= 0)
        return std::nullopt;
    // The first check is against the credit the screen shows. The stored credit is checked again
    // inside the transaction.
    if (!validate({{pence(amount) <= pence(shownCredit), TooMuch}}))
        return std::nullopt;
    double left = 0;
    const bool paid = guarded([&](Database& db) {
        // Against the stored credit, in one statement: a layaway taken on
        // another till since the screen loaded is kept.
        const int changed = db.ExecuteSql(QStringLiteral("update customer set credit = round(credit - ?, 2) "
                                                         "where customerid=? and round(credit, 2) >= ?"),
                                          {amount, customerid, amount});
        // No row changed means either the customer is gone or the stored credit is now below the
        // amount. The follow-up select decides which message to show.
        if (changed == 0) {
            const Rows there = db.query(QStringLiteral("select customerid from customer where customerid=?"), {customerid});
            return there.isEmpty() ? NoCustomer : TooMuch;
        }
        // Read inside the same transaction after the update. Example: credit 30.00, pay 12.50,
        // leaves 17.50.
        left = db.scalar(QStringLiteral("select credit from customer where customerid=?"), {customerid}).toDouble();
        // The payment row keeps the till clock's date and the credit still due after it, for
        // example amount 12.50 and due 17.50.
        db.ExecuteSql(QStringLiteral("insert into customerpayment(date,customerid,amount,due) values(?,?,?,?)"),
                      {m_till.clock.now().date(), customerid, amount, left});
        return QString();
    });
    return paid ? std::optional<double>(left) : std::nullopt;
}

Rows CustomerStore::Layaways(qint64 customerid, const QDate& start, const QDate& end)
{
    // Both ends of the date span are included. Only invoices with a layaway above 0 are listed.
    return list(QStringLiteral("select invoiceid,date,layaway from invoice where date between ? and ? "
                               "and customerid = ? and layaway > 0 order by date, invoiceid"),
                {start, end, customerid});
}

Rows CustomerStore::Payments(qint64 customerid, const QDate& start, const QDate& end)
{
    // Ordered by date, then by id, so payments on the same day keep the order they were recorded
    // in.
    return list(QStringLiteral("select * from customerpayment where date between ? and ? and customerid = ? "
                               "order by date, id"),
                {start, end, customerid});
}
