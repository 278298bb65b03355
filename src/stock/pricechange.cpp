/*
 * Backs the price change screen: Find builds one select whose price and keyword filters are added
 * only when given, always limited to the department, and SetPrice writes the new price and a
 * recomputed margin for every listed itemcode inside one write. Database failures are reported
 * through the till's database and yield nothing or false.
 */
#include "stock/pricechange.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "stock/itemmaster.h"

std::optional<Rows> PriceChange::Find(const QString& category, double currentPrice, const QString& keywords)
{
    const bool byPrice = currentPrice > 0;
    const bool byWords = !keywords.isEmpty();
    if (!byPrice && !byWords) {
        m_till.messages.ShowError(QStringLiteral("Please specify unit price or keywords or both"));
        return std::nullopt;
    }
    // Prices are compared in whole pence: a stored double is never exactly
    // the typed amount.
    QString sql = QStringLiteral("select itemcode,description,barcode,unitprice from item where ");
    QVariantList params;
    if (byPrice) {
        sql += QStringLiteral("round(unitprice*100)=? and ");
        // Both sides are whole pence, e.g. a typed 1.99 becomes 199 and matches a stored 1.9899999
        // that rounds to 199.
        params << Fmt::Pence(currentPrice);
    }
    if (byWords) {
        // The keyword pattern comes from ItemMaster and is read with '!' as its escape character.
        sql += QStringLiteral("description like ? escape '!' and ");
        params << ItemMaster::ContainsPattern(keywords, true);
    }
    sql += QStringLiteral("category=? order by itemcode");
    params << category;
    try {
        return m_till.db.query(sql, params);
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return std::nullopt;
    }
}

bool PriceChange::SetPrice(const QList<qint64>& itemcodes, double newPrice)
{
    const bool checked = validate({
        {!itemcodes.isEmpty(), QStringLiteral("Please find and list the items")},
        {newPrice > 0, QStringLiteral("Please enter valid new price")},
    });
    if (!checked)
        return false;
    const double price = Fmt::RoundMoney(newPrice);
    // A product without a pack cost or pack units keeps its margin: there is
    // no unit cost to take it from.
    const bool saved = write([&](Database& db) {
        for (const qint64 itemcode : itemcodes)
            db.ExecuteSql(
                QStringLiteral(
                    "update item set unitprice=?, profitmargin=case when costprice>0 and "
                    "packunits>0 then round((? - (costprice/packunits))*100/(costprice/packunits), 2) "
                    "else profitmargin end where itemcode=?"),
                {price, price, itemcode});
    });
    // Listeners hear of the change only after the write succeeded.
    if (saved)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Products);
    return saved;
}
