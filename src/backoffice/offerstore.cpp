/*
 * Offers with numbered groups, their per-group rules in offergroup, and the products assigned to
 * groups in offeritem. Every write that changes an offer, its rules or its products' group
 * membership calls applySwitch inside the same transaction. That call sets each product's activate
 * column from the stored offer, so the sale sees products switched on only when the offer is
 * complete. Successful writes emit catalogueChanged(Offers) through announce. New reuses the staff
 * member's newest 'temp' placeholder before making a new one.
 */
#include "backoffice/offerstore.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

#include <cmath>

namespace
{
const QString Temp = QStringLiteral("temp");

/// A whole number typed in a box, within 1..cap; 0 when it is not one.
int wholeNumber(const QString& text, int cap)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Written as !(v >= 1 && v <= cap) so a NaN, which fails every comparison, is also refused.
    if (!ok || !(v >= 1 && v <= cap) || v != std::floor(v))
        return 0;
    return int(v);
}
} // namespace

void OfferStore::announce()
{
    emit m_till.events.catalogueChanged(TillEvents::Catalogue::Offers);
}

void OfferStore::applySwitch(Database& db, qint64 offerid)
{
    // An offer's products are on only when the offer says "Yes", has at least one group, and every
    // group from 1 to that count has a rule with units above 0. Example: 3 groups with rules only
    // for groups 1 and 3 counts 2, so everything is off.
    const Rows offer = db.query(QStringLiteral("select activate, `groups` from offer where offerid=?"), {offerid});
    bool on = false;
    if (!offer.isEmpty() && offer.first().text(QStringLiteral("activate")) == QLatin1String("Yes")) {
        const qint64 groups = offer.first().integer(QStringLiteral("groups"));
        const qint64 ruled =
            db.scalar(QStringLiteral("select count(distinct groupno) from offergroup where offerid=? and groupno "
                                     "between 1 and ? and units > 0"),
                      {offerid, groups})
                .toLongLong();
        on = groups > 0 && ruled == groups;
    }
    // Sets every product of the offer to the same value. A missing offer switches them all off.
    db.ExecuteSql(QStringLiteral("update offeritem set activate=? where offerid=?"),
                  {on ? QStringLiteral("Yes") : QStringLiteral("No"), offerid});
}

qint64 OfferStore::New()
{
    qint64 offerid = 0;
    const QString& staff = m_till.session.CurrentStaff;
    // Looking up the newest row and inserting happen in one write. A failed write returns 0
    // whatever the lambda set.
    const bool made = write([&](Database& db) {
        const Rows last =
            db.query(QStringLiteral("select offerid,name from offer where staff=? order by offerid desc limit 1"), {staff});
        if (!last.isEmpty() && last.first().text(QStringLiteral("name")) == Temp) {
            offerid = last.first().integer(QStringLiteral("offerid"));
            return;
        }
        offerid = db.insert(QStringLiteral("insert into offer(name,staff) values('temp',?)"), {staff});
    });
    return made ? offerid : 0;
}

int OfferStore::GroupCount(const QString& text)
{
    const int groups = wholeNumber(text, MaxGroups);
    // The message is shown on failure, and 0 is still returned for the caller to test.
    validate({{groups > 0, QStringLiteral("No of groups should be a whole number up to %1").arg(MaxGroups)}});
    return groups;
}

bool OfferStore::Save(qint64 offerid, const QString& name, const QString& activate, const QString& groupsText)
{
    if (offerid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this offer ?")))
        return false;
    bool isNumber = false;
    const double typed = groupsText.trimmed().toDouble(&isNumber);
    const int groups = wholeNumber(groupsText, MaxGroups);
    // The second and third checks split the causes: "-2" fails the second, while "2.5" or a number
    // above MaxGroups passes it and fails the third.
    if (!validate({{!name.isEmpty(), QStringLiteral("Offer name should not empty")},
                   {isNumber && typed > 0, QStringLiteral("No of groups should more than 0")},
                   {groups > 0, QStringLiteral("No of groups should be a whole number up to %1").arg(MaxGroups)}}))
        return false;
    // Any choice other than "Yes" is stored as "No".
    const QString on = activate == QLatin1String("Yes") ? QStringLiteral("Yes") : QStringLiteral("No");
    const bool saved = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("update offer set name=?, activate=?, `groups`=? where offerid=?"),
                      {name, on, groups, offerid});
        // Rules and products of groups the offer no longer has would still
        // be demanded by the sale, out of reach of the screen.
        db.ExecuteSql(QStringLiteral("delete from offergroup where offerid=? and groupno>?"), {offerid, groups});
        db.ExecuteSql(QStringLiteral("delete from offeritem where offerid=? and groupno>?"), {offerid, groups});
        // Lowering the group count can complete the offer, so the switch is recomputed after the
        // deletes.
        applySwitch(db, offerid);
    });
    if (saved)
        announce();
    return saved;
}

Rows OfferStore::Find(const QString& name, const QString& barcode)
{
    // A contains-match on the name, taking priority over the barcode when both are given.
    if (!name.isEmpty())
        return list(QStringLiteral("select * from offer where name like ? order by offerid"),
                    {QString(QLatin1Char('%') + name + QLatin1Char('%'))});
    if (!barcode.isEmpty())
        return list(QStringLiteral("select * from offer where offerid in (select offerid from offeritem where "
                                   "barcode=?) order by offerid"),
                    {barcode});
    m_till.messages.ShowError(QStringLiteral("Please enter name or scan barcode of any product of offer"));
    return {};
}

std::optional<Row> OfferStore::LoadGroup(qint64 offerid, int groupno)
{
    // Nothing back means a failed read. An empty Row means the group has no saved rule.
    return load(QStringLiteral("select * from offergroup where offerid = ? and groupno = ?"), {offerid, groupno});
}

bool OfferStore::SaveGroup(qint64 offerid, int groupno, const OfferGroupRule& rule)
{
    if (!confirm(QStringLiteral("Are you sure to save this group ?")))
        return false;
    bool unitsNumber = false;
    const double unitsTyped = rule.units.trimmed().toDouble(&unitsNumber);
    const int units = wholeNumber(rule.units, MaxUnits);
    bool amountNumber = false;
    const double amount = rule.amount.trimmed().toDouble(&amountNumber);
    // Types 1 and 3 are treated as percentages and capped at 100. Types 0 and 2 only need an
    // amount of 0 or more.
    const bool percent = rule.type == 1 || rule.type == 3;
    if (!validate({{offerid > 0, QStringLiteral("Please select any offer")},
                   {groupno > 0, QStringLiteral("Please select any group")},
                   {unitsNumber && unitsTyped > 0, QStringLiteral("Units should greater than 0")},
                   {units > 0, QStringLiteral("Units should be a whole number up to %1").arg(MaxUnits)},
                   {amountNumber && amount >= 0, QStringLiteral("Amount should greater than or equal 0")},
                   {rule.type >= 0 && rule.type <= 3, QStringLiteral("Please select the amount type")},
                   {!percent || amount <= 100, QStringLiteral("A percentage should not be more than 100")}}))
        return false;
    const std::optional<Row> offer = load(QStringLiteral("select * from offer where offerid=?"), {offerid});
    // Split into separate validate calls so the name and group count are read only once the row is
    // known to exist. A 'temp' offer has not been saved yet.
    if (!offer || !validate({{offer->size() > 0, QStringLiteral("Please select any offer")}}) ||
        !validate({{offer->text(QStringLiteral("name")) != Temp, QStringLiteral("Please create the offer")},
                   {groupno <= offer->integer(QStringLiteral("groups")), QStringLiteral("Please select any group")}}))
        return false;
    const bool saved = write([&](Database& db) {
        const bool exists = !db.query(QStringLiteral("select * from offergroup where offerid = ? and groupno = ?"),
                                      {offerid, groupno})
                                 .isEmpty();
        // Column order for the insert is offerid, groupno, units, amount, type.
        if (!exists)
            db.ExecuteSql(QStringLiteral("insert into offergroup values(?,?,?,?,?)"),
                          {offerid, groupno, units, amount, rule.type});
        else
            db.ExecuteSql(QStringLiteral("update offergroup set units=?, type=?, amount=? where offerid=? and groupno = ?"),
                          {units, rule.type, amount, offerid, groupno});
        // A new rule can complete the set of groups and so switch the offer's products on.
        applySwitch(db, offerid);
    });
    if (saved)
        announce();
    return saved;
}

bool OfferStore::DeleteGroup(qint64 offerid, int groupno)
{
    if (offerid <= 0 || groupno <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to remove this group from offer ?")))
        return false;
    const bool removed = write([&](Database& db) {
        // The offer's group count is unchanged, so the removed group now lacks a rule and
        // applySwitch turns every product of the offer off.
        db.ExecuteSql(QStringLiteral("delete from offergroup where offerid=? and groupno=?"), {offerid, groupno});
        db.ExecuteSql(QStringLiteral("delete from offeritem where offerid=? and groupno=?"), {offerid, groupno});
        applySwitch(db, offerid);
    });
    if (removed)
        announce();
    return removed;
}

Rows OfferStore::LoadProducts(qint64 offerid)
{
    if (!validate({{offerid > 0, QStringLiteral("Please select any offer")}}))
        return {};
    // The inner join leaves out entries whose barcode no longer matches an item.
    return list(QStringLiteral("select offeritem.barcode, offeritem.groupno, item.description from offeritem inner join "
                               "item on item.barcode=offeritem.barcode where offeritem.offerid=? "
                               "order by offeritem.groupno, offeritem.barcode"),
                {offerid});
}

// Returns an empty string both when the read failed, which load reports, and when no product has
// the barcode.
QString OfferStore::LookUpProduct(const QString& barcode)
{
    const std::optional<Row> item = load(QStringLiteral("select * from item where barcode=?"), {barcode});
    if (!item)
        return {};
    if (item->size() == 0) {
        m_till.messages.ShowError(QStringLiteral("Product barcode not found in database"));
        return {};
    }
    return item->text(QStringLiteral("description"));
}

bool OfferStore::Add(qint64 offerid, const QString& barcode, int groupno)
{
    if (!validate({{offerid > 0, QStringLiteral("Please select any offer")},
                   {!barcode.isEmpty(), QStringLiteral("Please scan the barcode for product")},
                   {groupno > 0, QStringLiteral("Please select any group")}}))
        return false;
    const std::optional<Row> offer = load(QStringLiteral("select * from offer where offerid=?"), {offerid});
    if (!offer || !validate({{offer->size() > 0, QStringLiteral("Please select any offer")}}) ||
        !validate({{groupno <= offer->integer(QStringLiteral("groups")), QStringLiteral("Please select any group")}}))
        return false;
    const std::optional<Row> item = load(QStringLiteral("select itemcode from item where barcode=?"), {barcode});
    if (!item || !validate({{item->size() > 0, QStringLiteral("Product barcode does not exist in system")}}))
        return false;
    const std::optional<Row> group = LoadGroup(offerid, groupno);
    // A product may join only a group whose rule is saved with units above 0.
    if (!group ||
        !validate({{group->size() > 0 && group->integer(QStringLiteral("units")) > 0,
                    QStringLiteral("Please create and save this selected group for this offer")}}))
        return false;
    const std::optional<Row> added = load(
        QStringLiteral("select * from offeritem where barcode=? and groupno=? and offerid = ?"), {barcode, groupno, offerid});
    if (!added ||
        !validate({{added->size() == 0, QStringLiteral("The product already added to this offer for this group")}}))
        return false;
    const bool saved = write([&](Database& db) {
        // The switch comes from the stored offer, never from the screen's
        // unsaved choice.
        db.ExecuteSql(QStringLiteral("insert into offeritem values(?,?,'No',?)"), {offerid, barcode, groupno});
        applySwitch(db, offerid);
    });
    if (saved)
        announce();
    return saved;
}

bool OfferStore::Remove(qint64 offerid, int groupno, const QString& barcode)
{
    if (groupno <= 0 || barcode.isEmpty() || offerid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to remove this product from this group ?")))
        return false;
    const bool removed = write([&](Database& db) {
        // The switch depends only on the offer and its rules, so removing one product leaves the
        // rest as they are and applySwitch is not needed.
        db.ExecuteSql(QStringLiteral("delete from offeritem where offerid=? and groupno=? and barcode=?"),
                      {offerid, groupno, barcode});
    });
    if (removed)
        announce();
    return removed;
}

bool OfferStore::Delete(qint64 offerid)
{
    if (offerid <= 0 || !confirm(QStringLiteral("Are you sure to remove this offer ?")))
        return false;
    // All three deletes share one write, so the offer, its rules and its products go together or
    // not at all.
    const bool removed = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("delete from offer where offerid=?"), {offerid});
        db.ExecuteSql(QStringLiteral("delete from offergroup where offerid=?"), {offerid});
        db.ExecuteSql(QStringLiteral("delete from offeritem where offerid=?"), {offerid});
    });
    if (removed)
        announce();
    return removed;
}
