#pragma once

#include "core/recordstore.h"
#include "stock/itemfields.h"

#include <QStringList>
#include <optional>

class Messages;
struct KeypadResult;

/// The item screen's work without the screen: find products, load one from
/// the list or a scan, start a new one, check and save it, delete it, and
/// keep its price and margin in step through the pack cost and pack units.
/// It holds the product being edited as the boxes show it (`fields`); the
/// screen copies its boxes in before an action and shows `fields` after.
/// Saves and deletes announce that the products changed, so the sales
/// screen sells at the new price at once.
class ItemMaster : public RecordStore
{
public:
    /// Which box the numeric keypad's result goes into.
    enum KeypadFieldNo {
        NoField = 0,
        UnitPriceField = 1,
        CostPriceField = 2,
        DaysOfAlertField = 3,
        LeastStockField = 4,
        OrderAmountField = 5,
        ProfitMarginField = 6,
        PackUnitsField = 7,
        BarcodeField = 8,
    };
    /// What Save did; the screen empties its list for NoProduct and Saved.
    enum class SaveResult { NoProduct, Refused, Saved, Failed };
    /// The barcode column's width; longer codes are customer cards.
    static constexpr int BarcodeMaxLength = 15;

    explicit ItemMaster(TillContext& till) : RecordStore(till) {}

    ItemFields fields;
    /// What was typed into the barcode box since the last line feed.
    QString ScanBuffer;
    int KeypadField = NoField;

    /// The department names every list starts from.
    static QStringList LoadDefaultMenus();
    /// The 25 department names for the Category list: the defaults
    /// overwritten from table category. A department numbered outside 1..26
    /// is shown and leaves the list empty; 26 is read but not listed.
    QStringList LoadComboBox();

    /// The products whose description contains the description box's text
    /// ("Please enter few letters in description" when it is empty);
    /// nothing when refused or failed.
    std::optional<Rows> Find();
    /// Takes a product row of the list or of a scan into the fields.
    void LoadRow(const Row& row);
    /// One key typed or scanned into the barcode box: a line feed ends the
    /// code and looks it up; anything else is collected. True when a
    /// product was loaded.
    bool BarcodeKey(QChar key);
    /// The collected code becomes the barcode and the product with it is
    /// loaded; with none, only the barcode changes (a new product's code).
    bool LookUpScan();

    /// Stock ID of this member of staff's unfinished placeholder, or of a new
    /// one. False when it could not be made.
    bool New();
    /// A check of Save that a product's fields fail: the item table's column
    /// it is about and the message shown.
    struct FieldRefusal {
        bool passed = false;
        QString column;
        QString message;
    };
    /// Save's checks of the fields alone (all but the one that needs the
    /// database, the barcode's owner), in Save's order: the first that
    /// fails, or nothing when all pass. The products file import checks
    /// each row with them too.
    static std::optional<FieldRefusal> CheckFields(const ItemFields& f);
    /// Checks the product in order and stores it in one unit of work.
    SaveResult Save();
    /// After "Are you sure to remove this item from stock ?", removes the
    /// product and its tax links, then ClearAll. True when deleted.
    bool Delete();
    /// Empties the fields (category and "Expireable" stay).
    void ClearAll();

    /// Unit price from pack cost, pack units and margin, when all are above 0.
    bool PriceFromMargin();
    /// Margin from unit price, pack cost and pack units, when all are above 0.
    bool MarginFromPrice();

    /// The keypad's Enter for KeypadField. True when a value was taken (the
    /// screen is shown again) or, for the barcode, when the code was looked up.
    bool SKeyPadReturn(const KeypadResult& result);

    /// Stock ID, description and barcode are all filled (else the message).
    bool CanManageTaxes();

    /// A barcode typed on the keypad must have exactly 4 digits; otherwise
    /// "Barcode should 4 digits" is shown and false returned.
    static bool KeypadBarcode(Messages& messages, const QString& digits);
    /// The number a text starts with, 0 when none ("12abc" is 12).
    static double NumericValue(const QString& text);
    /// The text as a LIKE pattern that finds it anywhere, with "%", "_" and
    /// "!" matching themselves (the statement names "!" as its escape); when
    /// `commaWildcard`, a "," matches any run of characters.
    static QString ContainsPattern(const QString& text, bool commaWildcard);

private:
    bool lookUpBarcode(const QString& barcode);
    void announce();
};
