#pragma once

#include "sales/sale.h"
#include "testdatabase.h"

#include <QString>

/// Products and customers for the sale tests.
namespace SaleFixture {

inline void addItem(TestDatabase& t, const QString& barcode, const QString& description, double unitprice,
                    double costprice = 6.0, int packunits = 12, int stock = 10,
                    const QString& category = QStringLiteral("Grocery"), int addtopos = 0)
{
    t.exec(QStringLiteral("insert into item(barcode,description,category,unitprice,costprice,packunits,stock,addtopos) "
                          "values(?,?,?,?,?,?,?,?)"),
           {barcode, description, category, unitprice, costprice, packunits, stock, addtopos});
}

/// Milk: 1.25 a unit, 6.00 for a pack of 12, 10 in stock.
inline const QString Milk = QStringLiteral("5012345");

inline void addMilk(TestDatabase& t)
{
    addItem(t, Milk, QStringLiteral("Milk"), 1.25);
}

inline void addCustomer(TestDatabase& t, int customerid, const QString& card, double credit, double creditlimit)
{
    t.exec(QStringLiteral("insert into customer(customerid,firstname,surname,barcode,credit,creditlimit) "
                          "values(?,'Ann','Lee',?,?,?)"),
           {customerid, card, credit, creditlimit});
}

/// A scan as the scanner types it: the code's keys, then a line feed.
inline void scan(Sale& sale, const QString& code)
{
    for (QChar c : code)
        sale.ProcessBarcode(c.unicode());
    sale.ProcessBarcode(Sale::LineFeed);
}

/// An amount typed on the screen's digit keys, in pence, after "<" has
/// taken back whatever was typed before (the quantity and percentage stay).
inline void typeAmount(Sale& sale, double pounds)
{
    while (sale.snapshot().SaleKeypadAmount > 0)
        sale.BackSlashKey();
    for (QChar c : QString::number(qRound64(pounds * 100)))
        sale.DigitKey(c.digitValue());
}

/// A quantity typed, then "X".
inline void typeUnits(Sale& sale, int units)
{
    typeAmount(sale, units / 100.0);
    sale.TimesKey();
}

inline int count(TestDatabase& t, const QString& table)
{
    return t.value(QStringLiteral("select count(*) from ") + table).toInt();
}

} // namespace SaleFixture
