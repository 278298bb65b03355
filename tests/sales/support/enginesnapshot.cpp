/*
 * Reads one invoice's offer applications, their item rows, its basket lines and its tax lines, and
 * flattens each row into a pipe-joined string. The applications are read first because they fill
 * rank, which the item and tax passes print in place of the database's invoiceofferid.
 */
#include "enginesnapshot.h"

#include "core/database.h"

#include <QHash>

EngineSnapshot::EngineSnapshot(Database& db, qint64 invoiceId, int digits)
{
    // The 'g' format at 15 digits prints 0.1 as 0.1, while 17 digits can show the binary value,
    // such as 0.10000000000000001.
    auto num = [digits](const Row& r, const char* column) { return QString::number(r.number(QLatin1String(column)), 'g', digits); };
    auto text = [](const Row& r, const char* column) { return r.text(QLatin1String(column)); };
    QHash<qint64, int> rank;
    for (const Row& r : db.query(QStringLiteral("select * from invoiceoffer where invoiceid=? order by invoiceofferid"), {invoiceId})) {
        // Rows come in ascending id and the size is read before the insert, so the first
        // application gets rank 1, the second 2, whatever ids they hold.
        rank.insert(r.integer(QStringLiteral("invoiceofferid")), int(rank.size()) + 1);
        offers << QStringList{text(r, "offerid"), text(r, "description"), num(r, "actualamount"), num(r, "reduction"),
                              text(r, "refunded")}
                      .join(QLatin1Char('|'));
    }
    for (const Row& r : db.query(QStringLiteral("select i.* from invoiceofferitems i inner join invoiceoffer o on "
                                                "o.invoiceofferid=i.invoiceofferid where o.invoiceid=? "
                                                "order by i.invoiceofferid, i.groupno, i.barcode"),
                                 {invoiceId}))
        offerItems << QStringList{QString::number(rank.value(r.integer(QStringLiteral("invoiceofferid")))), text(r, "groupno"),
                                  text(r, "barcode"), num(r, "actualamount"), num(r, "reduction"), text(r, "quantity"),
                                  text(r, "refunded")}
                          .join(QLatin1Char('|'));
    for (const Row& r : db.query(QStringLiteral("select * from tempitems where invoiceid=? order by barcode"), {invoiceId}))
        basket << text(r, "barcode") + QLatin1Char('=') + text(r, "total") + QLatin1Char('/') + text(r, "remain");
    for (const Row& r : db.query(QStringLiteral("select * from invoicetaxes where invoiceid=?"), {invoiceId})) {
        const qint64 id = r.integer(QStringLiteral("invoiceofferid"));
        // Lines at the product's own price carry id 0 and keep it; an id that is not among this
        // invoice's applications prints as -1.
        taxes << QStringList{text(r, "barcode"), text(r, "taxid"), text(r, "taxname"), num(r, "total"), text(r, "units"),
                             text(r, "refund"), id == 0 ? QStringLiteral("0") : QString::number(rank.value(id, -1))}
                     .join(QLatin1Char('|'));
    }
    // The query has no order by, so sorting keeps the list comparable between runs.
    taxes.sort();
}

QStringList EngineSnapshot::gridText(const QList<GridRow>& rows)
{
    QStringList out;
    for (const GridRow& r : rows)
        out << r.code + QLatin1Char('|') + r.description + QLatin1Char('|') + r.amount;
    return out;
}
