#pragma once

#include <QString>

/// When an intake batch is due on the expiry lists: its product is
/// expireable, the batch has not been taken off, and its expiry date is at
/// most so many days from today (a date already past counts, with negative
/// days). The start-up warning and the expiring items list both use this one
/// condition, so they never disagree about a batch.
namespace ExpiryRule {
/// The FROM and WHERE of a batch query over stockadd joined to item. The
/// first bound value is today; with `ownAlert` the window is each product's
/// days of alert, otherwise a second bound value gives the days for all.
inline QString batchesDue(bool ownAlert)
{
    return QStringLiteral("from stockadd inner join item on stockadd.itemcode=item.itemcode "
                          "where stockadd.remove = 0 and item.expireable='Yes' "
                          "and DATEDIFF(stockadd.expiredate, ?) <= ") +
           (ownAlert ? QStringLiteral("item.expirealert") : QStringLiteral("?"));
}
} // namespace ExpiryRule
