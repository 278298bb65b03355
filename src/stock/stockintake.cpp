/*
 * Supports the add/update stock dialog without a screen. Scanned keys collect in ScanBuffer until
 * a line feed; LookupBarcode then fills the boxes and CurrentItemCode. AddUpdate checks the
 * quantity and the found product and dispatches on AddUpdateMode to add or count, and each of
 * these writes through StockWrite::run in one transaction. Barcode keypad entry, quantity entry
 * and cost entry arrive through SKeyPadReturn according to KeypadField. After a successful write,
 * RefreshCurrentStock reloads the stock box from the database.
 */
#include "stock/stockintake.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "stock/itemmaster.h"
#include "stock/stockwrite.h"

#include <climits>
#include <cmath>

std::optional<int> StockIntake::Quantity(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The value is rounded before the range check: "2.6" gives 3, while "0.4" rounds to 0 and is
    // refused. The upper limit keeps the int conversion from overflowing.
    const double n = std::round(ItemMaster::NumericValue(text));
    if (n <= 0 || n > double(INT_MAX))
        return std::nullopt;
    return int(n);
}

QString StockIntake::ExpiryButtonText() const
{
    return ExpiryDate.isValid() ? ExpiryDate.toString(QStringLiteral("d/M/yyyy")) : QString();
}

bool StockIntake::BarcodeKey(QChar key)
{
    // Every character except the line feed is only collected; no lookup is done until the code is
    // complete.
    if (key != QLatin1Char('\n')) {
        ScanBuffer += key;
        return false;
    }
    return LookupBarcode();
}

bool StockIntake::LookupBarcode()
{
    // The buffer is cleared before the query, so the next scan starts empty even when this lookup
    // fails.
    const QString code = ScanBuffer;
    ScanBuffer.clear();
    const std::optional<Row> row = load(
        QStringLiteral("select itemcode,description,stock,costprice,packunits,orderamount from item where barcode=?"),
        {code});
    // A failed query returns false here with no message of its own; an empty row means no product
    // has this barcode.
    if (!row)
        return false;
    if (row->size() == 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode not found."));
        return false;
    }
    CurrentItemCode = row->integer(QStringLiteral("itemcode"));
    const qint64 packunits = row->integer(QStringLiteral("packunits"));
    boxes.CurrentStock = QString::number(row->integer(QStringLiteral("stock")));
    boxes.Description = row->text(QStringLiteral("description"));
    // A product without pack units has no unit cost to offer.
    boxes.Costprice =
        packunits > 0 ? Fmt::Number(row->number(QStringLiteral("costprice")) / double(packunits)) : QString();
    // One reorder's worth of units: 6 pack units with an order amount of 2 gives 12.
    boxes.Qty = Fmt::Number(double(packunits) * row->number(QStringLiteral("orderamount")));
    boxes.PackQty = QString::number(packunits);
    return true;
}

bool StockIntake::RefreshCurrentStock()
{
    ScanBuffer.clear();
    // Only the stock column is reloaded; the other boxes keep their values from the last lookup.
    const std::optional<Row> row = load(QStringLiteral("select stock from item where itemcode=?"), {CurrentItemCode});
    if (!row)
        return false;
    if (row->size() == 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode not found."));
        return false;
    }
    boxes.CurrentStock = QString::number(row->integer(QStringLiteral("stock")));
    return true;
}

bool StockIntake::SKeyPadReturn(const KeypadResult& result)
{
    switch (KeypadField) {
    case QuantityField:
        boxes.Qty = QString::number(std::llround(result.Value * 100));
        return true;
    case CostPriceField:
        boxes.Costprice = Fmt::Money(result.Value);
        return true;
    case BarcodeField:
        // When the keypad text is not an acceptable barcode, nothing is looked up and ScanBuffer
        // keeps its contents.
        if (!ItemMaster::KeypadBarcode(m_till.messages, result.Text))
            return false;
        // The typed code goes through the same path as a scanned one.
        ScanBuffer = result.Text;
        return LookupBarcode();
    default:
        return false;
    }
}

bool StockIntake::AddUpdate()
{
    // The failure flag is reset at the start of every attempt, so only a failure in this write
    // sets it.
    m_till.session.QueryFailed = 0;
    const std::optional<int> quantity = Quantity(boxes.Qty);
    if (!quantity) {
        m_till.messages.ShowError(QStringLiteral("Please enter any valid quantity"));
        return false;
    }
    // The quantity is checked before the product, so an empty quantity box is reported first even
    // when nothing has been scanned.
    if (CurrentItemCode <= 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode not found."));
        return false;
    }
    return AddUpdateMode == AddMode ? add(*quantity) : count(*quantity);
}

bool StockIntake::add(int quantity)
{
    // The confirmation comes before the checks, so the person answers it even if a box then turns
    // out to be invalid.
    if (!confirm(QStringLiteral("Are you sure to add this quantity to stock ?")))
        return false;
    const QDate today = m_till.clock.now().date();
    const double cost = ItemMaster::NumericValue(boxes.Costprice);
    const bool checked = validate({
        {ExpiryDate.isValid() && today.daysTo(ExpiryDate) > 0,
         QStringLiteral("Please select valid expire late exclude today")},
        {cost > 0, QStringLiteral("Please enter any valid cost price")},
        {!boxes.Invoice.isEmpty(), QStringLiteral("Please enter valid invoice reference")},
    });
    if (!checked)
        return false;
    const qint64 itemcode = CurrentItemCode;
    const bool written = StockWrite::run(m_till, 
        [&](Database& db) {
            // The stock is raised inside the statement rather than set from the box, so a sale
            // recorded meanwhile is kept. changeStock refuses the write when the product no longer
            // exists.
            StockWrite::changeStock(db, QStringLiteral("update item set stock = stock + ? where itemcode=?"),
                                    {quantity, itemcode});
            // The batch row records the invoice, the staff member, the expiry date and the unit
            // cost with remove set to 0. It shares the transaction with the stock change, so
            // either both are written or neither is.
            db.insert(QStringLiteral("insert into stockadd(invoiceid,itemcode,quantity,date,staff,expiredate,costprice,"
                                     "remove) values(?,?,?,?,?,?,?,0)"),
                      {boxes.Invoice, itemcode, quantity, today, m_till.session.CurrentStaff, ExpiryDate, cost});
        },
        QStringLiteral("Unexpected error occured. Database not updated"));
    if (written)
        RefreshCurrentStock();
    return written;
}

bool StockIntake::count(int quantity)
{
    if (!confirm(QStringLiteral("Are you sure to update this quantity to stock ?")))
        return false;
    const qint64 itemcode = CurrentItemCode;
    const bool written = StockWrite::run(m_till, 
        [&](Database& db) {
            // The stock before the count is read under lock now: the box was
            // filled at the scan, and a sale since then would make it wrong.
            const Rows rows = db.query(QStringLiteral("select stock from item where itemcode=? for update"), {itemcode});
            if (rows.isEmpty())
                throw StockWrite::Refused{QStringLiteral("Barcode not found.")};
            const qint64 before = rows.first().integer(QStringLiteral("stock"));
            // Here the stock is set to the counted figure. The row's existence was already proved
            // and locked by the select above.
            db.ExecuteSql(QStringLiteral("update item set stock=? where itemcode=?"), {quantity, itemcode});
            db.insert(QStringLiteral("insert into stockupdate(itemcode,date,currentqty,newqty,difference,staff) "
                                     "values(?,?,?,?,?,?)"),
                      {itemcode, m_till.clock.now().date(), before, quantity, qint64(quantity) - before,
                       m_till.session.CurrentStaff});
        },
        QStringLiteral("Unexpected error occured. Database not updated"));
    if (written)
        RefreshCurrentStock();
    return written;
}
