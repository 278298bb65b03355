#pragma once

#include "core/recordstore.h"

#include <QStringList>

/// The taxes attached to one product (table itemtax), behind the Manage
/// Taxes screen: every real tax to choose from, the product's own taxes,
/// Add and Delete. The description and value of a link are copies of the
/// tax row's.
class ItemTaxStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// Every tax but the placeholders ('temp').
    Rows LoadTaxes();

    /// The descriptions of the product's taxes; "Invalid product" and
    /// nothing when `itemcode` is not above 0.
    QStringList RefreshItemTax(qint64 itemcode);

    /// Asks, checks the product and the chosen tax (0: none chosen), then
    /// links them with the tax row's description and value. True when added.
    bool Add(qint64 itemcode, const QString& barcode, qint64 taxid);

    /// Asks twice, then removes the product's links to the tax described
    /// `description` (empty: none chosen). True when removed.
    bool Delete(qint64 itemcode, const QString& description);
};
