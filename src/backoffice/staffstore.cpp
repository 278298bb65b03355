/*
 * Backs the staff screen with queries and writes on the staff table. Find picks one search
 * according to which boxes are filled, and New hands the current member of staff a 'temp'
 * placeholder row. Save and Delete confirm and check first, then change the row inside one write
 * transaction. Both also keep staffpermission in step, since its rows are keyed by display name:
 * Save moves them on a rename and Delete removes them.
 */
#include "backoffice/staffstore.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

namespace
{
QString like(const QString& text)
{
    // Wraps typed text for a LIKE match anywhere in the field: "jo" becomes "%jo%".
    return QStringLiteral("%") + text + QStringLiteral("%");
}

/// An empty box as an empty text, never NULL.
QString text(const QString& typed)
{
    // Only a null QString is replaced; an empty but non-null one passes through as it is.
    return typed.isNull() ? QStringLiteral("") : typed;
}
} // namespace

Rows StaffStore::Find(const QString& firstname, const QString& surname, const QString& address)
{
    // The first matching case wins: both names together, then first name, surname, address. With
    // first name "Jo" and address "High St", only the first name is searched. Each query stops at
    // 20 rows.
    if (!firstname.isEmpty() && !surname.isEmpty())
        return list(QStringLiteral("select * from staff where firstname like ? and surname like ? limit 20"),
                    {like(firstname), like(surname)});
    if (!firstname.isEmpty())
        return list(QStringLiteral("select * from staff where firstname like ? limit 20"), {like(firstname)});
    if (!surname.isEmpty())
        return list(QStringLiteral("select * from staff where surname like ? limit 20"), {like(surname)});
    if (!address.isEmpty())
        return list(QStringLiteral("select * from staff where address like ? limit 20"), {like(address)});
    // With all three boxes empty the message is shown and no query runs.
    m_till.messages.ShowError(QStringLiteral("Please fill any text box"));
    return {};
}

qint64 StaffStore::New()
{
    qint64 staffid = 0;
    const QString& creator = m_till.session.CurrentStaff;
    const bool made = write([&](Database& db) {
        // The creator's newest row by id decides. If its first name is still 'temp', that id is
        // reused, so pressing New twice without saving leaves one placeholder rather than two.
        const Rows last = db.query(
            QStringLiteral("select staffid,firstname from staff where createdby=? order by staffid desc limit 1"),
            {creator});
        if (!last.isEmpty() && last.first().text(QStringLiteral("firstname")) == QLatin1String("temp")) {
            staffid = last.first().integer(QStringLiteral("staffid"));
            return;
        }
        // Otherwise a fresh placeholder row is inserted under the creator, and its new id is kept.
        staffid = db.insert(QStringLiteral("insert into staff(firstname,createdby) values('temp',?)"), {creator});
    });
    // When the transaction fails, any id found or made is dropped and 0 is returned.
    return made ? staffid : 0;
}

bool StaffStore::Save(const StaffFields& s)
{
    // Without a placeholder id the save is refused with no message and no question.
    if (s.staffid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this staff ?")))
        return false;
    bool isNumber = false;
    // isNumber is false for text that isn't a number, which the salary check reports. For example,
    // "12.50" gives 12.5, while "0" parses but fails the above-zero rule.
    const double salary = s.salary.toDouble(&isNumber);
    if (!validate({{!s.firstname.isEmpty(), QStringLiteral("First name should not empty")},
                   {!s.surname.isEmpty(), QStringLiteral("Sur name should not empty")},
                   {!s.displayname.isEmpty(), QStringLiteral("Display name should not empty")},
                   {!s.telephone.isEmpty(), QStringLiteral("Telephone should not empty")},
                   {!s.address.isEmpty(), QStringLiteral("Address should not empty")},
                   {!s.salary.isEmpty(), QStringLiteral("Salary should not empty")},
                   {isNumber && salary > 0, QStringLiteral("Salary should numeric value and more than 0.00")},
                   {!s.username.isEmpty(), QStringLiteral("Username should not empty")},
                   {!s.password.isEmpty(), QStringLiteral("Password should not empty")},
                   {!s.confirm.isEmpty(), QStringLiteral("Confirm Password should not empty")}}))
        return false;
    // The built-in administrator's names belong to nobody else: the
    // administrator's denials and login rows are kept under "Administrator".
    const std::optional<Row> sameName = load(
        QStringLiteral("select staffid from staff where displayname=? and staffid<>?"), {s.displayname, s.staffid});
    // A failed lookup stops the save. A display name held by another staffid, or "Administrator"
    // in any letter case, is refused.
    if (!sameName ||
        !validate({{sameName->size() == 0 && s.displayname.compare(QLatin1String("Administrator"), Qt::CaseInsensitive) != 0,
                    QStringLiteral("Display name should be unique")}}))
        return false;
    const std::optional<Row> sameUser =
        load(QStringLiteral("select staffid from staff where username=? and staffid<>?"), {s.username, s.staffid});
    // The username must belong to no other staffid and must not be exactly "admin" (this
    // comparison is case-sensitive); the password must also match its confirmation.
    if (!sameUser || !validate({{sameUser->size() == 0 && s.username != QLatin1String("admin"),
                                 QStringLiteral("Username should be unique")},
                                {s.password == s.confirm, QStringLiteral("Password not matching with confirm password")}}))
        return false;

    // The hash uses the strength given at construction; an empty result means hashing failed, and
    // nothing is written.
    const QString hash = StaffPassword::Hash(s.password, m_strength);
    if (hash.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("The password could not be stored. Nothing was saved"));
        return false;
    }
    return write([&](Database& db) {
        // The old display name is read, and the row locked, before the update, because the old
        // name is needed afterwards to move the denials.
        const Rows before = db.query(QStringLiteral("select displayname from staff where staffid=? for update"),
                                     {s.staffid});
        db.ExecuteSql(QStringLiteral("update staff set firstname=?, surname=?, displayname=?, address=?, telephone=?, "
                                     "email=?, username=?, password=?, salary=? where staffid=?"),
                      {s.firstname, s.surname, s.displayname, s.address, s.telephone, text(s.email), s.username,
                       hash, salary, s.staffid});
        // Denials are kept by display name: they follow a rename.
        const QString oldName = before.isEmpty() ? QString() : before.first().text(QStringLiteral("displayname"));
        // Only a real rename moves denials: "Sam" to "Sam B" moves Sam's rows, while an unchanged
        // name or a row that wasn't found moves nothing.
        if (!oldName.isEmpty() && oldName != s.displayname)
            db.ExecuteSql(QStringLiteral("update staffpermission set staff=? where staff=?"), {s.displayname, oldName});
    });
}

bool StaffStore::Delete(qint64 staffid)
{
    // A non-positive id returns false before the question is asked.
    if (staffid <= 0 || !confirm(QStringLiteral("Are you sure to remove this staff ?")))
        return false;
    return write([&](Database& db) {
        // The name is read before the delete, so the denials kept under it can still be found
        // afterwards.
        const Rows before =
            db.query(QStringLiteral("select displayname from staff where staffid=? for update"), {staffid});
        db.ExecuteSql(QStringLiteral("delete from staff where staffid=?"), {staffid});
        // A later namesake must not inherit this person's denials.
        const QString name = before.isEmpty() ? QString() : before.first().text(QStringLiteral("displayname"));
        if (!name.isEmpty())
            db.ExecuteSql(QStringLiteral("delete from staffpermission where staff=?"), {name});
    });
}
