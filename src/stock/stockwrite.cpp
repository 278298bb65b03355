/*
 * Runs a stock write as one database transaction and turns Refused and DbError into messages shown
 * at the till. Work passed to run may call changeStock, whose refusal aborts the transaction
 * before commit.
 */
#include "stock/stockwrite.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"

namespace StockWrite {

void changeStock(Database& db, const QString& sql, const QVariantList& params)
{
    // Zero rows or more than one row both count as the product not being found.
    if (db.ExecuteSql(sql, params) != 1)
        throw Refused{QStringLiteral("Barcode not found.")};
}

bool run(TillContext& till, const std::function<void(Database&)>& work, const QString& failure)
{
    try {
        Transaction transaction(till.db);
        work(till.db);
        transaction.commit();
        return true;
    } catch (const Refused& r) {
        till.messages.ShowError(r.message);
        return false;
    } catch (const DbError& e) {
        // Only Refused and DbError are handled here; any other exception passes to the caller
        // without reaching commit.
        till.db.reportQueryFailure(e, failure);
        return false;
    }
}

} // namespace StockWrite
