#pragma once

#include "core/recordstore.h"

#include <QString>

/// One group's rule as the screen holds it: required quantity and amount as
/// typed, and the rule type (0 "Amount", 1 "%OfUnitPrice", 2 "Off", 3 "%Off").
struct OfferGroupRule {
    QString units;
    QString amount;
    int type = 0;
};

/// The mix-and-match offers behind the Mix And Match screen: the offer
/// (name, switch, number of groups), each group's rule and each group's
/// products, written straight to offer, offergroup and offeritem.
///
/// The sale finds an offer through the switch on its products
/// (offeritem.activate). That switch is 'Yes' exactly when the offer is
/// saved switched on and every group 1..groups has a saved rule, and every
/// change that could alter it (offer Save, group Save and Delete, Add) sets
/// it again in the same transaction. Applications already made on a sale
/// are never touched: they keep the deduction the customer saw.
class OfferStore : public RecordStore {
public:
    /// Caps on what the screen may ask for, checked before any conversion.
    static constexpr int MaxGroups = 10;
    static constexpr int MaxUnits = 9999;

    using RecordStore::RecordStore;

    /// The current member of staff's placeholder offer ('temp'), reused or
    /// made. 0 (failure reported) when it cannot be made.
    qint64 New();

    /// Asks, checks the name and the number of groups, then writes the offer,
    /// drops the rules and products of groups above the new number and sets
    /// the products' switch, in one transaction. Nothing without an offer.
    bool Save(qint64 offerid, const QString& name, const QString& activate, const QString& groups);

    /// Offers whose name contains `name`, or (no name) those holding the
    /// product `barcode`, each once; a message and nothing when both are empty.
    Rows Find(const QString& name, const QString& barcode);

    /// The rule of one group; an empty Row when it has none (nothing on failure).
    std::optional<Row> LoadGroup(qint64 offerid, int groupno);

    /// Asks, checks in order, then inserts or updates the group's rule.
    bool SaveGroup(qint64 offerid, int groupno, const OfferGroupRule& rule);
    /// Asks, then removes the group's rule and products together.
    bool DeleteGroup(qint64 offerid, int groupno);

    /// The offer's products: barcode, description, groupno ("Please select
    /// any offer" and nothing without an offer).
    Rows LoadProducts(qint64 offerid);
    /// The description of a scanned product; "Product barcode not found in
    /// database" and an empty text when there is none.
    QString LookUpProduct(const QString& barcode);

    /// Checks in order, then adds the product to the group.
    bool Add(qint64 offerid, const QString& barcode, int groupno);
    /// Asks, then removes the product from the group.
    bool Remove(qint64 offerid, int groupno, const QString& barcode);

    /// The number of groups typed (1..MaxGroups); 0 after a message when it
    /// is not one.
    int GroupCount(const QString& text);

    /// Asks, then removes the offer, its rules and its products together.
    bool Delete(qint64 offerid);

private:
    /// Sets the switch of the offer's products from the stored offer and
    /// its rules. Inside the caller's transaction; throws DbError.
    static void applySwitch(Database& db, qint64 offerid);
    void announce();
};
