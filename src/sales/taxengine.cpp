/*
 * Works out an invoice's taxes from each product's tax links. Units at their own price and units
 * consumed by offers each become tax lines. These lines replace the invoice's rows in invoicetaxes
 * within one transaction and are summed per tax into grid rows coded -T<taxid>. TaxLinks reads the
 * links once per calculation. summarise serves both a fresh calculation and TaxRows, which reads
 * the stored lines back. CalculatePaperTax takes the same path for a paper invoice's sale lines
 * and also writes its totals.
 */
#include "sales/taxengine.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "sales/barcodekey.h"
#include "sales/bulkinsert.h"
#include "sales/enginefailure.h"
#include "sales/sqlnumber.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace {

// One tax linked to a product. found is false when itemtax names a taxid with no tax row, and
// value is multiplied into the line's amount.
struct TaxLink {
    qint64 taxid = 0;
    bool found = false;
    QString description;
    double value = 0;
};

// One row of invoicetaxes. invoiceofferid is 0 for units at their own price and holds the offer's
// id for units an offer consumed.
struct TaxLine {
    QString barcode;
    qint64 taxid = 0;
    QString taxname;
    double total = 0;
    int units = 0;
    qint64 invoiceofferid = 0;
};

/// The tax links of a set of products (given as a subquery of barcodes),
/// each distinct taxid once, ascending.
class TaxLinks {
public:
    // productsSql must select a barcode column, and params must fill its placeholders. Rows come
    // ordered by barcode and then taxid, so a repeated taxid for the same key comes straight after
    // the first and is dropped, and each key's links stay in ascending taxid.
    TaxLinks(Database& db, const QString& productsSql, const QVariantList& params)
    {
        QString lastKey;
        qint64 lastTaxid = 0;
        for (const Row& r : db.query(QStringLiteral("select p.barcode as product, it.taxid, tx.taxid as found, tx.description, tx.value "
                                                    "from (")
                                         + productsSql
                                         + QStringLiteral(") p inner join itemtax it on it.barcode = p.barcode "
                                                          "left join tax tx on tx.taxid = it.taxid where it.taxid > 0 "
                                                          "order by p.barcode asc, it.taxid asc"),
                                     params)) {
            const QString key = barcodeKey(r.text(QStringLiteral("product")));
            TaxLink link;
            link.taxid = r.integer(QStringLiteral("taxid"));
            if (key == lastKey && link.taxid == lastTaxid)
                continue;
            lastKey = key;
            lastTaxid = link.taxid;
            link.found = !r.isNull(QStringLiteral("found"));
            link.description = r.text(QStringLiteral("description"));
            link.value = r.number(QStringLiteral("value"));
            m_links[key].append(link);
        }
    }

    /// Appends one line per existing tax of the product; `amount` turns a
    /// tax value into the line's total. A vanished tax is reported.
    template <typename Amount>
    void addLines(QList<TaxLine>& lines, Messages& messages, const QString& barcode, int units, qint64 invoiceofferid,
                  Amount amount) const
    {
        // The lookup uses barcodeKey, just as the links were stored. A product with no links adds
        // no line.
        const auto it = m_links.constFind(barcodeKey(barcode));
        if (it == m_links.constEnd())
            return;
        for (const TaxLink& link : *it) {
            // A missing tax shows the error once for each line that needs it and adds nothing,
            // while the product's other taxes still go in.
            if (!link.found) {
                messages.ShowError(TaxEngine::taxNotFoundText());
                continue;
            }
            // asWritten stores the total as its decimal text reads, so sums of stored totals match
            // the printed figures.
            lines.append({barcode, link.taxid, link.description, asWritten(amount(link.value)), units, invoiceofferid});
        }
    }

private:
    QHash<QString, QList<TaxLink>> m_links;
};

// All lines go in through one BulkInsert, and the seventh column of each row is written as 0.
void writeLines(Database& db, qint64 invoiceId, const QList<TaxLine>& lines)
{
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    for (const TaxLine& l : lines)
        rows.append({invoiceId, l.barcode, l.taxid, l.taxname, l.total, l.units, l.invoiceofferid});
    BulkInsert::run(db, QStringLiteral("insert into invoicetaxes values"), QStringLiteral("(?,?,?,?,?,?,0,?)"), rows);
}

// Lines are grouped by taxid in a QMap, so rows come out in ascending taxid. The first taxname
// seen for a taxid names its row.
TaxEngine::Result summarise(const QList<TaxLine>& lines)
{
    struct Sum {
        QString taxname;
        double total = 0;
    };
    QMap<qint64, Sum> byTax;
    for (const TaxLine& l : lines) {
        auto it = byTax.find(l.taxid);
        if (it == byTax.end())
            it = byTax.insert(l.taxid, {l.taxname, 0});
        it->total += l.total;
    }
    TaxEngine::Result res;
    qint64 totalPence = 0;
    for (auto it = byTax.cbegin(); it != byTax.cend(); ++it) {
        // Each tax is rounded once on the invoice's whole amount of it, as
        // the receipt prints it.
        const qint64 pence = Fmt::Pence(it->total);
        // Example: two lines of tax 5 at 0.333 each sum to 0.666, which gives a single row -T5 of
        // 0.67; rounding each line first would give 0.66.
        res.rows.append({QStringLiteral("-T") + QString::number(it.key()), it->taxname, Fmt::Money(double(pence) / 100)});
        totalPence += pence;
    }
    // TotalTax is summed in whole pence, so it equals the sum of the printed rows.
    res.TotalTax = double(totalPence) / 100;
    return res;
}

} // namespace

TaxEngine::TaxEngine(TillContext& till) : m_till(till) {}

TaxEngine::Result TaxEngine::CalculateTaxes(qint64 invoiceId)
{
    m_till.session.QueryFailed = 0;
    Database& db = m_till.db;
    try {
        // remain is the number of units at their own price. The left join keeps a barcode with no
        // item row, which the loop then skips. Only barcodes above '0' are taxed.
        const Rows basket = db.query(QStringLiteral("select t.barcode, t.remain, it.itemcode, it.unitprice from tempitems t "
                                                    "left join item it on it.barcode = t.barcode "
                                                    "where t.invoiceid=? and t.barcode > '0' order by t.barcode asc"),
                                     {invoiceId});
        // Offer group 0 is left out. actualamount is what the consumed units cost under the offer.
        const Rows consumed = db.query(
            QStringLiteral("select i.invoiceofferid, i.groupno, i.barcode, i.actualamount, i.quantity from invoiceofferitems i "
                           "inner join invoiceoffer o on i.invoiceofferid=o.invoiceofferid "
                           "where o.invoiceid=? and i.groupno > 0 and i.barcode > '0' "
                           "order by i.invoiceofferid asc, i.groupno asc, i.barcode asc"),
            {invoiceId});
        QList<TaxLine> lines;
        // The links are read only when there is something to tax. With both lists empty, no lines
        // are made and the stored taxes are simply cleared.
        if (!basket.isEmpty() || !consumed.isEmpty()) {
            const TaxLinks links(db,
                                 QStringLiteral("select barcode from tempitems where invoiceid=? union select i.barcode "
                                                "from invoiceofferitems i inner join invoiceoffer o on "
                                                "i.invoiceofferid=o.invoiceofferid where o.invoiceid=?"),
                                 {invoiceId, invoiceId});
            // Units at their own price. Without an item row there is no price.
            for (const Row& r : basket) {
                const int remain = int(r.integer(QStringLiteral("remain")));
                if (remain < 1 || r.isNull(QStringLiteral("itemcode")))
                    continue;
                const double price = r.number(QStringLiteral("unitprice"));
                links.addLines(lines, m_till.messages, r.text(QStringLiteral("barcode")), remain, 0,
                               [&](double value) { return remain * value * price; });
            }
            // Units consumed by offers, on what they cost under the offer.
            QString lastKey;
            for (const Row& r : consumed) {
                const qint64 id = r.integer(QStringLiteral("invoiceofferid"));
                const QString barcode = r.text(QStringLiteral("barcode"));
                // Rows sharing an offer, group and barcode key are taxed once, on the first row's
                // actualamount. Only a repeat that follows straight after the first is skipped.
                const QString key = QString::number(id) + QLatin1Char('\t') + r.text(QStringLiteral("groupno"))
                                    + QLatin1Char('\t') + barcodeKey(barcode);
                if (key == lastKey)
                    continue;
                lastKey = key;
                const double actual = r.number(QStringLiteral("actualamount"));
                links.addLines(lines, m_till.messages, barcode, int(r.integer(QStringLiteral("quantity"))), id,
                               [&](double value) { return actual * value; });
            }
        }
        // Clearing and writing share one transaction, so a failed write leaves the previous taxes
        // in place.
        Transaction tx(db);
        ClearTaxes(invoiceId);
        writeLines(db, invoiceId, lines);
        tx.commit();
        return summarise(lines);
    } catch (const DbError& e) {
        // On a database error, the result comes from EngineFailure::failedResult, which is given a
        // fallback that reads the stored taxes through TaxRows.
        return EngineFailure::failedResult<Result>(m_till, e, 9, [&] { return TaxRows(invoiceId); });
    }
}

void TaxEngine::ClearTaxes(qint64 invoiceId)
{
    m_till.db.ExecuteSql(QStringLiteral("delete from invoicetaxes where invoiceid=?"), {invoiceId});
}

// Reads invoicetaxes without recalculating. Because summarise rounds the same way, this gives the
// rows CalculateTaxes last produced.
TaxEngine::Result TaxEngine::TaxRows(qint64 invoiceId)
{
    QList<TaxLine> lines;
    for (const Row& r : m_till.db.query(QStringLiteral("select taxid, taxname, total from invoicetaxes where invoiceid=?"), {invoiceId}))
        lines.append({QString(), r.integer(QStringLiteral("taxid")), r.text(QStringLiteral("taxname")),
                      r.number(QStringLiteral("total")), 0, 0});
    return summarise(lines);
}

bool TaxEngine::CalculatePaperTax(qint64 paperInvoiceId)
{
    m_till.session.QueryFailed = 0;
    Database& db = m_till.db;
    try {
        // Paper invoices use no tempitems and no offers. Units are summed per barcode straight
        // from sale, so lines with negative units offset positive ones before tax is worked out.
        const Rows products = db.query(QStringLiteral("select sum(units) as units, barcode, unitprice from sale "
                                                      "where barcode > '0' and invoiceid=? group by barcode order by barcode asc"),
                                       {paperInvoiceId});
        QList<TaxLine> lines;
        if (!products.isEmpty()) {
            const TaxLinks links(db, QStringLiteral("select distinct barcode from sale where invoiceid=? and barcode > '0'"),
                                 {paperInvoiceId});
            for (const Row& r : products) {
                const int units = int(r.integer(QStringLiteral("units")));
                if (units < 1)
                    continue;
                const double price = r.number(QStringLiteral("unitprice"));
                links.addLines(lines, m_till.messages, r.text(QStringLiteral("barcode")), units, 0,
                               [&](double value) { return units * value * price; });
            }
        }
        const double taxTotal = summarise(lines).TotalTax;
        const double salesTotal =
            db.scalar(QStringLiteral("select sum(totalamount) as totalamount from sale where invoiceid=?"), {paperInvoiceId}).toDouble();
        Transaction tx(db);
        ClearTaxes(paperInvoiceId);
        writeLines(db, paperInvoiceId, lines);
        // total holds the sales alone, while nettotal, layaway and the allocation hold sales plus
        // tax. Example: sales of 10.00 and tax of 2.00 give a total of 10.00 and 12.00 for the
        // other three.
        db.ExecuteSql(QStringLiteral("update invoice set total = ?, nettotal = ?, layaway = ? where invoiceid = ?"),
                      {Fmt::RoundMoney(salesTotal), Fmt::RoundMoney(salesTotal + taxTotal), Fmt::RoundMoney(salesTotal + taxTotal), paperInvoiceId});
        db.ExecuteSql(QStringLiteral("update paperallocation set total = ? where invoiceid = ?"), {Fmt::RoundMoney(salesTotal + taxTotal), paperInvoiceId});
        tx.commit();
        return true;
    } catch (const DbError& e) {
        // There is no fallback here: the caller learns of the failure only from the false return.
        EngineFailure::report(m_till, e, 9);
        return false;
    }
}

bool TaxEngine::isTaxRow(const QString& code)
{
    // The match is not anchored, so it accepts "-T5" and any code that holds "-T" followed by a
    // digit.
    static const QRegularExpression taxCode(QStringLiteral("-T\\d+"));
    return taxCode.match(code).hasMatch();
}

QString TaxEngine::taxNotFoundText()
{
    return QStringLiteral("Invoice Error. Tax details not found in database");
}
