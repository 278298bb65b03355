/*
 * Each category row's name replaces the default name at its id.
 */
#include "stock/departments.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "sales/linestore.h"
#include "sales/saleentry.h"

QStringList Departments::defaults()
{
    return SaleEntry::defaultDepartmentNames();
}

QStringList Departments::read(TillContext& till, int lastAccepted)
{
    QStringList names = defaults();
    for (const LineStore::Department& d : LineStore(till.db).Departments()) {
        // One id outside 1..lastAccepted discards the whole list, even after earlier rows were
        // applied. An id within the limit but past the defaults is skipped.
        if (d.id < 1 || d.id > lastAccepted) {
            till.messages.ShowError(QStringLiteral("Department %1 is not a department of the till (1 to %2)")
                                        .arg(d.id)
                                        .arg(lastAccepted));
            return {};
        }
        if (d.id <= names.size())
            names[int(d.id - 1)] = d.name;
    }
    return names;
}
