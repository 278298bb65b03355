/*
 * Reads and writes department names in the category table. Load tells the screen whether the
 * department has a row, and Save uses that flag to choose between update and insert. After a
 * successful write, Save emits catalogueChanged(Departments) so listeners refresh.
 */
#include "backoffice/departmentstore.h"

#include "core/database.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

std::optional<DepartmentStore::Loaded> DepartmentStore::Load(int categoryid)
{
    const std::optional<Row> row =
        load(QStringLiteral("select * from category where categoryid=?"), {categoryid});
    if (!row)
        return std::nullopt;
    Loaded out;
    // A read that succeeds but finds no row gives an empty Row, so rowExists is false and the name
    // stays empty.
    out.rowExists = row->size() > 0;
    if (out.rowExists)
        out.name = row->text(QStringLiteral("name"));
    return out;
}

bool DepartmentStore::Save(int categoryid, const QString& name, bool rowExists)
{
    if (!confirm(QStringLiteral("Are you sure to edit this menu ?")))
        return false;
    if (!validate({{!name.isEmpty(), QStringLiteral("Please enter any name")}}))
        return false;
    const bool saved = write([&](Database& db) {
        if (rowExists)
            db.ExecuteSql(QStringLiteral("update category set name=? where categoryid=?"),
                          {name, categoryid});
        else
            db.ExecuteSql(QStringLiteral("insert into category values(?, ?)"), {categoryid, name});
    });
    if (saved)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Departments);
    return saved;
}
