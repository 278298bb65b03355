#pragma once

#include <QString>

/// The money of one offer rule: what n units of a product at its normal price
/// cost inside a group that wants q units for amount A, and how much less that
/// is than their normal price. Kept in one place so every caller does the
/// same arithmetic in the same order (doubles, nothing rounded).
class OfferRule {
public:
    enum Type { Amount = 0, PercentOfUnitPrice = 1, Off = 2, PercentOff = 3 };

    struct Share {
        double cost = 0;
        double reduction = 0;
    };

    /// type: offergroup.type; q: the group's units; amount: offergroup.amount;
    /// price: the product's unit price; n: units taken from the product.
    /// A rule number this program does not know charges the normal price.
    static Share apply(int type, int q, double amount, double price, int n);
};
