/*
 * Keeps the tax table and its per-product copies in itemtax in step, using the RecordStore
 * helpers. New reuses or inserts the current staff member's 'temp' placeholder. Save and Delete
 * each change the tax and its itemtax rows inside one write call. Each successful change emits
 * catalogueChanged with Catalogue::Taxes so that listeners can reload the rates.
 */
#include "backoffice/taxstore.h"

#include "core/database.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

qint64 TaxStore::New()
{
    qint64 taxid = 0;
    const QString& staff = m_till.session.CurrentStaff;
    const bool made = write([&](Database& db) {
        const Rows last = db.query(
            QStringLiteral("select taxid,description from tax where staff=? order by taxid desc limit 1"), {staff});
        // This is the same placeholder rule as for suppliers: the staff member's newest row is
        // reused only while its description is still 'temp'.
        if (!last.isEmpty() && last.first().text(QStringLiteral("description")) == QLatin1String("temp")) {
            taxid = last.first().integer(QStringLiteral("taxid"));
            return;
        }
        taxid = db.insert(QStringLiteral("insert into tax(description,staff) values('temp',?)"), {staff});
    });
    return made ? taxid : 0;
}

Rows TaxStore::Find(const QString& description)
{
    if (!validate({{!description.isEmpty(), QStringLiteral("Please enter few characters in description")}}))
        return {};
    // The description is wrapped in '%' on both sides so it matches anywhere in the column. At
    // most 20 rows come back.
    return list(QStringLiteral("select * from tax where description like ? limit 20"),
                {QString(QLatin1Char('%') + description + QLatin1Char('%'))});
}

bool TaxStore::Save(qint64 taxid, const QString& description, const QString& valueText)
{
    if (taxid <= 0)
        return false;
    if (!confirm(QStringLiteral("Are you sure to save this tax details ?")))
        return false;
    bool isNumber = false;
    const double value = valueText.toDouble(&isNumber);
    if (!validate({{!description.isEmpty(), QStringLiteral("Description should not empty")},
                   {isNumber && value > 0, QStringLiteral("Tax value should numeric and more than 0.00")}}))
        return false;
    const std::optional<Row> other =
        load(QStringLiteral("select taxid from tax where description=? and taxid<>?"), {description, taxid});
    // An empty Row means no other tax has this description. The tax's own row is left out by
    // taxid<>?.
    if (!other || !validate({{other->size() == 0, QStringLiteral("Description should be unique")}}))
        return false;
    const bool saved = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("update tax set description=?, value=? where taxid=?"),
                      {description, value, taxid});
        // itemtax keeps its own copy of the description and value for each product link. Updating
        // it in the same write keeps those copies equal to the tax.
        db.ExecuteSql(QStringLiteral("update itemtax set description=?, value=? where taxid=?"),
                      {description, value, taxid});
    });
    if (saved)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Taxes);
    return saved;
}

bool TaxStore::Delete(qint64 taxid)
{
    if (taxid <= 0 || !confirm(QStringLiteral("Are you sure to remove this Tax ?")))
        return false;
    // A link to a missing tax would be reported at every sale of the product
    // and never charged: the links go with the tax.
    const bool removed = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("delete from tax where taxid=?"), {taxid});
        db.ExecuteSql(QStringLiteral("delete from itemtax where taxid=?"), {taxid});
    });
    if (removed)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Taxes);
    return removed;
}
