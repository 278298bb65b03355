/*
 * The product-to-tax links in table itemtax, for the Manage Taxes screen. Add copies the tax row's
 * description and value into the link inside the write, rereading the tax so the copy is current.
 * Add and Delete emit catalogueChanged(Taxes) only when their write succeeds.
 */
#include "backoffice/itemtaxstore.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"

Rows ItemTaxStore::LoadTaxes()
{
    // 'temp' rows are unfinished placeholders and never offered for choice.
    return list(QStringLiteral("select * from tax where description<>'temp' order by taxid"));
}

QStringList ItemTaxStore::RefreshItemTax(qint64 itemcode)
{
    if (!validate({{itemcode > 0, QStringLiteral("Invalid product")}}))
        return {};
    QStringList out;
    // One description per linked tax, in taxid order.
    for (const Row& r : list(QStringLiteral("select * from itemtax where itemid=? order by taxid"), {itemcode}))
        out << r.text(QStringLiteral("description"));
    return out;
}

bool ItemTaxStore::Add(qint64 itemcode, const QString& barcode, qint64 taxid)
{
    if (!confirm(QStringLiteral("Are you sure to add this tax ?")))
        return false;
    if (!validate({{itemcode > 0, QStringLiteral("Invalid product")},
                   {!barcode.isEmpty(), QStringLiteral("Invalid barcode")},
                   {taxid > 0, QStringLiteral("Please select the tax from table")}}))
        return false;
    // The item must match both the code and the barcode, so a barcode belonging to another product
    // is refused.
    const std::optional<Row> item =
        load(QStringLiteral("select * from item where itemcode=? and barcode=?"), {itemcode, barcode});
    if (!item || !validate({{item->size() > 0, QStringLiteral("Invalid product or barcode")}}))
        return false;
    const std::optional<Row> linked =
        load(QStringLiteral("select * from itemtax where itemid=? and taxid=?"), {itemcode, taxid});
    // Adding the same tax to a product a second time is refused before any write.
    if (!linked || !validate({{linked->size() == 0, QStringLiteral("This tax already added to product")}}))
        return false;
    bool gone = false;
    const bool added = write([&](Database& db) {
        // The copies come from the tax row as it stands now, not from the
        // list the screen read earlier.
        const Rows tax = db.query(QStringLiteral("select description,value from tax where taxid=? and "
                                                 "description<>'temp' for update"),
                                  {taxid});
        // The tax was deleted, or is a placeholder, since the screen listed it. No link is
        // inserted, and the message is shown after the write ends.
        if (tax.isEmpty()) {
            gone = true;
            return;
        }
        db.ExecuteSql(QStringLiteral("insert into itemtax values(?,?,?,?,?)"),
                      {itemcode, taxid, barcode, tax.first().text(QStringLiteral("description")),
                       tax.first().number(QStringLiteral("value"))});
    });
    if (gone) {
        m_till.messages.ShowError(QStringLiteral("Please select the tax from table"));
        return false;
    }
    if (added)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Taxes);
    return added;
}

bool ItemTaxStore::Delete(qint64 itemcode, const QString& description)
{
    if (!confirm(QStringLiteral("Are you sure to remove this tax ?")))
        return false;
    if (!validate({{itemcode > 0, QStringLiteral("Invalid product")},
                   {!description.isEmpty(), QStringLiteral("Please select tax from list")}}))
        return false;
    if (!confirm(QStringLiteral("Are you sure to remove this tax ?")))
        return false;
    const bool removed = write([&](Database& db) {
        // Matches by description, so every link of this product to a tax with that description is
        // removed.
        db.ExecuteSql(QStringLiteral("delete from itemtax where itemid=? and description=?"), {itemcode, description});
    });
    if (removed)
        emit m_till.events.catalogueChanged(TillEvents::Catalogue::Taxes);
    return removed;
}
