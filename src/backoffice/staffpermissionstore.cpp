/*
 * Lists staff and permission names for the Staff Permission screen, records a denial as a
 * staffpermission row, and removes that row to allow the permission again. Save runs its checks in
 * order and asks for confirmation partway through. Only after every check passes does it open a
 * write transaction, which locks any matching row and inserts or deletes it.
 */
#include "backoffice/staffpermissionstore.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/permissions.h"
#include "core/session.h"
#include "core/tillcontext.h"

QStringList StaffPermissionStore::StaffNames()
{
    QStringList out;
    // Placeholder rows (first name 'temp') and people without a display name are left out; the
    // rest come sorted by display name.
    for (const Row& r : list(QStringLiteral("select displayname from staff where firstname <> 'temp' and "
                                            "displayname is not null order by displayname")))
        out << r.text(QStringLiteral("displayname"));
    return out;
}

QStringList StaffPermissionStore::PermissionNames()
{
    QStringList out;
    for (const Permissions::Entry& e : Permissions::table())
        out << e.permission;
    return out;
}

bool StaffPermissionStore::Save(const QString& staff, const QString& permission, const QString& denied)
{
    // Checked before the question, so an empty choice is refused without asking.
    if (!validate({{!staff.isEmpty(), QStringLiteral("Please select any staff")}}))
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this permission ?")))
        return false;
    // Checked after the question: the logged-in person can't change their own Staff Permission
    // entry, in either direction.
    if (!validate({{!(staff == m_till.session.CurrentStaff && permission == QLatin1String("Staff Permission")),
                    QStringLiteral("You cannot denied this permission")}}))
        return false;
    // Only a listed person and permission: a row under any other text
    // would deny nothing and show as saved.
    const std::optional<Row> person = load(
        QStringLiteral("select staffid from staff where displayname=? and firstname <> 'temp'"), {staff});
    // A failed load (nullopt) ends here with no message of its own; an empty row means the name
    // isn't a listed member of staff.
    if (!person || !validate({{person->size() > 0, QStringLiteral("Please select any staff")},
                              {PermissionNames().contains(permission), QStringLiteral("Please select any permission")}}))
        return false;
    return write([&](Database& db) {
        // "for update" locks any matching row for the rest of the transaction, so the check and
        // the insert or delete see the same state.
        const bool isDenied =
            !db.query(QStringLiteral("select * from staffpermission where staff=? and permission=? for update"),
                      {staff, permission})
                 .isEmpty();
        // Only "Yes" denies; any other text allows. Either way nothing happens when the row is
        // already as asked, so saving twice changes nothing.
        if (denied == QLatin1String("Yes")) {
            if (!isDenied)
                db.ExecuteSql(QStringLiteral("insert into staffpermission values(?,?)"), {staff, permission});
        } else if (isDenied) {
            db.ExecuteSql(QStringLiteral("delete from staffpermission where staff=? and permission=?"),
                          {staff, permission});
        }
    });
}
