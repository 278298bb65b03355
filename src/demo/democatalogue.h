#pragma once

#include <QList>
#include <QString>

/// The goods of the demo convenience store: about two hundred products over
/// the departments of the sales screen, each with an EAN-13 barcode from the
/// range kept for a shop's own use (20..29), so none is a real product's.
namespace DemoCatalogue {

struct Product {
    QString barcode;
    QString description;
    QString department;
    double unitprice = 0; // before tax, as the till keeps it
    double costprice = 0; // of a pack
    int packunits = 1;
    double profitmargin = 0; // as the item screen shows it, from the two above
    int stock = 0;
    bool vat = false;
    bool expireable = false;
    QString location;
    int addtopos = 0;
    /// Which part of the meal deal the product may fill (0: none).
    int mealDealGroup = 0;
    bool chocolateBar = false; // of the "any 3" offer
    bool wine = false;         // of the "any 2" offer
};

/// Every product, in the order they are stored.
const QList<Product>& products();

/// The check digit an EAN-13 code's first twelve digits call for.
int ean13CheckDigit(const QString& first12);

/// The description of the tax on the goods that carry VAT.
QString vatName();

} // namespace DemoCatalogue
