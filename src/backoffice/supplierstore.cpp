/*
 * Runs the supplier screen's reads and writes on the supplier table through the RecordStore
 * helpers list, load, write, confirm and validate, with errors going to the till's messages. New
 * hands out a 'temp' placeholder row tied to the current member of staff, and Save turns that row
 * into a real supplier. Save and Delete both ask first, then use exists to check the row is still
 * there before they change it.
 */
#include "backoffice/supplierstore.h"

#include "backoffice/textsearch.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"

namespace
{
const QString NoSupplier = QStringLiteral("Please select any supplier");
const QString NameTaken = QStringLiteral("Supplier name already exist");

/// An empty box as an empty text, never NULL.
QString text(const QString& typed)
{
    // A null QString becomes an empty one, so the staff column and the optional columns (email,
    // url, fax, customerid) are written as empty text.
    return typed.isNull() ? QStringLiteral("") : typed;
}
} // namespace

Rows SupplierStore::Find(const QString& name)
{
    if (name.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Please enter few characters in name"));
        return {};
    }
    // containing escapes the typed text, so a name typed with '%' or '_' finds those characters
    // literally. At most 20 rows come back.
    return list(QStringLiteral("select * from supplier where name like ? limit 20"),
                {containing(name)});
}

qint64 SupplierStore::New()
{
    qint64 supplierid = 0;
    const QString& creator = m_till.session.CurrentStaff;
    const bool made = write([&](Database& db) {
        const Rows last = db.query(
            QStringLiteral("select supplierid,name from supplier where staff=? order by supplierid desc limit 1"),
            {creator});
        // The member of staff's newest row is reused while it is still 'temp', so repeated New
        // calls do not pile up placeholders. Any other newest row, or no row at all, leads to a
        // fresh insert.
        if (!last.isEmpty() && last.first().text(QStringLiteral("name")) == QLatin1String("temp")) {
            supplierid = last.first().integer(QStringLiteral("supplierid"));
            return;
        }
        supplierid = db.insert(QStringLiteral("insert into supplier(name,staff) values('temp',?)"), {text(creator)});
    });
    return made ? supplierid : 0;
}

bool SupplierStore::exists(qint64 supplierid)
{
    const std::optional<Row> row =
        load(QStringLiteral("select supplierid from supplier where supplierid=?"), {supplierid});
    if (!row)
        return false;
    if (row->size() == 0) {
        m_till.messages.ShowError(NoSupplier);
        return false;
    }
    return true;
}

bool SupplierStore::Save(const SupplierFields& s)
{
    if (s.supplierid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this supplier details ?")))
        return false;
    const bool emailOk =
        s.email.isEmpty() || (s.email.contains(QLatin1Char('.')) && s.email.contains(QLatin1Char('@')));
    if (!validate({{emailOk, QStringLiteral("Invalid email")},
                   {!s.name.isEmpty(), QStringLiteral("Supplier name should not empty")},
                   {!s.telephone.isEmpty(), QStringLiteral("Telephone number should not empty")},
                   {!s.address.isEmpty(), QStringLiteral("Address should not empty")},
                   {!s.postcode.isEmpty(), QStringLiteral("Post code should not empty")},
                   {!s.country.isEmpty(), QStringLiteral("Country should not empty")}}))
        return false;
    const std::optional<Row> sameName =
        load(QStringLiteral("select supplierid from supplier where name=? and supplierid<>?"), {s.name, s.supplierid});
    // A Row with no columns means no other supplier has this name. If load gives no value, the
    // save stops with nothing more shown here.
    if (!sameName || !validate({{sameName->size() == 0, NameTaken}}))
        return false;
    if (!exists(s.supplierid))
        return false;
    try {
        // The update runs in its own Transaction instead of through write, so that DbError can be
        // caught here and a duplicate key told apart from other failures.
        Transaction transaction(m_till.db);
        m_till.db.ExecuteSql(QStringLiteral("update supplier set name=?, email=?, url=?, fax=?, telephone=?, "
                                            "address=?,postcode=?, country=?, customerid=? where supplierid=?"),
                             {s.name, text(s.email), text(s.url), text(s.fax), s.telephone, s.address, s.postcode,
                              s.country, text(s.customerid), s.supplierid});
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        // Another till saved the same name since the check above: the
        // unique key on real suppliers' names refused it.
        if (!e.connectionLost() && e.text().contains(QLatin1String("Duplicate entry"))) {
            m_till.messages.ShowError(NameTaken);
            return false;
        }
        m_till.db.reportFailure(e, e.text());
        return false;
    }
}

bool SupplierStore::Delete(qint64 supplierid)
{
    if (supplierid <= 0) {
        m_till.messages.ShowError(NoSupplier);
        return false;
    }
    if (!confirm(QStringLiteral("Are you sure to remove this supplier ?")))
        return false;
    if (!exists(supplierid))
        return false;
    return write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("delete from supplier where supplierid=?"), {supplierid});
    });
}
