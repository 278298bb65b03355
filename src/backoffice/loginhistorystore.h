#pragma once

#include "core/recordstore.h"

#include <QDate>
#include <QStringList>

/// The logins of one day (table loginhistory), behind the Login History
/// screen. Each row comes with its status text.
class LoginHistoryStore : public RecordStore {
public:
    using RecordStore::RecordStore;

    /// "All", "Administrator", then the display names of the staff.
    QStringList Names();

    /// The logins started on `day`, of everyone ("All") or of one name, in
    /// the order they were made: staff, startdate, starttime, enddate,
    /// endtime and status (the text for loginstatus).
    Rows Find(const QDate& day, const QString& name);
};
