/*
 * Works out an invoice's offers and taxes by reading tables one row at a time: each query asks for
 * the first row past the last key seen, so every step sees the writes of the steps before it.
 * CalculateOffer calls ClearOffer1 to undo applications spoiled by voids, then tries each active
 * offer on each basket line with free units through attempt, which claims units inside a
 * transaction. CalculateTaxes reads the remain counts and applications left behind and writes tax
 * lines through taxLines. Failures are shown through the till's messages.
 */
#include "pagedwalk.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "sales/enginefailure.h"
#include "sales/offerrule.h"
#include "sales/sqlnumber.h"

PagedWalk::PagedWalk(TillContext& till) : m_till(till) {}

// Undoes only the applications holding a product whose basket line has a negative remain; the
// others stay, with their units still claimed.
void PagedWalk::ClearOffer1(qint64 invoiceId)
{
    Database& db = m_till.db;
    qint64 lastApp = 0;
    // Applications are checked in ascending id, and units returned by one count before the next is
    // checked. Example: two applications each took 1 unit of a line with total 2, then a void of 1
    // leaves remain -1; undoing the first brings it to 0, so the second is kept.
    for (;;) {
        const Rows app = db.RunQuery(QStringLiteral("select * from invoiceoffer where invoiceofferid > ? and invoiceid=? "
                                                    "order by invoiceofferid asc limit 1"),
                                     {lastApp, invoiceId});
        if (app.isEmpty())
            break;
        const qint64 id = app[0].integer(QStringLiteral("invoiceofferid"));
        lastApp = id;
        QString lastBarcode = QStringLiteral("0");
        bool spoiled = false;
        for (;;) {
            const Rows item = db.RunQuery(QStringLiteral("select * from invoiceofferitems where barcode > ? and invoiceofferid = ? "
                                                         "order by barcode asc limit 1"),
                                          {lastBarcode, id});
            if (item.isEmpty())
                break;
            lastBarcode = item[0].text(QStringLiteral("barcode"));
            if (!db.RunQuery(QStringLiteral("select * from tempitems where remain < 0 and barcode=? and invoiceid = ?"),
                             {lastBarcode, invoiceId})
                     .isEmpty()) {
                spoiled = true;
                break;
            }
        }
        if (!spoiled)
            continue;
        // Each product of a spoiled application gets its quantity back on its basket line, group
        // by group, before the rows are deleted.
        qint64 lastGroup = 0;
        for (;;) {
            const Rows group = db.RunQuery(QStringLiteral("select groupno from invoiceofferitems where groupno > ? and "
                                                          "invoiceofferid=? order by groupno asc limit 1"),
                                           {lastGroup, id});
            if (group.isEmpty())
                break;
            lastGroup = group[0].integer(QStringLiteral("groupno"));
            QString last = QStringLiteral("0");
            for (;;) {
                const Rows item = db.RunQuery(QStringLiteral("select * from invoiceofferitems where barcode > ? and invoiceofferid = ? "
                                                             "and groupno = ? order by barcode asc limit 1"),
                                              {last, id, lastGroup});
                if (item.isEmpty())
                    break;
                last = item[0].text(QStringLiteral("barcode"));
                db.ExecuteSql(QStringLiteral("update tempitems set remain= remain + ? where barcode=? and invoiceid=?"),
                              {item[0].integer(QStringLiteral("quantity")), last, invoiceId});
            }
        }
        // The item rows go with the application, so the tax pass no longer charges them.
        db.ExecuteSql(QStringLiteral("delete from invoiceofferitems where invoiceofferid=?"), {id});
        db.ExecuteSql(QStringLiteral("delete from invoiceoffer where invoiceofferid=?"), {id});
    }
    // When called from CalculateOffer the flag has just been cleared, so code 11 reports a failure
    // met while clearing.
    if (m_till.session.QueryFailed)
        m_till.messages.ShowError(EngineFailure::codeText(11));
}

// Tries to apply the offer once and returns whether it did. The placeholder row, the item rows and
// the remain updates share one transaction, and every false return rolls it back, so a failed
// attempt leaves the tables as they were.
bool PagedWalk::attempt(qint64 invoiceId, qint64 offerid)
{
    Database& db = m_till.db;
    db.BeginTransaction();
    // The row starts with only invoiceid; offer, name and amounts are written only once every
    // group is met.
    const qint64 id = db.insert(QStringLiteral("insert into invoiceoffer(invoiceid) values(?)"), {invoiceId});
    if (id <= 0) {
        m_till.messages.ShowError(OfferEngine::promotionProblemText());
        db.RollbackTransaction();
        return false;
    }
    double costTotal = 0;
    double reductionTotal = 0;
    qint64 lastGroup = 0;
    // Every group, in ascending groupno, must be filled or the attempt fails; an offer with no
    // group rows never applies, since its reduction stays zero.
    for (;;) {
        const Rows group = db.RunQuery(QStringLiteral("select * from offergroup where offerid=? and groupno>? order by groupno asc limit 1"),
                                       {offerid, lastGroup});
        if (group.isEmpty())
            break;
        const qint64 groupno = group[0].integer(QStringLiteral("groupno"));
        lastGroup = groupno;
        const int q = int(group[0].integer(QStringLiteral("units")));
        const int type = int(group[0].integer(QStringLiteral("type")));
        const double amount = group[0].number(QStringLiteral("amount"));
        int collected = 0;
        bool filled = false;
        QString last = QStringLiteral("0");
        // Products of the group are taken in barcode order, drawing free units from each until q
        // is reached; lines with nothing free are passed over.
        for (;;) {
            const Rows product = db.RunQuery(QStringLiteral("select * from offeritem where offerid=? and barcode > ? and activate = 'Yes' "
                                                            "and groupno = ? order by barcode asc limit 1"),
                                             {offerid, last, groupno});
            if (product.isEmpty())
                break;
            const QString p = product[0].text(QStringLiteral("barcode"));
            last = p;
            const Rows basket = db.RunQuery(QStringLiteral("select * from tempitems where barcode=? and remain > 0 and invoiceid = ?"),
                                            {p, invoiceId});
            if (basket.isEmpty())
                continue;
            const int r = int(basket[0].integer(QStringLiteral("remain")));
            const Rows item = db.RunQuery(QStringLiteral("select unitprice from item where barcode=?"), {p});
            if (item.isEmpty()) {
                m_till.messages.ShowError(OfferEngine::productNotFoundText());
                db.RollbackTransaction();
                return false;
            }
            const double price = item[0].number(QStringLiteral("unitprice"));
            // n is what this line gives: all r while still short of q, else only what is missing.
            // Example: q 3 over lines with remain 2 then 5 takes 2 (remain to 0, collected 2) and
            // then 1 (remain to 4), filling the group.
            const int n = collected + r < q ? r : q - collected;
            const OfferRule::Share share = OfferRule::apply(type, q, amount, price, n);
            costTotal += share.cost;
            reductionTotal += share.reduction;
            db.ExecuteSql(QStringLiteral("insert into invoiceofferitems values(?,?,?,?,?,?,0)"),
                          {id, groupno, p, asWritten(share.cost), asWritten(share.reduction), n});
            // When collected plus r equals q exactly the else branch runs, so the line is emptied
            // and the group counts as filled.
            if (collected + r < q) {
                db.ExecuteSql(QStringLiteral("update tempitems set remain = 0 where barcode=? and invoiceid = ?"), {p, invoiceId});
                collected += r;
            } else {
                db.ExecuteSql(QStringLiteral("update tempitems set remain = ? where barcode=? and invoiceid = ?"), {r - n, p, invoiceId});
                filled = true;
                break;
            }
        }
        // A group that ran out of products undoes the placeholder and every unit claimed for
        // earlier groups.
        if (!filled) {
            db.RollbackTransaction();
            return false;
        }
    }
    // An offer that would give no reduction is rolled back too, so it leaves no row even when all
    // its groups were met.
    if (reductionTotal > 0) {
        const Rows offer = db.RunQuery(QStringLiteral("select * from offer where offerid=?"), {offerid});
        if (offer.isEmpty()) {
            m_till.messages.ShowError(OfferEngine::offerNotFoundText());
            db.RollbackTransaction();
            return false;
        }
        db.ExecuteSql(QStringLiteral("update invoiceoffer set offerid=?, description=?, actualamount=?, reduction=?, refunded=0 "
                                     "where invoiceofferid=?"),
                      {offerid, offer[0].text(QStringLiteral("Name")), asWritten(costTotal), asWritten(reductionTotal), id});
        db.CommitTransaction();
        return true;
    }
    db.RollbackTransaction();
    return false;
}

// Rebuilds the invoice's applications and returns one grid row per offer plus the total reduction;
// ok turns false only when a DbError is caught.
OfferEngine::Result PagedWalk::CalculateOffer(qint64 invoiceId)
{
    Database& db = m_till.db;
    // Cleared here so codes 11 and 8 report only failures from this run.
    m_till.session.QueryFailed = 0;
    OfferEngine::Result res;
    try {
        ClearOffer1(invoiceId);
        QString last = QStringLiteral("0");
        for (;;) {
            const Rows basket = db.RunQuery(QStringLiteral("select * from tempitems where invoiceid=? and barcode > ? "
                                                           "order by barcode asc limit 1"),
                                            {invoiceId, last});
            if (basket.isEmpty())
                break;
            const QString b = basket[0].text(QStringLiteral("barcode"));
            last = b;
            // Lines are read fresh, so units claimed by an offer started from an earlier line are
            // already gone here.
            if (basket[0].integer(QStringLiteral("remain")) <= 0)
                continue;
            qint64 lastOffer = 0;
            for (;;) {
                const Rows offer = db.RunQuery(QStringLiteral("select * from offeritem where barcode=? and activate='Yes' and "
                                                              "offerid > ? order by offerid asc limit 1"),
                                               {b, lastOffer});
                if (offer.isEmpty())
                    break;
                const qint64 o = offer[0].integer(QStringLiteral("offerid"));
                // lastOffer moves on only after a failure, so a successful offer is tried again
                // and applies as many times as the basket fills it. Example: a 2-unit group over a
                // line of 5 applies twice, each giving a reduction, and fails on the third try
                // with 1 unit left.
                if (!attempt(invoiceId, o))
                    lastOffer = o;
            }
        }
        // count(*) is how many times the offer applied; above one the description gets that count
        // and an X in front, as in 2XName. The code is -D with the offer id, the amount the summed
        // reduction with a minus sign.
        for (const Row& r : db.RunQuery(QStringLiteral("select offerid, description, sum(reduction) as reduction, count(*) as units  "
                                                       "from invoiceoffer where invoiceid=? group by offerid"),
                                        {invoiceId})) {
            const qint64 units = r.integer(QStringLiteral("units"));
            const QString description = units <= 1 ? r.text(QStringLiteral("description"))
                                                   : QString::number(units) + QLatin1Char('X') + r.text(QStringLiteral("description"));
            res.rows.append({QStringLiteral("-D") + r.text(QStringLiteral("offerid")), description,
                             QLatin1Char('-') + Fmt::Number(r.number(QStringLiteral("reduction")))});
        }
        const Rows total = db.RunQuery(QStringLiteral("select sum(reduction) as totalreduction from invoiceoffer where invoiceid=?"),
                                       {invoiceId});
        // sum over no applications gives NULL, so OfferTotal keeps the value Result started with.
        if (!total.isEmpty() && !total[0].isNull(QStringLiteral("totalreduction")))
            res.OfferTotal = total[0].number(QStringLiteral("totalreduction"));
    } catch (const DbError& e) {
        // A DbError can come from inside attempt, so its open transaction is rolled back rather
        // than left open.
        if (db.inTransaction())
            db.RollbackTransaction();
        m_till.messages.ShowError(e.text());
        res.ok = false;
    }
    if (m_till.session.QueryFailed)
        m_till.messages.ShowError(EngineFailure::codeText(8));
    return res;
}

// Writes one invoicetaxes row per tax linked to barcode, in ascending taxid; amount turns the
// tax's value into the row's total, and invoiceofferid ties the row to an application or is 0 for
// units at the unit price.
void PagedWalk::taxLines(qint64 invoiceId, const QString& barcode, int units, qint64 invoiceofferid,
                         const std::function<double(double)>& amount)
{
    Database& db = m_till.db;
    qint64 lastTax = 0;
    for (;;) {
        const Rows link = db.RunQuery(QStringLiteral("select * from itemtax where barcode=? and taxid > ? order by taxid asc limit 1"),
                                      {barcode, lastTax});
        if (link.isEmpty())
            break;
        lastTax = link[0].integer(QStringLiteral("taxid"));
        const Rows tax = db.RunQuery(QStringLiteral("select * from tax where taxid=?"), {lastTax});
        // A link to a missing tax shows an error and skips only that tax; lastTax has already
        // moved, so the walk goes on.
        if (tax.isEmpty()) {
            m_till.messages.ShowError(TaxEngine::taxNotFoundText());
            continue;
        }
        db.ExecuteSql(QStringLiteral("insert into invoicetaxes values(?,?,?,?,?,?,0,?)"),
                      {invoiceId, barcode, lastTax, tax[0].text(QStringLiteral("description")),
                       asWritten(amount(tax[0].number(QStringLiteral("value")))), units, invoiceofferid});
    }
}

// Replaces the invoice's tax lines and returns one grid row per tax plus the total. Free units are
// taxed at the unit price and claimed units at their application's amount, so the split relies on
// remain and the applications agreeing, as CalculateOffer leaves them.
TaxEngine::Result PagedWalk::CalculateTaxes(qint64 invoiceId)
{
    Database& db = m_till.db;
    TaxEngine::Result res;
    try {
        // Old lines go first, so a rerun replaces them instead of adding to them.
        db.ExecuteSql(QStringLiteral("delete from invoicetaxes where invoiceid=?"), {invoiceId});
        m_till.session.QueryFailed = 0;
        QString last = QStringLiteral("0");
        for (;;) {
            const Rows basket = db.RunQuery(QStringLiteral("select * from tempitems where barcode > ? and invoiceid=? "
                                                           "order by barcode asc limit 1"),
                                            {last, invoiceId});
            if (basket.isEmpty())
                break;
            last = basket[0].text(QStringLiteral("barcode"));
            const int remain = int(basket[0].integer(QStringLiteral("remain")));
            if (remain < 1)
                continue;
            const Rows item = db.RunQuery(QStringLiteral("select * from item where barcode=?"), {last});
            if (item.isEmpty())
                continue; // no price: no line at the product's own price
            const double price = item[0].number(QStringLiteral("unitprice"));
            // Example: 2 free units at 1.25 with a tax value of 0.2 give 2 × 0.2 × 1.25 = 0.5.
            taxLines(invoiceId, last, remain, 0, [&](double value) { return remain * value * price; });
        }
        qint64 lastApp = 0;
        for (;;) {
            const Rows app = db.RunQuery(QStringLiteral("select * from invoiceoffer where invoiceid=? and invoiceofferid > ? "
                                                        "order by invoiceofferid asc limit 1"),
                                         {invoiceId, lastApp});
            if (app.isEmpty())
                break;
            lastApp = app[0].integer(QStringLiteral("invoiceofferid"));
            qint64 lastGroup = 0;
            for (;;) {
                const Rows group = db.RunQuery(QStringLiteral("select * from invoiceofferitems where invoiceofferid=? and groupno > ? "
                                                              "order by groupno asc limit 1"),
                                               {lastApp, lastGroup});
                if (group.isEmpty())
                    break;
                lastGroup = group[0].integer(QStringLiteral("groupno"));
                QString lastBarcode = QStringLiteral("0");
                for (;;) {
                    const Rows item = db.RunQuery(QStringLiteral("select * from invoiceofferitems where invoiceofferid=? and groupno=? "
                                                                 "and barcode > ? order by barcode asc limit 1"),
                                                  {lastApp, lastGroup, lastBarcode});
                    if (item.isEmpty())
                        break;
                    lastBarcode = item[0].text(QStringLiteral("barcode"));
                    const double actual = item[0].number(QStringLiteral("actualamount"));
                    // Claimed units are taxed on actualamount, the cost the offer charged for
                    // them, not on the unit price, and the row keeps the application's id.
                    taxLines(invoiceId, lastBarcode, int(item[0].integer(QStringLiteral("quantity"))), lastApp,
                             [&](double value) { return actual * value; });
                }
            }
        }
        // One grid row per tax id: code -T with the id, the tax name, and the summed total.
        for (const Row& r : db.RunQuery(QStringLiteral("select sum(total) as totalamount, taxid, taxname from invoicetaxes "
                                                       "where invoiceid=? group by taxid"),
                                        {invoiceId}))
            res.rows.append({QStringLiteral("-T") + r.text(QStringLiteral("taxid")), r.text(QStringLiteral("taxname")),
                             Fmt::Number(r.number(QStringLiteral("totalamount")))});
        const Rows total = db.RunQuery(QStringLiteral("select sum(total) as totaltax from invoicetaxes where invoiceid=?"), {invoiceId});
        if (!total.isEmpty() && !total[0].isNull(QStringLiteral("totaltax")))
            res.TotalTax = total[0].number(QStringLiteral("totaltax"));
    } catch (const DbError& e) {
        // This pass opens no transaction, so only the message and ok are set.
        m_till.messages.ShowError(e.text());
        res.ok = false;
    }
    if (m_till.session.QueryFailed)
        m_till.messages.ShowError(EngineFailure::codeText(9));
    return res;
}
