/*
 * Voiding and cancelling both work from the invoice's sale rows, where voidcancel marks a line's
 * state: 0 live, 1 voided on its own, 2 cancelled with the invoice. VoidLine returns one line's
 * units to tempitems and stock, while CancelInvoice returns the stock of every still-live line and
 * then removes the invoice's derived rows.
 */
#include "sales/voidcancelstore.h"

#include "core/database.h"

void VoidCancelStore::ClearBarcode(qint64 invoiceId, const QString& bcode, int unit)
{
    // Total and remain fall by the same count, so the units come off the share still sold at the
    // product's own price. Every tempitems row of that barcode on the invoice is changed.
    m_db.ExecuteSql(
        QStringLiteral("update tempitems set total = total - ?, remain =  remain - ? where invoiceid=? and "
                       "barcode=?"),
        {unit, unit, invoiceId, bcode});
}

VoidedLine VoidCancelStore::VoidLine(qint64 invoiceId, int position)
{
    Transaction work(m_db);
    // Positions count only live rows, in saleid order. With saleids 10, 11 and 12 and 11 already
    // voided, position 2 is saleid 12.
    const Rows live = m_db.query(
        QStringLiteral("select * from sale where invoiceid=? and voidcancel=0 order by saleid asc"),
        {invoiceId});
    if (position < 1 || position > live.size())
        throw DbError(QStringLiteral("Void"),
                      QStringLiteral("line %1 of invoice %2 was not found").arg(position).arg(invoiceId));
    const Row& row = live.at(position - 1);
    VoidedLine line{row.integer(QStringLiteral("saleid")), row.text(QStringLiteral("barcode")),
                    int(row.integer(QStringLiteral("units"))), row.number(QStringLiteral("totalamount"))};

    // Department lines (barcode '0') have no working row. Every product has
    // one, short shelf codes (4011) included.
    if (line.barcode != QLatin1String("0"))
        ClearBarcode(invoiceId, line.barcode, line.units);
    m_db.ExecuteSql(QStringLiteral("update sale set voidcancel=1 where saleid=? and invoiceid=?"),
                    {line.saleid, invoiceId});
    m_db.ExecuteSql(QStringLiteral("update item set stock = stock + ? where barcode=?"),
                    {line.units, line.barcode});
    work.commit();
    return line;
}

void VoidCancelStore::CancelInvoice(qint64 invoiceId)
{
    Transaction work(m_db);
    for (const Row& r : m_db.query(QStringLiteral("select saleid, barcode, units, voidcancel from sale where "
                                                  "invoiceid=? order by saleid asc"),
                                   {invoiceId})) {
        // Voided lines got their stock back in VoidLine, so only live ones are added here. This
        // must run before the rows are all set to 2, since after that live and voided lines can no
        // longer be told apart.
        if (r.integer(QStringLiteral("voidcancel")) == 0)
            m_db.ExecuteSql(QStringLiteral("update item set stock = stock + ? where barcode=?"),
                            {r.integer(QStringLiteral("units")), r.text(QStringLiteral("barcode"))});
    }
    // Offer items go before their invoiceoffer rows, because the join needs those rows to find
    // them.
    m_db.ExecuteSql(
        QStringLiteral("delete from invoiceofferitems using invoiceofferitems inner join invoiceoffer on "
                       "invoiceofferitems.invoiceofferid=invoiceoffer.invoiceofferid where "
                       "invoiceoffer.invoiceid=?"),
        {invoiceId});
    m_db.ExecuteSql(QStringLiteral("delete from invoiceoffer where invoiceid=?"), {invoiceId});
    m_db.ExecuteSql(QStringLiteral("delete from invoicetaxes where invoiceid=?"), {invoiceId});
    m_db.ExecuteSql(QStringLiteral("update sale set voidcancel=2 where invoiceid=?"), {invoiceId});
    m_db.ExecuteSql(QStringLiteral("update invoice set cancel=1 where invoiceid=?"), {invoiceId});
    m_db.ExecuteSql(QStringLiteral("delete from tempitems where invoiceid=?"), {invoiceId});
    work.commit();
}
