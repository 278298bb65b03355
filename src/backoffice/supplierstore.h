#pragma once

#include "core/recordstore.h"

/// What the supplier screen holds for one supplier.
struct SupplierFields {
    qint64 supplierid = 0;
    QString name;
    QString email;
    QString url;
    QString fax;
    QString telephone;
    QString address;
    QString postcode;
    QString country;
    QString customerid;
};

/// The supplier table behind the supplier screen: Find by name, a member of
/// staff's placeholder for a new supplier, Save and Delete. Names are unique
/// among real suppliers; each member of staff's unfinished supplier is a
/// 'temp' row, so two of them may stand side by side.
class SupplierStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// Up to 20 suppliers whose name contains `name`; "Please enter few
    /// characters in name" and nothing when it is empty.
    Rows Find(const QString& name);

    /// The placeholder the current member of staff works on: their newest
    /// row when it is still a 'temp' one, else a new one. 0 (failure
    /// reported) when it cannot be made.
    qint64 New();

    /// Asks, runs the checks in their order (the first failing one shown),
    /// then writes the supplier. A supplier that is no longer there gets
    /// "Please select any supplier". True when saved.
    bool Save(const SupplierFields& supplier);

    /// Asks, then removes the supplier. Products that named it keep its id.
    /// True when removed.
    bool Delete(qint64 supplierid);

private:
    /// False ("Please select any supplier" shown) when no supplier has this id.
    bool exists(qint64 supplierid);
};
