#pragma once

#include "core/recordstore.h"

/// The tax table behind the Tax screen: a member of staff's placeholder for
/// a new tax, Find by description, Save (the tax and the copies of its
/// description and value in every product link, together) and Delete (the
/// tax with its product links). Saves and deletions are announced so the
/// sale works with the new rates at once.
class TaxStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// The id of the placeholder tax the current member of staff works on:
    /// their newest 'temp' row, or a new one. 0 (failure reported) when it
    /// cannot be made.
    qint64 New();

    /// Up to 20 taxes whose description contains `description`; "Please
    /// enter few characters in description" and nothing for an empty one.
    Rows Find(const QString& description);

    /// Asks, checks the description and the value (a number above 0), then
    /// writes the tax and the copies in its product links in one
    /// transaction. `valueText` is the value as shown. True when saved.
    bool Save(qint64 taxid, const QString& description, const QString& valueText);

    /// Asks, then removes the tax and every product link to it. True when
    /// removed.
    bool Delete(qint64 taxid);
};
