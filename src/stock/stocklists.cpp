/*
 * Lists and reverses stock intakes, and lists stock counts. The read queries go through rowsOf,
 * which turns a database error into a reported failure and an empty optional. Cancel runs as one
 * StockWrite unit of work: it locks the intake, takes its quantity off the item's stock only when
 * enough remains, and deletes the intake row. Any refusal inside that work leaves both tables
 * unchanged.
 */
#include "stock/stocklists.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "stock/stockwrite.h"

namespace {
std::optional<Rows> rowsOf(TillContext& till, const QString& sql, const QVariantList& params)
{
    try {
        // Only DbError is caught; the caller receives either the rows or nothing, never a partial
        // list.
        return till.db.query(sql, params);
    } catch (const DbError& e) {
        till.db.reportFailure(e, e.text());
        return std::nullopt;
    }
}
} // namespace

std::optional<Rows> StockAddList::Find(const QDate& start, const QDate& end, const QString& invoice)
{
    const QString select = QStringLiteral(
        "select stockadd.invoiceid, item.description, stockadd.quantity, stockadd.date, stockadd.staff, "
        "stockadd.expiredate, stockadd.addid, stockadd.itemcode from stockadd inner join item on "
        "stockadd.itemcode = item.itemcode where ");
    // With an invoice reference the dates are not bound at all. Both queries sort by addid, so
    // rows appear in the order the intakes were recorded.
    if (invoice.isEmpty())
        return rowsOf(m_till, select + QStringLiteral("stockadd.date between ? and ? order by stockadd.addid"),
                      {start, end});
    return rowsOf(m_till, select + QStringLiteral("stockadd.invoiceid=? order by stockadd.addid"), {invoice});
}

bool StockAddList::Cancel(qint64 addid)
{
    const QString notListed = QStringLiteral("Please select and record");
    // Ids of zero or below are refused before any database work.
    if (addid <= 0) {
        m_till.messages.ShowError(notListed);
        return false;
    }
    return StockWrite::run(
        m_till,
        [&](Database& db) {
            // The quantity is the intake's own, read under lock; the list on
            // the screen may be older than another till's cancel.
            const Rows intake =
                db.query(QStringLiteral("select itemcode, quantity from stockadd where addid=? for update"), {addid});
            if (intake.isEmpty())
                throw StockWrite::Refused{notListed};
            const qint64 itemcode = intake.first().integer(QStringLiteral("itemcode"));
            const qint64 quantity = intake.first().integer(QStringLiteral("quantity"));
            // The stock >= ? condition makes the subtraction and the check one statement. With
            // stock 5 and an intake of 8, no row changes and the cancel is refused.
            const int changed = db.ExecuteSql(
                QStringLiteral("update item set stock = stock - ? where itemcode=? and stock >= ?"),
                {quantity, itemcode, quantity});
            // A zero-quantity intake skips this check. Otherwise, a second query tells whether the
            // item is missing or its stock is too low, so the right message is shown.
            if (changed != 1 && quantity != 0) {
                const bool exists =
                    !db.query(QStringLiteral("select itemcode from item where itemcode=?"), {itemcode}).isEmpty();
                throw StockWrite::Refused{exists ? QStringLiteral("Current stock lesser than added stock")
                                                 : QStringLiteral("Item not found in stock")};
            }
            // The delete must remove exactly this one row; otherwise the refusal also undoes the
            // stock change above.
            if (db.ExecuteSql(QStringLiteral("delete from stockadd where addid=?"), {addid}) != 1)
                throw StockWrite::Refused{notListed};
        },
        QStringLiteral("Unexpected error occured. Database not updated"));
}

std::optional<Rows> StockUpdateList::Find(const QDate& start, const QDate& end)
{
    // Both dates are bound into the between clause, and rows are sorted by updateid, the order in
    // which the counts were recorded.
    return rowsOf(m_till,
                  QStringLiteral("select item.description, stockupdate.date, stockupdate.currentqty, "
                                 "stockupdate.newqty, stockupdate.difference, stockupdate.staff, "
                                 "stockupdate.itemcode, stockupdate.updateid from stockupdate inner join item on "
                                 "stockupdate.itemcode = item.itemcode where stockupdate.date between ? and ? "
                                 "order by stockupdate.updateid"),
                  {start, end});
}
