#pragma once

#include "core/recordstore.h"

#include <optional>

/// The names of the 25 fixed departments (table category), as the
/// department settings screen reads and writes them. A department without a
/// row keeps the built-in name each screen starts from.
class DepartmentStore : public RecordStore
{
public:
    static constexpr int DepartmentCount = 25;

    using RecordStore::RecordStore;

    struct Loaded {
        QString name;
        /// Whether the department has a row, so Save updates it rather than inserting.
        bool rowExists = false;
    };
    /// Department `categoryid` (1..25); an empty name when it has no row.
    /// Nothing (the failure shown and logged) when it cannot be read.
    std::optional<Loaded> Load(int categoryid);

    /// Asks "Are you sure to edit this menu ?", refuses an empty name, then
    /// updates or inserts the row and announces the change. True when saved.
    bool Save(int categoryid, const QString& name, bool rowExists);
};
