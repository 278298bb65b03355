/*
 * Decides which multi-buy offers apply to an invoice and keeps its stored applications in step
 * with its basket. OfferState loads the basket from tempitems, the invoice's earlier applications,
 * and the groups and products of every switched-on offer that holds a basket product. It then
 * undoes applications a void has spoiled, walks the basket trying offers, and writes deletions,
 * new applications and changed remain counts in one transaction. The steps must run in that order:
 * applyOffers uses the remains undoSpoiled restored, and result must follow write so new
 * applications count. CalculateOffer runs every step, ClearOffer1 only the undo, OfferRows only
 * reads, and SaveOfferDeductions turns stored reductions into negative sale lines.
 */
#include "sales/offerengine.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "sales/barcodekey.h"
#include "sales/bulkinsert.h"
#include "sales/enginefailure.h"
#include "sales/offerrule.h"
#include "sales/sqlnumber.h"

#include <QHash>
#include <cstdlib>
#include <QMap>

namespace {

// One tempitems row. remain counts units no application has taken yet, and loadedRemain keeps the
// value read so that write() updates only lines that changed.
struct BasketLine {
    QString barcode;
    int remain = 0;
    int loadedRemain = 0;
    bool walked = false; // the basket walk starts after "0"
};

// One invoiceofferitems row of an application. For stored rows the two walked flags come from SQL,
// and cost and reduction are not read; new rows have both flags true and carry their cost and
// reduction.
struct ConsumedUnits {
    int groupno = 0;
    QString barcode;
    double cost = 0;
    double reduction = 0;
    int quantity = 0;
    bool barcodeWalked = true; // barcode > "0"
    bool groupWalked = true;   // groupno > 0
};

// One invoiceoffer row. id stays 0 for a new application until write() reads back the inserted
// ids.
struct Application {
    qint64 id = 0;
    qint64 offerid = 0;
    QString description;
    double actualamount = 0;
    double reduction = 0;
    QList<ConsumedUnits> items;
};

// priced is true when an item row exists for the barcode, and price is that row's unitprice.
struct Product {
    QString barcode;
    int basket = -1; // index of its basket line, -1 when not in the basket
    bool priced = false;
    double price = 0;
};

// type and amount are passed unchanged to OfferRule::apply, together with units, the product's
// price and the units taken.
struct Group {
    int groupno = 0;
    int units = 0;
    int type = 0;
    double amount = 0;
    QList<Product> products; // ascending barcode, each once
};

// named is false when offergroup rows point to an offer id that has no offer row. Such an offer
// can still fill, but attempt() refuses it.
struct Offer {
    bool named = false;
    QString name;
    QList<Group> groups; // ascending groupno, each once
};

// walked is computed by the database, so "above '0'" uses the same string comparison as the
// ordering. Department lines, with barcode '0', are never walked.
const QString kBasket = QStringLiteral("select barcode, remain, barcode > '0' as walked from tempitems "
                                            "where invoiceid=? order by barcode asc");

// The switched-on offers that contain a basket product (any group).
const QString kBasketOffers = QStringLiteral("select x.offerid from offeritem x inner join tempitems b on b.barcode = x.barcode "
                                             "where b.invoiceid = ? and b.barcode > '0' and x.activate = 'Yes'");

/// The invoice's basket and applications, and the offers that may apply,
/// held in memory while the engine decides.
class OfferState {
public:
    OfferState(Database& db, qint64 invoiceId) : m_db(db), m_invoiceId(invoiceId) {}

    void loadBasket()
    {
        // Lines keep the query's barcode order, which is the order applyOffers walks them in.
        // m_basketIndex finds a line through barcodeKey of its barcode.
        for (const Row& r : m_db.query(kBasket, {m_invoiceId})) {
            BasketLine line;
            line.barcode = r.text(QStringLiteral("barcode"));
            line.remain = line.loadedRemain = int(r.integer(QStringLiteral("remain")));
            line.walked = r.integer(QStringLiteral("walked")) != 0;
            m_basketIndex.insert(barcodeKey(line.barcode), int(basket.size()));
            basket.append(line);
        }
    }

    void loadApplications()
    {
        // Maps an invoiceofferid to its position in applications, so that consumed rows can be
        // attached to their application.
        QHash<qint64, int> index;
        for (const Row& r : m_db.query(QStringLiteral("select invoiceofferid, offerid, description, actualamount, reduction "
                                                      "from invoiceoffer where invoiceid=? order by invoiceofferid asc"),
                                       {m_invoiceId})) {
            Application a;
            a.id = r.integer(QStringLiteral("invoiceofferid"));
            a.offerid = r.integer(QStringLiteral("offerid"));
            a.description = r.text(QStringLiteral("description"));
            a.actualamount = r.number(QStringLiteral("actualamount"));
            a.reduction = r.number(QStringLiteral("reduction"));
            index.insert(a.id, int(applications.size()));
            applications.append(a);
        }
        // What each application consumed matters only when a void has
        // spoiled something.
        bool spoiled = false;
        for (const BasketLine& line : basket)
            spoiled = spoiled || line.remain < 0;
        // Without a negative remain, items stay empty and undoSpoiled keeps every application.
        // OfferRows relies on this, since it loads no basket.
        if (!spoiled || applications.isEmpty())
            return;
        for (const Row& r : m_db.query(
                 QStringLiteral("select i.invoiceofferid, i.groupno, i.barcode, i.quantity, "
                                "i.barcode > '0' as barcodewalked, i.groupno > 0 as groupwalked from invoiceofferitems i "
                                "inner join invoiceoffer o on i.invoiceofferid=o.invoiceofferid where o.invoiceid=? "
                                "order by i.invoiceofferid asc, i.groupno asc, i.barcode asc"),
                 {m_invoiceId})) {
            const auto it = index.constFind(r.integer(QStringLiteral("invoiceofferid")));
            // Consumed rows whose application was not loaded are skipped.
            if (it == index.constEnd())
                continue;
            ConsumedUnits c;
            c.groupno = int(r.integer(QStringLiteral("groupno")));
            c.barcode = r.text(QStringLiteral("barcode"));
            c.quantity = int(r.integer(QStringLiteral("quantity")));
            c.barcodeWalked = r.integer(QStringLiteral("barcodewalked")) != 0;
            c.groupWalked = r.integer(QStringLiteral("groupwalked")) != 0;
            applications[*it].items.append(c);
        }
    }

    /// Undoes every application that consumed a product now below 0, oldest
    /// first; giving units back may mend later applications, which then stay.
    void undoSpoiled()
    {
        // Example: product A has remain -1. Application 1 took 2 of A, so it is undone and A goes
        // back to 1. Application 2 also took A but now sees 1, so it is kept.
        QList<Application> kept;
        for (const Application& a : std::as_const(applications)) {
            bool spoiled = false;
            for (const ConsumedUnits& c : a.items) {
                const int line = basketLine(c.barcode);
                // Stored rows whose barcode is not above '0', or is not in the basket, never spoil
                // an application.
                if (c.barcodeWalked && line >= 0 && basket[line].remain < 0) {
                    spoiled = true;
                    break;
                }
            }
            if (!spoiled) {
                kept.append(a);
                continue;
            }
            QString lastGroupKey;
            for (const ConsumedUnits& c : a.items) {
                // Each (group, barcode) gives back once, as the walk visits it once.
                const QString key = QString::number(c.groupno) + QLatin1Char('\t') + barcodeKey(c.barcode);
                // Rows are ordered by group, then barcode, so a doubled row sits next to its twin
                // and only the first of them counts. Rows that were not walked give nothing back.
                if (!c.barcodeWalked || !c.groupWalked || key == lastGroupKey)
                    continue;
                lastGroupKey = key;
                const int line = basketLine(c.barcode);
                if (line >= 0)
                    basket[line].remain += c.quantity;
            }
            // write() deletes the undone ids. The application is left out of applications, so
            // result() no longer shows it.
            undone.append(a.id);
        }
        applications = kept;
    }

    void loadOffers()
    {
        // byBarcode matches the joined tempitems barcode by exact text, unlike basketLine, which
        // goes through barcodeKey.
        QHash<QString, int> byBarcode;
        for (int i = 0; i < basket.size(); ++i)
            byBarcode.insert(basket[i].barcode, i);

        // Groups first, then their products.
        for (const Row& r : m_db.query(QStringLiteral("select g.offerid, g.groupno, g.units, g.type, g.amount, o.offerid as found, o.name "
                                                      "from offergroup g left join offer o on o.offerid = g.offerid "
                                                      "where g.groupno > 0 and g.offerid in (")
                                           + kBasketOffers + QStringLiteral(") order by g.offerid asc, g.groupno asc"),
                                       {m_invoiceId})) {
            // operator[] creates the offer on its first group row. named and name are read again
            // from each row of that offer.
            Offer& o = m_offers[r.integer(QStringLiteral("offerid"))];
            o.named = !r.isNull(QStringLiteral("found"));
            o.name = r.text(QStringLiteral("name"));
            const int groupno = int(r.integer(QStringLiteral("groupno")));
            if (!o.groups.isEmpty() && o.groups.last().groupno == groupno)
                continue; // a doubled group row counts once
            Group g;
            g.groupno = groupno;
            g.units = int(r.integer(QStringLiteral("units")));
            g.type = int(r.integer(QStringLiteral("type")));
            g.amount = r.number(QStringLiteral("amount"));
            o.groups.append(g);
        }

        QString lastKey;
        for (const Row& r : m_db.query(
                 QStringLiteral("select oi.offerid, oi.groupno, oi.barcode, t.barcode as basketbarcode, it.itemcode, it.unitprice "
                                "from offeritem oi left join tempitems t on t.invoiceid = ? and t.barcode = oi.barcode "
                                "left join item it on it.barcode = oi.barcode "
                                "where oi.activate = 'Yes' and oi.barcode > '0' and oi.offerid in (")
                     + kBasketOffers + QStringLiteral(") order by oi.offerid asc, oi.groupno asc, oi.barcode asc"),
                 {m_invoiceId, m_invoiceId})) {
            const qint64 offerid = r.integer(QStringLiteral("offerid"));
            const int groupno = int(r.integer(QStringLiteral("groupno")));
            Product p;
            p.barcode = r.text(QStringLiteral("barcode"));
            const QString basketBarcode = r.text(QStringLiteral("basketbarcode"));
            // basket stays -1 when the product is not on this invoice, so attempt() passes it
            // over.
            if (!r.isNull(QStringLiteral("basketbarcode")))
                p.basket = byBarcode.value(basketBarcode, -1);
            p.priced = !r.isNull(QStringLiteral("itemcode"));
            p.price = r.number(QStringLiteral("unitprice"));

            // Any switched-on row starts the offer from its basket product.
            if (p.basket >= 0 && basket[p.basket].walked) {
                QList<qint64>& starts = m_starts[p.basket];
                if (starts.isEmpty() || starts.last() != offerid)
                    starts.append(offerid);
            }

            // Products of an offer, or of a group number, that has no group row are dropped.
            auto offer = m_offers.find(offerid);
            if (offer == m_offers.end())
                continue;
            Group* group = nullptr;
            for (Group& g : offer->groups)
                if (g.groupno == groupno)
                    group = &g;
            if (!group)
                continue;
            const QString key = QString::number(offerid) + QLatin1Char('\t') + QString::number(groupno) + QLatin1Char('\t')
                                + barcodeKey(p.barcode);
            if (key == lastKey)
                continue; // a product listed twice in a group is taken once
            lastKey = key;
            group->products.append(p);
        }
    }

    /// The basket walk: every application that fits, in the till's order.
    void applyOffers(Messages& messages)
    {
        // Lines are walked in barcode order, and each tries its start offers in ascending offer
        // id. An offer may take units from any basket line, not only from the one that started it.
        for (int b = 0; b < basket.size(); ++b) {
            if (!basket[b].walked || basket[b].remain <= 0)
                continue;
            const QList<qint64> starts = m_starts.value(b);
            // The loop ends because each success takes at least one unit (every group needs units
            // of 1 or more), so the remains run out and attempt() fails.
            for (qsizetype i = 0; i < starts.size();) {
                if (!attempt(starts[i], messages))
                    ++i; // a success tries the same offer again
            }
        }
    }

    void write()
    {
        // With nothing undone and nothing new, nothing has changed, so no transaction is opened.
        if (undone.isEmpty() && made.isEmpty())
            return;
        Transaction tx(m_db);
        if (!undone.isEmpty()) {
            QStringList marks;
            QVariantList ids;
            for (qint64 id : std::as_const(undone)) {
                marks << QStringLiteral("?");
                ids << id;
            }
            const QString in = marks.join(QLatin1Char(','));
            // Consumed rows are deleted before the invoiceoffer rows they point to by id.
            m_db.ExecuteSql(QStringLiteral("delete from invoiceofferitems where invoiceofferid in (") + in + QLatin1Char(')'), ids);
            m_db.ExecuteSql(QStringLiteral("delete from invoiceoffer where invoiceofferid in (") + in + QLatin1Char(')'), ids);
        }
        if (!made.isEmpty()) {
            QList<QVariantList> offerRows;
            for (const Application& a : std::as_const(made))
                offerRows.append({m_invoiceId, a.offerid, a.description, a.actualamount, a.reduction});
            // BulkInsert::run's result is taken as the first new id. A value of 0 or less leaves
            // ids empty, which then fails the count check below.
            const qint64 first = BulkInsert::run(
                m_db, QStringLiteral("insert into invoiceoffer(invoiceid, offerid, description, actualamount, reduction, refunded) values"),
                QStringLiteral("(?,?,?,?,?,0)"), offerRows);
            // The new rows' ids, in the order they were written.
            const Rows ids = first > 0 ? m_db.query(QStringLiteral("select invoiceofferid from invoiceoffer where invoiceid=? and "
                                                                   "invoiceofferid >= ? order by invoiceofferid asc"),
                                                    {m_invoiceId, first})
                                       : Rows();
            // A mismatch throws before tx.commit() is reached.
            if (ids.size() != made.size())
                throw DbError(QStringLiteral("Offer"), OfferEngine::promotionProblemText());
            QList<QVariantList> itemRows;
            for (qsizetype i = 0; i < made.size(); ++i) {
                // made[i] takes the i-th new id because both lists are in insert order.
                made[i].id = ids[i].integer(QStringLiteral("invoiceofferid"));
                for (const ConsumedUnits& c : std::as_const(made[i].items))
                    itemRows.append({made[i].id, c.groupno, c.barcode, c.cost, c.reduction, c.quantity});
            }
            BulkInsert::run(m_db, QStringLiteral("insert into invoiceofferitems values"), QStringLiteral("(?,?,?,?,?,?,0)"),
                            itemRows);
        }
        QString cases;
        QString in;
        QVariantList caseParams;
        QVariantList inParams;
        // Only lines whose remain changed, through an undo or an application, are updated, all in
        // one statement. Example: A going from 3 to 1 and B from 2 to 0 gives "case barcode when ?
        // then ? when ? then ? else remain end ... in (?,?)" with the parameters A, 1, B, 0, the
        // invoice id, A, B.
        for (const BasketLine& line : std::as_const(basket)) {
            if (line.remain == line.loadedRemain)
                continue;
            cases += QStringLiteral(" when ? then ?");
            caseParams << line.barcode << line.remain;
            in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            inParams << line.barcode;
        }
        if (!in.isEmpty())
            m_db.ExecuteSql(QStringLiteral("update tempitems set remain = case barcode") + cases
                                + QStringLiteral(" else remain end where invoiceid = ? and barcode in (") + in + QLatin1Char(')'),
                            caseParams + QVariantList{m_invoiceId} + inParams);
        tx.commit();
        // New applications join the loaded ones only after the commit, so result() shows them.
        applications += made;
    }

    OfferEngine::Result result() const
    {
        struct Sum {
            QString description;
            qint64 pence = 0;
            int count = 0;
        };
        // QMap keeps offers in ascending id, which becomes the order of the receipt rows.
        QMap<qint64, Sum> byOffer;
        OfferEngine::Result res;
        qint64 totalPence = 0;
        for (const Application& a : applications) {
            Sum& s = byOffer[a.offerid];
            if (s.count == 0)
                s.description = a.description;
            // Each application is one deduction on the receipt, rounded once.
            const qint64 pence = OfferEngine::deductionPence(a.reduction);
            s.pence += pence;
            totalPence += pence;
            ++s.count;
        }
        for (auto it = byOffer.cbegin(); it != byOffer.cend(); ++it) {
            const Sum& s = it.value();
            // An offer applied more than once shows its count: offer 5 applied twice as "Meal
            // deal" gives code "-D5" and description "2XMeal deal".
            const QString description = s.count <= 1 ? s.description : QString::number(s.count) + QLatin1Char('X') + s.description;
            res.rows.append({QStringLiteral("-D") + QString::number(it.key()), description,
                             QLatin1Char('-') + Fmt::Money(double(s.pence) / 100)});
        }
        // OfferTotal adds up the same rounded pence as the rows, so it equals the receipt rows'
        // sum.
        res.OfferTotal = double(totalPence) / 100;
        return res;
    }

    QList<BasketLine> basket;
    QList<Application> applications; // the invoice's, ascending id
    QList<qint64> undone;
    QList<Application> made;

private:
    int basketLine(const QString& barcode) const { return m_basketIndex.value(barcodeKey(barcode), -1); }

    bool attempt(qint64 offerid, Messages& messages)
    {
        const auto offer = m_offers.constFind(offerid);
        if (offer == m_offers.constEnd() || offer->groups.isEmpty())
            return false; // no groups: never any reduction
        // The basket itself changes only when every group fills and the offer passes the checks
        // below.
        QHash<int, int> taken; // basket line -> remain while trying
        Application a;
        for (const Group& g : offer->groups) {
            // A group that wants no units would consume nothing (or conjure
            // units up); it can never be filled.
            if (g.units < 1)
                return false;
            int collected = 0;
            bool filled = false;
            // Products are taken in ascending barcode, each up to what it has left. Example: a
            // group of 3 with A remain 2 and B remain 5 takes 2 of A (A goes to 0), then 1 of B (B
            // goes to 4), and is filled.
            for (const Product& p : g.products) {
                if (p.basket < 0)
                    continue;
                // Later groups read the remains that earlier groups left, so a product listed in
                // two groups is not counted twice.
                const int r = taken.value(p.basket, basket[p.basket].remain);
                if (r <= 0)
                    continue;
                // An unpriced product stops the attempt only when it would supply units; one with
                // nothing left was passed over above.
                if (!p.priced) {
                    messages.ShowError(OfferEngine::productNotFoundText());
                    return false;
                }
                int n;
                if (collected + r < g.units) {
                    n = r;
                    taken[p.basket] = 0;
                    collected += r;
                } else {
                    n = g.units - collected;
                    taken[p.basket] = r - n;
                    filled = true;
                }
                const OfferRule::Share share = OfferRule::apply(g.type, g.units, g.amount, p.price, n);
                // The totals add up unrounded shares, while each consumed row stores its own share
                // as written.
                a.actualamount += share.cost;
                a.reduction += share.reduction;
                a.items.append({g.groupno, p.barcode, asWritten(share.cost), asWritten(share.reduction), n, true, true});
                if (filled)
                    break;
            }
            if (!filled)
                return false;
        }
        // A reduction of 0 or less, or one that is not a number, gives nothing, so the units stay
        // free.
        if (!(a.reduction > 0))
            return false;
        // This check comes after filling, so the error shows only for an offer that would
        // otherwise apply.
        if (!offer->named) {
            messages.ShowError(OfferEngine::offerNotFoundText());
            return false;
        }
        a.offerid = offerid;
        a.description = offer->name;
        a.actualamount = asWritten(a.actualamount);
        a.reduction = asWritten(a.reduction);
        for (auto it = taken.cbegin(); it != taken.cend(); ++it)
            basket[it.key()].remain = it.value();
        made.append(a);
        return true;
    }

    Database& m_db;
    qint64 m_invoiceId;
    QHash<QString, int> m_basketIndex;
    QHash<qint64, Offer> m_offers;
    QHash<int, QList<qint64>> m_starts; // basket line -> offers it starts, ascending
};

} // namespace

OfferEngine::OfferEngine(TillContext& till) : m_till(till) {}

OfferEngine::Result OfferEngine::CalculateOffer(qint64 invoiceId)
{
    m_till.session.QueryFailed = 0;
    // A DbError from any step ends in EngineFailure with code 8, together with a way to reread the
    // stored rows through OfferRows.
    try {
        OfferState state(m_till.db, invoiceId);
        state.loadBasket();
        state.loadApplications();
        state.undoSpoiled();
        state.loadOffers();
        state.applyOffers(m_till.messages);
        state.write();
        return state.result();
    } catch (const DbError& e) {
        return EngineFailure::failedResult<Result>(m_till, e, 8, [&] { return OfferRows(invoiceId); });
    }
}

bool OfferEngine::ClearOffer1(qint64 invoiceId)
{
    try {
        // Undoes spoiled applications and writes that without trying any offer. It returns false
        // only after a DbError, which is reported with code 11.
        OfferState state(m_till.db, invoiceId);
        state.loadBasket();
        state.loadApplications();
        state.undoSpoiled();
        state.write();
        return true;
    } catch (const DbError& e) {
        EngineFailure::report(m_till, e, 11);
        return false;
    }
}

OfferEngine::Result OfferEngine::OfferRows(qint64 invoiceId)
{
    // With no basket loaded, nothing counts as spoiled, so only the invoiceoffer rows are read and
    // summed. Nothing is written.
    OfferState state(m_till.db, invoiceId);
    state.loadApplications();
    return state.result();
}

void OfferEngine::SaveOfferDeductions(qint64 invoiceId)
{
    // Gives one row per product that offers took units from (total above remain), with the sum of
    // the reductions every application of the invoice booked against it. Department lines, and
    // products with no item row, are left out.
    const Rows rows = m_till.db.query(
        QStringLiteral("select t.barcode, it.category, it.description, "
                       "(select sum(invoiceofferitems.reduction) from invoiceofferitems inner join invoiceoffer on "
                       "invoiceofferitems.invoiceofferid=invoiceoffer.invoiceofferid where invoiceoffer.invoiceid=t.invoiceid "
                       "and invoiceofferitems.barcode=t.barcode) as totalreduction "
                       "from tempitems t inner join item it on it.barcode = t.barcode "
                       "where t.invoiceid=? and t.barcode > '0' and t.total > t.remain order by t.barcode asc"),
        {invoiceId});
    const QDate today = m_till.clock.now().date();
    QList<QVariantList> sales;
    QList<qint64> pence;
    qint64 written = 0;
    int largest = -1;
    for (const Row& r : rows) {
        // Products with no booked reduction, or a zero one, get no line.
        if (r.isNull(QStringLiteral("totalreduction")) || r.number(QStringLiteral("totalreduction")) == 0)
            continue;
        const qint64 p = Fmt::Pence(r.number(QStringLiteral("totalreduction")));
        // largest marks the first product with the highest pence, so ties go to the earliest
        // barcode.
        if (largest < 0 || p > pence.at(largest))
            largest = int(pence.size());
        pence.append(p);
        written += p;
        sales.append({invoiceId, r.text(QStringLiteral("barcode")), r.text(QStringLiteral("category")),
                      r.text(QStringLiteral("description")), 0.0, today});
    }
    if (sales.isEmpty())
        return;
    // The deduction lines add up to the offer total the customer was given
    // (each application rounded once); the pennies that rounding per product
    // gains or loses go to the product with the largest deduction.
    qint64 given = 0;
    // Example: given 150 and written 149, with one application and two products, gives a gap of 1,
    // which is within 3, so the largest line gets one more penny. A gap of 500 would be left as it
    // is.
    const Rows applied = m_till.db.query(QStringLiteral("select reduction from invoiceoffer where invoiceid=?"), {invoiceId});
    for (const Row& r : applied)
        given += deductionPence(r.number(QStringLiteral("reduction")));
    // Only rounding is shared out; a larger gap (a product gone from the
    // shop) is not put on another product.
    if (std::abs(given - written) <= applied.size() + pence.size())
        pence[largest] += given - written;
    for (qsizetype i = 0; i < sales.size(); ++i)
        sales[i][4] = -double(pence.at(i)) / 100;
    // All deduction lines go in together, in one transaction.
    Transaction tx(m_till.db);
    BulkInsert::run(m_till.db,
                    QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,date,"
                                   "voidcancel) values"),
                    QStringLiteral("(?,?,?,?,0,0,?,?,0)"), sales);
    tx.commit();
}

qint64 OfferEngine::deductionPence(double reduction)
{
    // Both result() and SaveOfferDeductions round through this, so the receipt and the deduction
    // lines count the same pence.
    return Fmt::Pence(reduction);
}

bool OfferEngine::isOfferRow(const QString& code)
{
    // Matches the "-D" codes that result() gives its rows.
    return code.startsWith(QLatin1String("-D"));
}

QString OfferEngine::productNotFoundText()
{
    return QStringLiteral("A product barcode not found in database");
}

QString OfferEngine::offerNotFoundText()
{
    return QStringLiteral("A offer description related to offer not found in database. It cause serious error");
}

QString OfferEngine::promotionProblemText()
{
    return QStringLiteral("There is a problem while processing promotion");
}
