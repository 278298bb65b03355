#pragma once

#include "core/recordstore.h"

#include <QDate>
#include <optional>

/// What the customer screen holds for one customer. The credit limit is
/// the text of its box; the credit is never written from the screen.
struct CustomerFields {
    qint64 customerid = 0;
    QString firstname;
    QString surname;
    QString email;
    QString telephone;
    QString address;
    QString creditlimit;
    QString barcode;
};

/// The customer table behind the customer screen: Find, a customer card
/// scanned, a member of staff's placeholder for a new customer, Save,
/// Delete, paying in against the credit (the amount owed on account) and
/// the layaways and payments of a span of days.
class CustomerStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// Up to 20 customers by first name and surname, or by address;
    /// "Please fill any text box" and nothing when all three are empty.
    Rows Find(const QString& firstname, const QString& surname, const QString& address);

    /// The customer holding this card; an empty Row when nobody does (an
    /// empty card number finds nobody), nothing when the lookup failed.
    std::optional<Row> ByCard(const QString& barcode);

    /// The placeholder the current member of staff works on: their newest
    /// row when it is still a 'temp' one, else a new one. 0 (failure
    /// reported) when it cannot be made.
    qint64 New();

    /// Asks, runs the checks in their order (the first failing one shown),
    /// then writes everything but the credit. A limit below the stored
    /// credit is refused. True when saved.
    bool Save(const CustomerFields& customer);

    /// The message of the first of Save's rules for the typed fields that
    /// `customer` breaks (name, credit limit, card length); empty when it
    /// keeps them all.
    static QString fieldRefusal(const CustomerFields& customer);

    /// Asks, then removes the customer. True when removed.
    bool Delete(qint64 customerid);

    /// Whether `limit` may stand as the credit limit beside `credit`
    /// ("Credit more than credit limit" when not).
    bool LimitCovers(double credit, double limit);

    /// Takes `amount` off the stored credit and records the payment, in one
    /// transaction; refused with "Paying in more than credit" when it is
    /// more than `shownCredit` or than the stored credit. The credit left
    /// when paid, nothing when refused or failed.
    std::optional<double> PayIn(qint64 customerid, double amount, double shownCredit);

    /// The customer's invoices with a layaway dated from `start` to `end`.
    Rows Layaways(qint64 customerid, const QDate& start, const QDate& end);
    /// The customer's payments dated from `start` to `end`.
    Rows Payments(qint64 customerid, const QDate& start, const QDate& end);

private:
    /// Runs `work` in one transaction; a refusal it returns is shown after
    /// the rollback. True when committed.
    bool guarded(const std::function<QString(Database&)>& work);
};
