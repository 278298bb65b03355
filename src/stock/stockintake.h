#pragma once

#include "core/recordstore.h"

#include <QDate>
#include <QString>
#include <optional>

struct KeypadResult;

/// The stock add/update dialog's work without the screen: find a product by
/// its barcode, then either take in a delivery (stock goes up by the
/// quantity and the batch is recorded with its invoice reference, expiry
/// date and unit cost) or record a count (stock becomes the counted figure
/// and the difference is recorded). The stock is only ever changed by the
/// statement itself, so a sale on another till in between is never lost.
class StockIntake : public RecordStore
{
public:
    enum Mode { AddMode = 0, UpdateMode = 1 };
    /// Which box the numeric keypad's result goes into.
    enum KeypadFieldNo { NoField = 0, QuantityField = 1, CostPriceField = 2, BarcodeField = 3 };

    /// The dialog's boxes as the screen shows them.
    struct Boxes {
        QString CurrentStock;
        QString Description;
        QString PackQty;
        QString Qty;
        QString Costprice;
        QString Invoice;
    };

    using RecordStore::RecordStore;

    Boxes boxes;
    int AddUpdateMode = AddMode;
    /// The product last found; 0 until one is.
    qint64 CurrentItemCode = 0;
    /// What was scanned since the last line feed.
    QString ScanBuffer;
    /// The picked expiry date; null until a day is picked.
    QDate ExpiryDate;
    int KeypadField = NoField;

    void SetAdd() { AddUpdateMode = AddMode; }
    void SetUpdate() { AddUpdateMode = UpdateMode; }
    /// Cost price, invoice reference and the date are used by an intake only.
    bool intakeFieldsEnabled() const { return AddUpdateMode == AddMode; }

    /// The expiry date as the date button shows it (D/M/YYYY), empty when
    /// none is picked.
    QString ExpiryButtonText() const;

    /// One scanned key: a line feed looks the collected code up, anything
    /// else is collected. True when a product was found.
    bool BarcodeKey(QChar key);
    /// Looks ScanBuffer up and fills the boxes: stock, description, the unit
    /// cost, one reorder's worth of units and the pack units. "Barcode not
    /// found." when there is no such product.
    bool LookupBarcode();
    /// Shows the found product's stock again.
    bool RefreshCurrentStock();
    /// The keypad's Enter for KeypadField; a barcode must have 4 digits.
    bool SKeyPadReturn(const KeypadResult& result);

    /// The "Add" or "Update" button: checks the boxes, asks, and writes in
    /// one unit of work. True when written.
    bool AddUpdate();

    /// A whole quantity of units from a box: 1 up to what the stock column
    /// holds; nothing for anything else.
    static std::optional<int> Quantity(const QString& text);

private:
    bool add(int quantity);
    bool count(int quantity);
};
