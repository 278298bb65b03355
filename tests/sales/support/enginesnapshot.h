#pragma once

#include "sales/gridrow.h"

#include <QList>
#include <QStringList>

class Database;

/// An invoice's engine rows as text, so two runs can be compared. Ids the
/// database hands out are replaced by their rank among the invoice's
/// applications (1, 2, ...): a run that burns ids on failed attempts and one
/// that does not still compare equal. `digits` is the precision of money
/// (15 reads like the till's plain numbers, 17 is exact).
class EngineSnapshot {
public:
    EngineSnapshot(Database& db, qint64 invoiceId, int digits = 15);

    /// "offerid|description|actualamount|reduction|refunded", ascending id.
    QStringList offers;
    /// "rank|groupno|barcode|actualamount|reduction|quantity|refunded".
    QStringList offerItems;
    /// "barcode=total/remain", ascending barcode.
    QStringList basket;
    /// "barcode|taxid|taxname|total|units|refund|rank", sorted.
    QStringList taxes;

    /// Grid rows as "code|description|amount".
    static QStringList gridText(const QList<GridRow>& rows);
};
