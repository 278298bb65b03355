#pragma once

#include "core/recordstore.h"

#include <QStringList>

/// Denied permissions per member of staff (table staffpermission, by
/// display name), behind the Staff Permission screen. A row denies the
/// permission; no row allows it. Changes apply at the person's next login.
class StaffPermissionStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// Display names of every member of staff but the placeholders.
    QStringList StaffNames();
    /// The permission names, in the order of the permission table.
    static QStringList PermissionNames();

    /// Denies (`denied` "Yes") or allows the permission. Refuses a name not
    /// listed ("Please select any staff"), asks, and refuses anyone changing
    /// their own "Staff Permission". True when the row is as asked.
    bool Save(const QString& staff, const QString& permission, const QString& denied);
};
