/*
 * Item rows are found and loaded into fields, and New reuses or creates a per-staff placeholder
 * product. Save checks the boxes and writes them, together with the product's tax links, in one
 * transaction. Delete removes a product with its tax links. Keypad entries keep unit price and
 * profit margin derived from each other. Scanned characters collect in ScanBuffer until a newline
 * starts the barcode lookup. Failures are reported through messages rather than thrown, and a
 * catalogue change is announced only after a stored save or delete.
 */
#include "stock/itemmaster.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "stock/departments.h"

#include <QRegularExpression>
#include <cmath>

namespace
{
// Department 26 is read from the table but has no place in the list.
constexpr int LastAcceptedDepartment = 26;

const QString ItemColumns = QStringLiteral(
    "itemcode,description,category,plucode,barcode,unitprice,profitmargin,costprice,packunits,expireable,"
    "expirealert,stock,leaststock,orderamount,location,supplier,addtopos");

// The value is rounded to the nearest whole number, so 12.6 shows as "13".
QString wholeNumber(const QVariant& v)
{
    return QString::number(qRound64(v.toDouble()));
}
} // namespace

QStringList ItemMaster::LoadDefaultMenus()
{
    return Departments::defaults();
}

// A category table that cannot be read is reported, and the built-in names are used instead. The
// empty list read gives for a bad department id is passed on as it is.
QStringList ItemMaster::LoadComboBox()
{
    try {
        return Departments::read(m_till, LastAcceptedDepartment);
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return LoadDefaultMenus();
    }
}

// Only the length is checked here.
bool ItemMaster::KeypadBarcode(Messages& messages, const QString& digits)
{
    if (digits.size() == 4)
        return true;
    messages.ShowError(QStringLiteral("Barcode should 4 digits"));
    return false;
}

double ItemMaster::NumericValue(const QString& text)
{
    // Leading blanks and a sign are allowed, and anything after the number is ignored. "12.5kg"
    // gives 12.5, ".5" gives 0.5, and "abc" or "" gives 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString ItemMaster::ContainsPattern(const QString& text, bool commaWildcard)
{
    // % and _ are escaped with !, and so is ! itself, to match the escape '!' in Find. With
    // commaWildcard, "milk,2l" becomes "%milk%2l%", and "50%" becomes "%50!%%" either way.
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (commaWildcard && c == QLatin1Char(','))
            pattern += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            pattern += QLatin1Char('!') + c;
        else
            pattern += c;
    }
    return pattern + QLatin1Char('%');
}

std::optional<Rows> ItemMaster::Find()
{
    if (fields.Description.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Please enter few letters in description"));
        return std::nullopt;
    }
    // nullopt means there is nothing to show and a message was given. An empty Rows means the
    // search ran and matched nothing.
    try {
        return m_till.db.query(
            QStringLiteral("select %1 from item where description like ? escape '!' order by itemcode")
                .arg(ItemColumns),
            {ContainsPattern(fields.Description, false)});
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return std::nullopt;
    }
}

void ItemMaster::LoadRow(const Row& r)
{
    auto text = [&r](const char* column) { return r.text(QString::fromLatin1(column)); };
    auto money = [&r](const char* column) { return Fmt::Money(r.number(QString::fromLatin1(column))); };
    fields.StockId = text("itemcode");
    fields.Description = text("description");
    fields.Category = text("category");
    fields.PluCode = text("plucode");
    fields.Barcode = text("barcode");
    fields.UnitPrice = money("unitprice");
    fields.ProfitMargin = money("profitmargin");
    fields.CostPrice = money("costprice");
    fields.PkUnits = wholeNumber(r.value(QStringLiteral("packunits")));
    fields.Expireable = text("expireable");
    fields.ExpireAlert = wholeNumber(r.value(QStringLiteral("expirealert")));
    fields.StockQty = wholeNumber(r.value(QStringLiteral("stock")));
    fields.LeastStock = wholeNumber(r.value(QStringLiteral("leaststock")));
    fields.OrderAmount = wholeNumber(r.value(QStringLiteral("orderamount")));
    fields.Location = text("location");
    const qint64 supplier = r.integer(QStringLiteral("supplier"));
    fields.Supplier = supplier == 0 ? QString() : QString::number(supplier);
    fields.AddPos = r.integer(QStringLiteral("addtopos")) == 1 ? 1 : 0;
}

bool ItemMaster::BarcodeKey(QChar key)
{
    // Characters are buffered until a newline, which ends the code and starts the lookup. The
    // newline itself is not stored.
    if (key != QLatin1Char('\n')) {
        ScanBuffer += key;
        return false;
    }
    return LookUpScan();
}

bool ItemMaster::LookUpScan()
{
    // The scanned code goes into the barcode box even when no product has it, and the buffer is
    // emptied for the next scan.
    fields.Barcode = ScanBuffer;
    ScanBuffer.clear();
    return lookUpBarcode(fields.Barcode);
}

bool ItemMaster::lookUpBarcode(const QString& barcode)
{
    const std::optional<Row> row =
        load(QStringLiteral("select %1 from item where barcode=?").arg(ItemColumns), {barcode});
    // nullopt from load and an empty Row (no item with this barcode) both return false and leave
    // the other boxes as they were.
    if (!row || row->size() == 0)
        return false;
    LoadRow(*row);
    return true;
}

bool ItemMaster::New()
{
    const QString staff = m_till.session.CurrentStaff;
    try {
        const Rows own = m_till.db.query(
            QStringLiteral(
                "select itemcode,description from item where staff=? order by itemcode desc limit 1"),
            {staff});
        // If this staff member's newest item is still the 'temp' placeholder, it is reused, so
        // pressing New repeatedly does not pile up placeholders.
        if (!own.isEmpty() && own.first().text(QStringLiteral("description")) == QLatin1String("temp")) {
            fields.StockId = own.first().text(QStringLiteral("itemcode"));
            return true;
        }
        // CreateTempItem: the placeholder's id is this connection's own, so
        // two tills making products at once never edit each other's.
        const qint64 itemcode =
            m_till.db.insert(QStringLiteral("insert into item(description,staff) values('temp',?)"), {staff});
        fields.StockId = QString::number(itemcode);
        return true;
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return false;
    }
}

std::optional<ItemMaster::FieldRefusal> ItemMaster::CheckFields(const ItemFields& f)
{
    // Days are rounded to whole days: an alert of 0.4 counts as 0 and is refused for an expireable
    // product, while 0.6 counts as 1.
    const int daysOfAlert = int(std::lround(NumericValue(f.ExpireAlert)));
    // The checks run in this order and the first failure is returned, so an empty description is
    // reported before anything else. Each refusal names the column it concerns.
    const FieldRefusal checks[] = {
        {!f.Description.isEmpty(), QStringLiteral("description"), QStringLiteral("Description should not empty")},
        {!f.Category.isEmpty(), QStringLiteral("category"), QStringLiteral("Category should not empty")},
        {!f.Barcode.isEmpty(), QStringLiteral("barcode"), QStringLiteral("Please enter the barcode")},
        {f.Barcode.size() <= BarcodeMaxLength, QStringLiteral("barcode"),
         QStringLiteral("A barcode has at most 15 characters (longer codes are customer cards)")},
        {NumericValue(f.UnitPrice) > 0, QStringLiteral("unitprice"),
         QStringLiteral("Unit price should not less or equal to 0")},
        {NumericValue(f.CostPrice) > 0, QStringLiteral("costprice"),
         QStringLiteral("(PK Cost Price)Pack cost price should not less or equal to 0")},
        {NumericValue(f.PkUnits) > 0, QStringLiteral("packunits"),
         QStringLiteral("(PK Units) Units in a pack should not empty")},
        {NumericValue(f.ProfitMargin) > 0, QStringLiteral("profitmargin"), QStringLiteral("Please verify profit margin")},
        {!(f.Expireable == QLatin1String("Yes") && daysOfAlert <= 0), QStringLiteral("expirealert"),
         QStringLiteral("Please enter the required number of days prior to alert expiring stock")},
    };
    for (const FieldRefusal& check : checks)
        if (!check.passed)
            return check;
    return std::nullopt;
}

ItemMaster::SaveResult ItemMaster::Save()
{
    const ItemFields& f = fields;
    const int daysOfAlert = int(std::lround(NumericValue(f.ExpireAlert)));
    if (f.StockId.isEmpty())
        return SaveResult::NoProduct;
    const qint64 itemcode = f.StockId.toLongLong();
    if (const std::optional<FieldRefusal> refused = CheckFields(f)) {
        m_till.messages.ShowError(refused->message);
        return SaveResult::Refused;
    }

    // This finds another product that already holds the barcode. A nullopt from load is returned
    // as Failed.
    const QString duplicateSql =
        QStringLiteral("select itemcode from item where barcode=? and itemcode <> ?");
    const std::optional<Row> duplicate = load(duplicateSql, {f.Barcode, itemcode});
    if (!duplicate)
        return SaveResult::Failed;
    if (duplicate->size() > 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode already exist in system"));
        return SaveResult::Refused;
    }

    // gone is only recorded inside the transaction. The message is shown after the transaction has
    // been left without a commit.
    bool gone = false;
    try {
        Transaction transaction(m_till.db);
        // for update locks the product's row until commit. A delete from another till either waits
        // or has already happened and shows here as an empty result.
        const Rows current = m_till.db.query(
            QStringLiteral("select itemcode from item where itemcode=? for update"), {itemcode});
        if (current.isEmpty()) {
            gone = true;
        } else {
            // Values are normalised on the way in: expireable becomes "Yes" or "No", pack units
            // and supplier are rounded to whole numbers, addtopos is 1 or 0, and the days of alert
            // are the same rounded value CheckFields checked.
            m_till.db.ExecuteSql(
                QStringLiteral(
                    "update item set description=?, category=?, plucode=?, barcode=?, unitprice=?, "
                    "profitmargin=?, costprice=?, expirealert=?, leaststock=?,orderamount=?, "
                    "expireable=?, location=?, packunits=?, supplier=?, addtopos=? where itemcode=?"),
                {f.Description, f.Category, f.PluCode, f.Barcode, NumericValue(f.UnitPrice),
                 NumericValue(f.ProfitMargin), NumericValue(f.CostPrice), daysOfAlert,
                 NumericValue(f.LeastStock), NumericValue(f.OrderAmount),
                 f.Expireable == QLatin1String("Yes") ? f.Expireable : QStringLiteral("No"), f.Location,
                 qint64(std::llround(NumericValue(f.PkUnits))),
                 qint64(std::llround(NumericValue(f.Supplier))), f.AddPos == 1 ? 1 : 0, itemcode});
            // The tax engine finds a product's taxes by its barcode: they move
            // with it.
            m_till.db.ExecuteSql(QStringLiteral("update itemtax set barcode=? where itemid=?"),
                                 {f.Barcode, itemcode});
            transaction.commit();
        }
    } catch (const DbError& e) {
        // Another till may have given the barcode to its product meanwhile.
        const std::optional<Row> taken = load(duplicateSql, {f.Barcode, itemcode});
        // A failure while the barcode is now taken is logged and shown as the ordinary duplicate
        // refusal. Any other failure is reported and returns Failed.
        if (taken && taken->size() > 0) {
            m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
            m_till.messages.ShowError(QStringLiteral("Barcode already exist in system"));
            return SaveResult::Refused;
        }
        m_till.db.reportFailure(e, e.text());
        return SaveResult::Failed;
    }
    if (gone) {
        m_till.messages.ShowError(QStringLiteral(
            "This product is no longer in stock (it was deleted meanwhile); nothing was saved"));
        return SaveResult::Refused;
    }
    announce();
    return SaveResult::Saved;
}

bool ItemMaster::Delete()
{
    if (fields.StockId.isEmpty())
        return false;
    if (!confirm(QStringLiteral("Are you sure to remove this item from stock ?")))
        return false;
    const qint64 itemcode = fields.StockId.toLongLong();
    // The barcode is read under the row lock before the delete, since afterwards the row is gone.
    // Tax links are then removed both by item id and by that barcode.
    const bool deleted = write([itemcode](Database& db) {
        const Rows stored =
            db.query(QStringLiteral("select barcode from item where itemcode=? for update"), {itemcode});
        db.ExecuteSql(QStringLiteral("delete from item where itemcode=?"), {itemcode});
        db.ExecuteSql(QStringLiteral("delete from itemtax where itemid=?"), {itemcode});
        const QString barcode = stored.isEmpty() ? QString() : stored.first().text(QStringLiteral("barcode"));
        if (!barcode.isEmpty())
            db.ExecuteSql(QStringLiteral("delete from itemtax where barcode=?"), {barcode});
    });
    if (!deleted)
        return false;
    // The boxes are emptied only when the delete was stored. A failed write leaves the product on
    // screen.
    ClearAll();
    announce();
    return true;
}

void ItemMaster::ClearAll()
{
    // Category and Expireable keep their values.
    const QString zero = QStringLiteral("0");
    fields.Barcode.clear();
    fields.Description.clear();
    fields.PluCode.clear();
    fields.StockId.clear();
    fields.Location.clear();
    fields.Supplier.clear();
    fields.CostPrice = zero;
    fields.ExpireAlert = zero;
    fields.LeastStock = zero;
    fields.OrderAmount = zero;
    fields.UnitPrice = zero;
    fields.StockQty = zero;
    fields.PkUnits = zero;
    fields.ProfitMargin = zero;
    fields.AddPos = 0;
}

// Price is unit cost × (1 + margin / 100), where unit cost is pack cost / pack units. A cost of
// 12.00 for 10 units at margin 25 gives 1.20 + 0.30 = 1.50. If any input is not above 0, the price
// is left alone and false is returned.
bool ItemMaster::PriceFromMargin()
{
    const double margin = NumericValue(fields.ProfitMargin);
    const double cost = NumericValue(fields.CostPrice);
    const double units = NumericValue(fields.PkUnits);
    if (!(margin > 0 && cost > 0 && units > 0))
        return false;
    const double unitCost = cost / units;
    fields.UnitPrice = Fmt::Money(unitCost + unitCost * (margin / 100));
    return true;
}

// This is the reverse: margin is (price − unit cost) / unit cost × 100. A price of 1.50 on a unit
// cost of 1.20 gives 25.
bool ItemMaster::MarginFromPrice()
{
    const double price = NumericValue(fields.UnitPrice);
    const double cost = NumericValue(fields.CostPrice);
    const double units = NumericValue(fields.PkUnits);
    if (!(price > 0 && cost > 0 && units > 0))
        return false;
    const double unitCost = cost / units;
    fields.ProfitMargin = Fmt::Money((price - unitCost) / unitCost * 100);
    return true;
}

bool ItemMaster::SKeyPadReturn(const KeypadResult& result)
{
    // A keypad barcode of four characters goes through the same lookup as a scan. True is returned
    // whether or not a product was found.
    if (KeypadField == BarcodeField) {
        if (!KeypadBarcode(m_till.messages, result.Text))
            return false;
        ScanBuffer = result.Text;
        LookUpScan();
        return true;
    }
    if (fields.StockId.isEmpty())
        return false;
    const double value = result.Value;
    // Count fields take the keypad value times 100, rounded: a Value of 0.12 is stored as "12".
    const QString whole = QString::number(qRound64(value * 100));
    switch (KeypadField) {
    // Editing the price recomputes the margin. Editing cost, margin or pack units recomputes the
    // price instead.
    case UnitPriceField:
        if (!(value > 0))
            return false;
        fields.UnitPrice = Fmt::Money(value);
        MarginFromPrice();
        return true;
    case CostPriceField:
        if (!(value > 0))
            return false;
        fields.CostPrice = Fmt::Money(value);
        PriceFromMargin();
        return true;
    case DaysOfAlertField:
        if (!(value > 0))
            return false;
        fields.ExpireAlert = whole;
        return true;
    case LeastStockField:
        // Least stock and order amount accept any value. The other fields refuse values not above
        // 0 and leave their box unchanged.
        fields.LeastStock = whole;
        return true;
    case OrderAmountField:
        fields.OrderAmount = whole;
        return true;
    case ProfitMarginField:
        if (!(value > 0))
            return false;
        fields.ProfitMargin = Fmt::Money(value);
        PriceFromMargin();
        return true;
    case PackUnitsField:
        if (!(value > 0))
            return false;
        fields.PkUnits = whole;
        PriceFromMargin();
        return true;
    default:
        return false;
    }
}

bool ItemMaster::CanManageTaxes()
{
    // Taxes need an id, a description and a barcode, because tax links are stored by item id and
    // barcode.
    return validate({{!fields.StockId.isEmpty() && !fields.Description.isEmpty() && !fields.Barcode.isEmpty(),
                      QStringLiteral("Please check all fields eg- id, description, barcode etc.")}});
}

void ItemMaster::announce()
{
    emit m_till.events.catalogueChanged(TillEvents::Catalogue::Products);
}
