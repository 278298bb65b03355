/*
 * Works out what n units of one product cost under one offer-group rule, and how much less than
 * their normal price that is, using unrounded doubles.
 */
#include "sales/offerrule.h"

OfferRule::Share OfferRule::apply(int type, int q, double amount, double price, int n)
{
    Share s;
    switch (type) {
    case Amount:
        // The group's amount only helps when it is below the normal price.
        s.cost = (amount / q < price) ? n * amount / q : n * price;
        s.reduction = n * price - s.cost;
        break;
    case PercentOfUnitPrice:
        s.cost = n * (price * amount / 100);
        s.reduction = n * price - s.cost;
        break;
    case Off:
        s.cost = n * price - n * (amount / q);
        s.reduction = n * (amount / q);
        break;
    case PercentOff:
        s.cost = n * price - n * price * amount / 100;
        s.reduction = n * price * amount / 100;
        break;
    default:
        s.cost = n * price;
        s.reduction = 0;
        break;
    }
    return s;
}
