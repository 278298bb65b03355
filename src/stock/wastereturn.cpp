/*
 * Finds a product by its barcode and records units wasted or returned against it. Barcodes arrive
 * either key by key from a scanner through BarcodeKey or whole from the keypad through
 * SKeyPadReturn, and both paths end in LookupBarcode. LookupBarcode fills the product fields the
 * screen shows. Update then writes a wastereturn row and lowers the item's stock, using those
 * fields together with Quantity.
 */
#include "stock/wastereturn.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "stock/itemmaster.h"
#include "stock/stockintake.h"
#include "stock/stockwrite.h"

#include <cmath>

bool WasteReturn::BarcodeKey(QChar key)
{
    // Characters collect in ScanBuffer until a line feed. The line feed itself is never added to
    // the code.
    if (key != QLatin1Char('\n')) {
        ScanBuffer += key;
        return false;
    }
    return LookupBarcode();
}

bool WasteReturn::LookupBarcode()
{
    const QString code = ScanBuffer;
    // The buffer is emptied before the query, so the next scan starts fresh whether or not the
    // lookup finds a product.
    ScanBuffer.clear();
    const std::optional<Row> row =
        load(QStringLiteral("select description,unitprice,costprice,packunits from item where barcode=?"), {code});
    // An empty optional returns false here without a message of this method's own.
    if (!row)
        return false;
    // A row with no columns means no item has this barcode.
    if (row->size() == 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode not found."));
        return false;
    }
    const qint64 packunits = row->integer(QStringLiteral("packunits"));
    Description = row->text(QStringLiteral("description"));
    UnitPrice = row->number(QStringLiteral("unitprice"));
    // Cost is per unit: costprice 12.00 with packunits 24 gives 0.50. A packunits of 0 or less
    // gives 0 rather than dividing.
    UnitCost = packunits > 0 ? row->number(QStringLiteral("costprice")) / double(packunits) : 0.0;
    Barcode = code;
    Quantity = QStringLiteral("0");
    return true;
}

bool WasteReturn::SKeyPadReturn(const KeypadResult& result)
{
    if (KeypadField == QuantityField) {
        if (Barcode.isEmpty() || result.Value == 0)
            return false;
        // The keypad value is stored times 100 and rounded, so 2.5 becomes "250".
        Quantity = QString::number(std::llround(result.Value * 100));
        return true;
    }
    if (KeypadField == BarcodeField) {
        if (!ItemMaster::KeypadBarcode(m_till.messages, result.Text))
            return false;
        // LookupBarcode reads and then clears ScanBuffer, so the typed code goes through the same
        // path as a scan.
        ScanBuffer = result.Text;
        return LookupBarcode();
    }
    return false;
}

bool WasteReturn::Update(int type)
{
    // The type is remembered even when the user declines the question below.
    LastType = type;
    if (!confirm(QStringLiteral("Are you sure to update this record ?")))
        return false;
    // The failure count is reset before any check, so it is reset even when the update stops for a
    // missing barcode or quantity.
    m_till.session.QueryFailed = 0;
    if (Barcode.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Please scan barcode"));
        return false;
    }
    // A Quantity that does not parse stops the update before anything is written.
    const std::optional<int> quantity = StockIntake::Quantity(Quantity);
    if (!quantity) {
        m_till.messages.ShowError(QStringLiteral("Please enter valid quantity"));
        return false;
    }
    const QString barcode = Barcode;
    const double cost = UnitCost;
    const double price = UnitPrice;
    // The insert and the stock change run together through StockWrite::run, which is given the
    // message for a failed write.
    return StockWrite::run(
        m_till,
        [&](Database& db) {
            db.insert(QStringLiteral("insert into wastereturn(type,barcode,quantity,costprice,unitprice,date) "
                                     "values(?,?,?,?,?,?)"),
                      {type, barcode, *quantity, cost, price, m_till.clock.now()});
            StockWrite::changeStock(db, QStringLiteral("update item set stock = stock - ? where barcode=?"),
                                    {*quantity, barcode});
        },
        QStringLiteral("Unexpected error occured. Database not properly updated"));
}
