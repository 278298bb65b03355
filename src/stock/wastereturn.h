#pragma once

#include "core/recordstore.h"

#include <QString>

struct KeypadResult;

/// The waste/return screen's work: find a product by its barcode and take
/// units thrown away or returned to the supplier off its stock, recording
/// them with the product's unit cost and unit price at that moment. Waste
/// and returns lower the stock alike; the type only labels the record.
class WasteReturn : public RecordStore
{
public:
    /// The record's type is the position in the Type list.
    enum Type { Return = 0, Waste = 1 };
    enum KeypadFieldNo { NoField = 0, QuantityField = 1, BarcodeField = 2 };

    using RecordStore::RecordStore;

    QString ScanBuffer;
    /// The found product, as the screen shows it.
    QString Barcode;
    QString Description;
    QString Quantity;
    double UnitPrice = 0;
    double UnitCost = 0;
    /// The type chosen at the last Update; preselected for the next product.
    int LastType = Return;
    int KeypadField = NoField;

    /// One scanned key: a line feed looks the collected code up. True when a
    /// product was found.
    bool BarcodeKey(QChar key);
    /// "Barcode not found." when there is no such product.
    bool LookupBarcode();
    /// The keypad's Enter for KeypadField: a quantity only for a found
    /// product and when not 0; a barcode of exactly 4 digits.
    bool SKeyPadReturn(const KeypadResult& result);
    /// "Update": asks, then records the units and lowers the stock in one
    /// unit of work. True when written.
    bool Update(int type);
};
