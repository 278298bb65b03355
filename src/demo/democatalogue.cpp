/*
 * Builds the demo catalogue once from a table of department shelves. Each line is parsed into a
 * Product with a generated in-store EAN-13 barcode, a pack cost worked back from the shelf's
 * margin, a spread of stock levels and its offer marks. The order of the shelves, and of the
 * products on each shelf, fixes every barcode, so reordering or inserting lines changes the codes
 * of the products after them. products() keeps the built list for the whole run, and
 * ean13CheckDigit supplies the last digit of each barcode.
 */
#include "demo/democatalogue.h"

#include "core/formatting.h"

#include <cmath>

namespace DemoCatalogue {

namespace {

// One department's shelf: how its goods are bought and priced, and each
// product as "description|price before tax", with a mark after the price
// for the offers: "|M1".."|M3" a meal deal part, "|C" a chocolate bar of the
// "any 3", "|W" a wine of the "any 2".
struct Shelf {
    const char* department;
    const char* location;
    // Units in a pack; the pack cost worked out below is for this many units.
    int packunits;
    double margin; // per cent on the unit cost
    bool vat;
    bool expireable;
    // Copied unchanged to each product's addtopos.
    int addtopos;
    // Each line's position, counted from 1, sets its item number in the barcode.
    QList<const char*> goods;
};

const QList<Shelf>& shelves()
{
    // Sixteen shelves, numbered 1 to 16 in this order for the barcodes. The meal deal parts are
    // spread over Backery (M1), Soft Drinks (M2) and Confectionary (M3), and each part needs at
    // least one product for the past sales to pick from.
    static const QList<Shelf> list{
        {"Grocery", "Aisle 1", 12, 28, false, false, 0,
         {"Baked beans 415g|0.85", "Chopped tomatoes 400g|0.70", "Spaghetti 500g|0.95", "Penne pasta 500g|0.95",
          "Long grain rice 1kg|1.60", "Basmati rice 500g|1.85", "Plain flour 1.5kg|1.10", "Granulated sugar 1kg|1.25",
          "Tea bags 80|2.40", "Instant coffee 100g|3.75", "Cornflakes 500g|1.99", "Porridge oats 1kg|1.45",
          "Strawberry jam 340g|1.35", "Peanut butter 340g|2.10", "Tomato ketchup 460g|1.80",
          "Mayonnaise 400ml|1.95", "Table salt 750g|0.65", "Black pepper 100g|1.40", "Sunflower oil 1L|2.25",
          "Chicken soup 400g|0.99", "Tuna chunks 145g|1.15", "Sweetcorn 326g|0.79", "Garden peas 300g|0.60",
          "Custard powder 300g|1.60", "Gravy granules 170g|1.30", "Stock cubes 12|1.10", "Digestive biscuits 400g|1.25",
          "Rich tea biscuits 300g|0.89", "Salted crisps 6 pack|1.50", "Jalapeño tortilla chips 200g|1.40"}},
        {"Alcohol", "Behind counter", 6, 30, true, false, 0,
         {"Lager 4 x 440ml|4.60", "Premium lager 4 x 330ml|5.40", "Bitter 500ml|1.85", "Cider 4 x 500ml|4.95",
          "Stout 4 x 440ml|5.20", "Red wine Merlot 75cl|6.25|W", "Red wine Rioja 75cl|7.45|W",
          "White wine Pinot Grigio 75cl|6.25|W", "White wine Sauvignon 75cl|6.95|W", "Rosé wine 75cl|5.95|W",
          "Prosecco 75cl|7.90", "Vodka 70cl|13.75", "Gin 70cl|15.40", "Scotch whisky 70cl|16.60",
          "Dark rum 70cl|14.20", "Cream liqueur 70cl|11.65", "Alcohol-free beer 4 pack|3.30",
          "Hard seltzer 330ml|1.65"}},
        {"Tobacco", "Behind counter", 10, 8, true, false, 0,
         {"Cigarettes king size 20|12.30", "Cigarettes superkings 20|12.60", "Rolling tobacco 30g|11.70",
          "Rolling papers|0.75", "Filter tips|0.90", "Disposable lighter|0.85", "Safety matches 10 pack|0.95",
          "Vape pods 2 pack|4.95"}},
        {"Soft Drinks", "Fridge 1", 24, 35, true, false, 0,
         {"Cola 500ml|1.25|M2", "Diet cola 500ml|1.25|M2", "Lemonade 500ml|1.05|M2", "Orange juice 250ml|0.95|M2",
          "Still water 500ml|0.75|M2", "Sparkling water 500ml|0.79", "Cola 2L|2.25", "Diet cola 2L|2.25",
          "Orange squash 1L|1.40", "Blackcurrant squash 1L|1.55", "Energy drink 250ml|1.05", "Energy drink 500ml|1.55",
          "Iced tea 500ml|1.35", "Ginger beer 330ml|0.99", "Tonic water 1L|1.10", "Apple juice 1L|1.20",
          "Orange juice 1L|1.45", "Sports drink 500ml|1.30", "Cola 6 x 330ml|3.75", "Milkshake strawberry 330ml|1.25"}},
        {"Confectionary", "Counter front", 36, 32, true, false, 0,
         {"Milk chocolate bar 45g|0.85|C", "Dark chocolate bar 45g|0.85|C", "Caramel bar 50g|0.85|C",
          "Wafer bar 41g|0.79|C", "Peanut bar 48g|0.85|C", "Coconut bar 57g|0.85|C", "Chocolate buttons 30g|0.65",
          "Fruit gums 52g|0.75", "Wine gums 52g|0.75", "Mint roll 35g|0.59", "Chewing gum 10|0.65",
          "Toffee bag 150g|1.25", "Fudge bar 25g|0.30", "Liquorice allsorts 190g|1.35", "Sharing chocolate 110g|1.65",
          "Chocolate box 200g|4.10", "Jelly babies 190g|1.20", "Lollipop|0.25", "Salted crisps 32g|0.70|M3",
          "Cheese & onion crisps 32g|0.70|M3", "Salt & vinegar crisps 32g|0.70|M3", "Popcorn 30g|0.75|M3",
          "Flapjack 65g|0.95|M3", "Fruit & nut mix 40g|0.89"}},
        {"News Magazine", "Door rack", 1, 25, false, false, 0,
         {"Morning Herald|1.20", "Daily Courier|0.90", "Evening Post|0.80", "Sunday Chronicle|2.20",
          "Local Gazette weekly|1.00", "TV listings weekly|1.99", "Puzzle book|2.50", "Gardening monthly|4.99",
          "Football weekly|3.50", "Women's weekly|1.75", "Children's comic|3.25", "Motoring monthly|5.20"}},
        {"Meat Fish Frozened", "Freezer", 8, 30, false, true, 0,
         {"Cooked ham 120g|1.60", "Chicken breast slices 100g|1.95", "Pork sausages 8|2.45", "Smoked bacon 250g|2.60",
          "Beef burgers 4|2.80", "Fish fingers 10|2.25", "Frozen peas 900g|1.45", "Oven chips 1.5kg|2.30",
          "Frozen margherita pizza|2.10", "Chicken nuggets 500g|2.75", "Vanilla ice cream 1L|2.00",
          "Choc ice 4 pack|1.95"}},
        {"Greeting Cards", "Card stand", 6, 60, true, false, 0,
         {"Birthday card|1.95", "Anniversary card|2.45", "Thank you card|1.65", "Sympathy card|2.05",
          "New baby card|2.05", "Gift wrap roll|1.60"}},
        {"Stationary", "Aisle 3", 10, 45, true, false, 0,
         {"Ballpoint pens 4|1.25", "HB pencils 5|0.95", "A4 pad 80 sheets|1.65", "Envelopes DL 20|1.35",
          "Sellotape 18mm|0.99", "Glue stick 21g|1.10", "Birthday candles 24|0.85", "Battery AA 4|3.30"}},
        {"Baby Care", "Aisle 2", 6, 25, true, false, 0,
         {"Nappies size 4 x 40|6.25", "Baby wipes 64|1.05", "Baby shampoo 300ml|2.40", "Baby lotion 200ml|2.15",
          "Nappy sacks 100|1.10", "Teething gel 15g|3.25"}},
        {"Pet Care", "Aisle 2", 12, 28, true, false, 0,
         {"Cat food pouches 12|4.15", "Dog food tin 400g|0.95", "Dry cat food 800g|2.90", "Dog biscuits 500g|1.75",
          "Cat litter 5L|2.45", "Bird seed 500g|1.40"}},
        {"Medicine", "Behind counter", 12, 40, true, false, 0,
         {"Paracetamol 16|0.45", "Ibuprofen 16|0.55", "Cold & flu capsules 16|2.90", "Cough syrup 150ml|3.60",
          "Throat lozenges 24|2.55", "Indigestion tablets 24|2.10", "Plasters 20|1.45", "Antiseptic cream 30g|2.30"}},
        {"Cosmetics", "Aisle 3", 6, 40, true, false, 0,
         {"Toothpaste 75ml|1.25", "Toothbrush medium|1.05", "Shampoo 250ml|2.45", "Shower gel 250ml|1.65",
          "Deodorant 150ml|2.30", "Hand soap 250ml|0.99", "Disposable razors 5|2.05", "Lip balm|1.60"}},
        {"Dairy Product", "Fridge 2", 12, 22, false, true, 0,
         {"Whole milk 1 pint|0.65", "Semi-skimmed milk 2 pints|1.25", "Semi-skimmed milk 4 pints|1.65",
          "Skimmed milk 1 pint|0.65", "Salted butter 250g|2.10", "Spreadable butter 500g|3.45",
          "Mature cheddar 400g|3.40", "Mild cheddar 200g|1.95", "Natural yoghurt 500g|1.05",
          "Strawberry yoghurts 4|1.40", "Free range eggs 6|1.80", "Double cream 300ml|1.55",
          "Crème fraîche 300ml|1.25", "Orange juice smooth 1L|1.85"}},
        {"Fruits Vegetable", "Front display", 1, 45, false, true, 1,
         {"Bananas each|0.20", "Apples each|0.35", "Oranges each|0.40", "Lemon each|0.35", "Grapes 500g|1.95",
          "Potatoes 2kg|1.55", "Onions 1kg|0.99", "Carrots 1kg|0.65", "Tomatoes 6|0.95", "Cucumber each|0.75",
          "Iceberg lettuce|0.69", "Mushrooms 250g|1.05", "Garlic bulb|0.30", "Peppers 3|1.45"}},
        {"Backery", "Bread shelf", 1, 35, false, true, 1,
         {"White bread 800g|1.25", "Wholemeal bread 800g|1.35", "Seeded loaf 800g|1.75", "Bread rolls 6|0.95",
          "Croissants 4|1.60", "Crumpets 6|0.85", "Hot cross buns 4|1.40", "Chocolate muffin|0.95",
          "Chicken & bacon sandwich|2.75|M1", "Egg mayonnaise sandwich|2.20|M1", "Ham & cheese sandwich|2.50|M1",
          "Tuna & sweetcorn wrap|2.85|M1"}},
    };
    return list;
}

QList<Product> build()
{
    QList<Product> out;
    // Shelf numbers and item counts both start at 1.
    int shelfNo = 0;
    for (const Shelf& shelf : shelves()) {
        ++shelfNo;
        int n = 0;
        for (const char* line : shelf.goods) {
            ++n;
            // Split on '|' into the description, the price and an optional mark.
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
            Product p;
            // 20 + department (2) + item (8): the in-store range.
            const QString first12 =
                QStringLiteral("20%1%2").arg(shelfNo, 2, 10, QLatin1Char('0')).arg(n * 7 + 1000, 8, 10, QLatin1Char('0'));
            p.barcode = first12 + QString::number(ean13CheckDigit(first12));
            p.description = parts.at(0);
            p.department = QString::fromLatin1(shelf.department);
            p.unitprice = parts.at(1).toDouble();
            p.packunits = shelf.packunits;
            // The pack cost a wholesaler would charge for the shelf's margin,
            // to the penny, and the margin the item screen shows for it.
            p.costprice = Fmt::RoundMoney(p.unitprice / (1 + shelf.margin / 100) * p.packunits);
            const double unitCost = p.costprice / p.packunits;
            // Worked back from the rounded pack cost, so it can differ slightly from the shelf
            // margin: 7.97 / 12 = 0.66417 a unit, giving (0.85 - 0.66417) / 0.66417 * 100 = 27.98.
            p.profitmargin = Fmt::RoundMoney((p.unitprice - unitCost) / unitCost * 100);
            // A fixed spread from 12 to 60: shelf 1, item 1 gives 12 + 48 % 49 = 60.
            p.stock = 12 + (n * 37 + shelfNo * 11) % 49;
            p.vat = shelf.vat;
            p.expireable = shelf.expireable;
            p.location = QString::fromLatin1(shelf.location);
            p.addtopos = shelf.addtopos;
            // value(2) is empty when the line has no mark, which leaves all three offer fields
            // unset.
            const QString mark = parts.value(2);
            if (mark.startsWith(QLatin1Char('M')))
                p.mealDealGroup = mark.mid(1).toInt();
            p.chocolateBar = mark == QLatin1String("C");
            p.wine = mark == QLatin1String("W");
            out.append(p);
        }
    }
    return out;
}

} // namespace

const QList<Product>& products()
{
    // Built on the first call only and kept for the run, so pointers into the list stay valid.
    static const QList<Product> list = build();
    return list;
}

// Weights the twelve digits 1, 3, 1, 3 and so on from the left, then takes the digit that brings
// the sum to a multiple of ten: for "200100001007" the sum is 27, so the digit is 3. The text must
// hold at least twelve digits.
int ean13CheckDigit(const QString& first12)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += first12.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer % 10 turns a needed 10 into 0 when the sum is already a multiple of ten.
    return (10 - sum % 10) % 10;
}

QString vatName()
{
    // Used both to create the tax and to name it on each VAT-bearing product, so the import finds
    // the tax by this exact text.
    return QStringLiteral("VAT 20%");
}

} // namespace DemoCatalogue
