/*
 * Runs the sale screen's database statements against the Database it is given: product lookups by
 * barcode, the rows an item or department line writes, attaching a customer to an invoice, and
 * reads of the catalogue keys. Each method issues its own queries and keeps no state between
 * calls. Only the item line groups its writes in a Transaction, which is committed after the last
 * of its three statements.
 */
#include "sales/linestore.h"

#include "core/database.h"

#include <cmath>

std::optional<SaleItem> LineStore::FindItem(const QString& code, QString* stock)
{
    const Rows rows = m_db.query(QStringLiteral("select * from item where barcode=?"), {code});
    // An unknown code returns nothing. When several item rows share the barcode, only the first
    // one returned is used.
    if (rows.isEmpty())
        return std::nullopt;
    const Row& r = rows.first();
    SaleItem item;
    item.barcode = code;
    item.costprice = r.number(QStringLiteral("costprice"));
    item.packunits = int(r.integer(QStringLiteral("packunits")));
    item.unitprice = r.number(QStringLiteral("unitprice"));
    item.description = r.text(QStringLiteral("description"));
    item.category = r.text(QStringLiteral("category"));
    // stock is optional, so a caller that passes null gets only the product.
    if (stock)
        *stock = r.text(QStringLiteral("stock"));
    return item;
}

void LineStore::InsertItemLine(qint64 invoiceId, const SaleItem& item, double price, int units, double lineTotal,
                               const QDate& date)
{
    // A pack size of 0 or less counts as 1, so the per-unit cost below never divides by zero; for
    // example, costprice 12.00 with packunits 6 is written as 2.00 per unit.
    const int packunits = item.packunits > 0 ? item.packunits : 1;
    const QString& code = item.barcode;
    Transaction tx(m_db);
    m_db.ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                   "totalamount,date,voidcancel,costprice) values(?,?,?,?,?,?,?,?,0,?)"),
                    {invoiceId, code, item.category, item.description, price, units, lineTotal, date,
                     item.costprice / packunits});
    // tempitems keeps one row per invoice and code, with the units sold (total) and the units
    // still free for offers (remain). A new line adds its units to both counts, so units an offer
    // already took stay taken.
    const Rows counted =
        m_db.query(QStringLiteral("select * from tempitems where invoiceid=? and barcode=?"), {invoiceId, code});
    if (counted.isEmpty()) {
        // The first line of a code on this invoice starts its row with units in both counts.
        m_db.ExecuteSql(QStringLiteral("insert into tempitems values(?,?,?,?)"), {invoiceId, code, units, units});
    } else {
        const Row& r = counted.first();
        m_db.ExecuteSql(QStringLiteral("update tempitems set total=?, remain=? where invoiceid=? and barcode=?"),
                        {r.integer(QStringLiteral("total")) + units, r.integer(QStringLiteral("remain")) + units,
                         invoiceId, code});
    }
    // Stock may go below 0: the till never refuses a sale for stock.
    m_db.ExecuteSql(QStringLiteral("update item set stock = stock - ? where barcode=?"), {units, code});
    // Committing only after the sale row, the count and the stock change keeps all three in step.
    tx.commit();
}

void LineStore::InsertDepartmentLine(qint64 invoiceId, const QString& department, double amount, int quantity,
                                     double lineTotal, const QDate& date)
{
    // Department lines skip the transaction, tempitems and stock. Barcode '0' is no product, the
    // department name fills both category and description, and no cost price is written.
    m_db.ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,"
                                   "totalamount,date,voidcancel) values(?,'0',?,?,?,?,?,?,0)"),
                    {invoiceId, department, department, amount, quantity, lineTotal, date});
}

std::optional<SaleCustomer> LineStore::AttachCustomerByCard(qint64 invoiceId, const QString& card)
{
    const Rows rows =
        m_db.query(QStringLiteral("select customerid,credit,creditlimit from customer where barcode=?"), {card});
    if (rows.isEmpty())
        return std::nullopt;
    const Row& r = rows.first();
    const SaleCustomer c{r.integer(QStringLiteral("customerid")), r.number(QStringLiteral("credit")),
                         r.number(QStringLiteral("creditlimit"))};
    // The invoice is changed only after the card is found, so an unknown card leaves it as it was.
    m_db.ExecuteSql(QStringLiteral("update invoice set customerid=? where invoiceid=?"), {c.customerid, invoiceId});
    return c;
}

std::optional<SaleCustomer> LineStore::AttachCustomer(qint64 invoiceId, qint64 customerid)
{
    const Rows rows =
        m_db.query(QStringLiteral("select credit,creditlimit from customer where customerid=?"), {customerid});
    if (rows.isEmpty())
        return std::nullopt;
    // As with the card lookup, an unknown id leaves the invoice row untouched.
    m_db.ExecuteSql(QStringLiteral("update invoice set customerid=? where invoiceid=?"), {customerid, invoiceId});
    return SaleCustomer{customerid, rows.first().number(QStringLiteral("credit")),
                        rows.first().number(QStringLiteral("creditlimit"))};
}

void LineStore::SaveCardPayment(qint64 invoiceId, double card, double cashback)
{
    m_db.ExecuteSql(QStringLiteral("update invoice set card=?, cashback=? where invoiceid=?"),
                    {card, cashback, invoiceId});
}

QList<LineStore::Department> LineStore::Departments()
{
    QList<Department> out;
    for (const Row& r : m_db.query(QStringLiteral("select * from category")))
        out.append({r.integer(QStringLiteral("categoryid")), r.text(QStringLiteral("name"))});
    return out;
}

QList<LineStore::Note> LineStore::Notes()
{
    QList<Note> out;
    for (const Row& r : m_db.query(QStringLiteral("select * from note")))
        out.append({r.integer(QStringLiteral("noteid")), r.text(QStringLiteral("description")),
                    int(std::lround(r.number(QStringLiteral("notevalue"))))});
    return out;
}

QList<SaleItemButton> LineStore::ItemButtons(const QString& departmentName, int count)
{
    QList<SaleItemButton> buttons;
    // Only items flagged addtopos=1 in that category are listed, in itemcode order. count goes
    // into the limit clause as text, not as a bound parameter.
    const Rows rows = m_db.query(QStringLiteral("select barcode,description,unitprice from item where category=? "
                                                "and addtopos=1 order by itemcode limit %1")
                                     .arg(count),
                                 {departmentName});
    for (const Row& r : rows)
        buttons.append({r.text(QStringLiteral("barcode")), r.text(QStringLiteral("description")),
                        r.number(QStringLiteral("unitprice"))});
    return buttons;
}
