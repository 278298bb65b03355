#pragma once

#include "core/recordstore.h"

#include <QList>
#include <optional>

/// The price change screen's work: list a department's products that sell
/// at a price and/or whose descriptions match keywords (a "," matching any
/// run of characters), then give them all one new price, each margin
/// following from its own pack cost and pack units, in one unit of work.
class PriceChange : public RecordStore
{
public:
    using RecordStore::RecordStore;

    /// The department's products at `currentPrice` (to the penny; 0 for
    /// any) whose descriptions match `keywords`; nothing, with "Please
    /// specify unit price or keywords or both", when both are missing.
    std::optional<Rows> Find(const QString& category, double currentPrice, const QString& keywords);

    /// Gives the listed products (by itemcode) `newPrice`. Refused with
    /// "Please find and list the items" for an empty list and "Please enter
    /// valid new price" for a price not above 0. All or none are repriced;
    /// true when they were.
    bool SetPrice(const QList<qint64>& itemcodes, double newPrice);
};
