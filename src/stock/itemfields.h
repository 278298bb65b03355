#pragma once

#include <QString>

/// The product on the item screen as its boxes hold it: the texts a person
/// sees, which Save checks and writes. "Add To POS" is the list position
/// (0 "NO", 1 "YES").
struct ItemFields {
    QString StockId;
    QString Description;
    QString Category;
    QString PluCode;
    QString Barcode;
    QString UnitPrice = QStringLiteral("0");
    QString ProfitMargin = QStringLiteral("0");
    QString CostPrice = QStringLiteral("0");
    QString PkUnits = QStringLiteral("0");
    QString Expireable = QStringLiteral("No");
    QString ExpireAlert = QStringLiteral("0");
    QString StockQty = QStringLiteral("0");
    QString LeastStock = QStringLiteral("0");
    QString OrderAmount = QStringLiteral("0");
    QString Location;
    QString Supplier;
    int AddPos = 0;
};
