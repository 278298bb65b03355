/*
 * Turns short calls into insert and update statements on the item, offer, tax and tempitems
 * tables, each sent through exec to the wrapped Database with bound parameters. offerSpec builds a
 * whole offer from one string through offer, group and offerItem, and voidUnits changes a line
 * that basket wrote.
 */
#include "engineseed.h"

#include "core/database.h"

void EngineSeed::exec(const QString& sql, const QVariantList& params)
{
    m_db.ExecuteSql(sql, params);
}

void EngineSeed::item(const QString& barcode, double price, const QString& description, const QString& category)
{
    // An empty description becomes "Item " followed by the barcode, so a product seeded with just
    // a barcode and price still has a name.
    exec(QStringLiteral("insert into item(barcode, unitprice, description, category) values(?,?,?,?)"),
         {barcode, price, description.isEmpty() ? QStringLiteral("Item ") + barcode : description, category});
}

void EngineSeed::offer(qint64 offerid, const QString& name)
{
    exec(QStringLiteral("insert into offer(offerid, name, activate) values(?,?,'Yes')"), {offerid, name});
}

void EngineSeed::group(qint64 offerid, int groupno, int units, int type, double amount)
{
    // With no column list the values fill offergroup in its column order: offerid, groupno, units,
    // amount, then type, which is not the argument order.
    exec(QStringLiteral("insert into offergroup values(?,?,?,?,?)"), {offerid, groupno, units, amount, type});
}

void EngineSeed::offerItem(qint64 offerid, int groupno, const QString& barcode, const QString& activate)
{
    // Column order here is offerid, barcode, activate, then groupno.
    exec(QStringLiteral("insert into offeritem values(?,?,?,?)"), {offerid, barcode, activate, groupno});
}

void EngineSeed::tax(qint64 taxid, const QString& description, double value)
{
    exec(QStringLiteral("insert into tax(taxid, description, value) values(?,?,?)"), {taxid, description, value});
}

void EngineSeed::itemTax(const QString& barcode, qint64 taxid)
{
    exec(QStringLiteral("insert into itemtax(itemid, taxid, barcode) values(0,?,?)"), {taxid, barcode});
}

void EngineSeed::basket(qint64 invoiceId, const QString& barcode, int total, int remain)
{
    exec(QStringLiteral("insert into tempitems values(?,?,?,?)"), {invoiceId, barcode, total, remain});
}

void EngineSeed::voidUnits(qint64 invoiceId, const QString& barcode, int units)
{
    // Both counts drop by the same amount, so remain goes below zero when fewer units were free;
    // PagedWalk::ClearOffer1 takes a negative remain as the sign that an application must be
    // undone.
    exec(QStringLiteral("update tempitems set total = total - ?, remain =  remain - ? where invoiceid=? and barcode=?"),
         {units, units, invoiceId, barcode});
}

void EngineSeed::offerSpec(const QString& spec)
{
    const QStringList parts = spec.split(QLatin1Char('|'));
    const qint64 offerid = parts.value(0).toLongLong();
    offer(offerid, parts.value(1));
    const QString activate = parts.value(2);
    const QStringList groups = parts.value(3).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Groups are numbered by position from 1. For "7|Two|Yes|2,1,0.5,111+222;x,,,333", offer 7
    // gets group 1 with units 2, type 1, amount 0.5 and products 111 and 222, while 333 goes into
    // group 2 with no group row.
    for (int g = 0; g < groups.size(); ++g) {
        const QStringList f = groups[g].split(QLatin1Char(','));
        if (f.value(0) != QLatin1String("x"))
            group(offerid, g + 1, f.value(0).toInt(), f.value(1).toInt(), f.value(2).toDouble());
        for (const QString& barcode : f.value(3).split(QLatin1Char('+'), Qt::SkipEmptyParts))
            offerItem(offerid, g + 1, barcode, activate);
    }
}
