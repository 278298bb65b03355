/*
 * Builds and edits the reorder list held in rows: GenerateList fills it from products due for
 * reorder, ProcessBarcode and SKeyPadReturn add scanned products, SelectRow and Edit change one
 * line, and Print or document turn the confirmed lines into an order note. Each added line also
 * registers its supplier id in suppliers, from which a note's supplier is chosen. Lines live only
 * in memory; the database is only read.
 */
#include "stock/reorderlist.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "stock/itemmaster.h"

#include <cmath>

namespace {
const QString ItemColumns = QStringLiteral("supplier, barcode, description, stock, orderamount, packunits");

// Copies one item row into a line; the order amount becomes text through Fmt::Number, the same
// form Edit later replaces with whatever quantity text it is given.
OrderLine lineOf(const Row& r)
{
    OrderLine l;
    l.barcode = r.text(QStringLiteral("barcode"));
    l.description = r.text(QStringLiteral("description"));
    l.stock = r.integer(QStringLiteral("stock"));
    l.orderQty = Fmt::Number(r.number(QStringLiteral("orderamount")));
    l.packunits = r.integer(QStringLiteral("packunits"));
    l.supplier = r.integer(QStringLiteral("supplier"));
    return l;
}

// Rounds the text quantity to whole packs, e.g. "2.6" gives 3.
qint64 packs(const QString& orderQty)
{
    return std::llround(ItemMaster::NumericValue(orderQty));
}
} // namespace

bool ReorderList::GenerateList()
{
    // The previous list and selection are cleared first, so a failed query leaves an empty list.
    rows.clear();
    SelectedRow = 0;
    Rows found;
    try {
        found = m_till.db.query(QStringLiteral("select ") + ItemColumns +
                                QStringLiteral(" from item where orderamount > 0 and stock < leaststock "
                                               "order by supplier asc, itemcode asc"));
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return false;
    }
    for (const Row& r : found) {
        rows.append(lineOf(r));
        CheckSupplier(rows.last().supplier);
    }
    return true;
}

void ReorderList::CheckSupplier(qint64 supplier)
{
    const QString id = QString::number(supplier);
    // mid(1) skips the leading "All", so only real supplier ids are compared and each is added
    // once.
    if (!suppliers.mid(1).contains(id))
        suppliers.append(id);
}

bool ReorderList::listed(const QString& barcode) const
{
    for (const OrderLine& l : rows)
        if (l.barcode == barcode)
            return true;
    return false;
}

bool ReorderList::ProcessBarcode(QChar key)
{
    // Keys other than a line feed are collected; the code is looked up only when a line feed ends
    // it, and the buffer is emptied before the lookup whatever its outcome.
    if (key != QLatin1Char('\n')) {
        ScanBuffer += key;
        return false;
    }
    const QString code = ScanBuffer;
    ScanBuffer.clear();
    const std::optional<Row> row =
        load(QStringLiteral("select ") + ItemColumns + QStringLiteral(" from item where barcode=?"), {code});
    // An absent result returns false with no message here; an empty row means no product carries
    // the code.
    if (!row)
        return false;
    if (row->size() == 0) {
        m_till.messages.ShowError(QStringLiteral("Barcode not found in database"));
        return false;
    }
    // A product already in the list, whether generated or scanned, is refused rather than added
    // twice.
    if (listed(row->text(QStringLiteral("barcode")))) {
        m_till.messages.ShowError(QStringLiteral("You allready scanned this item"));
        return false;
    }
    rows.append(lineOf(*row));
    CheckSupplier(rows.last().supplier);
    return true;
}

bool ReorderList::SKeyPadReturn(const KeypadResult& result, QString* orderQty)
{
    if (KeypadField == OrderQtyField) {
        *orderQty = QString::number(std::llround(result.Value * 100));
        return true;
    }
    // A keypad barcode is checked by ItemMaster first and then takes the same path as a scan
    // ending in a line feed.
    if (KeypadField == BarcodeField) {
        if (!ItemMaster::KeypadBarcode(m_till.messages, result.Text))
            return false;
        ScanBuffer = result.Text;
        return ProcessBarcode(QLatin1Char('\n'));
    }
    return false;
}

std::optional<QString> ReorderList::SelectRow(int row)
{
    // An out-of-range row changes nothing and returns no quantity.
    if (row < 0 || row >= rows.size())
        return std::nullopt;
    SelectedRow = row;
    return rows[row].orderQty;
}

bool ReorderList::Edit(const QString& orderQty, const QString& confirm)
{
    if (rows.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("No rows found"));
        return false;
    }
    // A selection left out of range falls back to the first row.
    if (SelectedRow < 0 || SelectedRow >= rows.size())
        SelectedRow = 0;
    // Only a confirmed line needs a quantity above 0: with confirm "No" any quantity is accepted,
    // while "Yes" with "0" is refused.
    if (!(ItemMaster::NumericValue(orderQty) > 0 || confirm != QLatin1String("Yes"))) {
        m_till.messages.ShowError(QStringLiteral("Please enter valid quantity"));
        return false;
    }
    rows[SelectedRow].orderQty = orderQty;
    rows[SelectedRow].confirm = confirm;
    return true;
}

QList<OrderLine> ReorderList::chosenRows(const QString& supplier) const
{
    QList<OrderLine> out;
    for (const OrderLine& l : rows)
        if (l.confirm == QLatin1String("Yes") &&
            (supplier == QLatin1String("All") || QString::number(l.supplier) == supplier))
            out.append(l);
    return out;
}

bool ReorderList::CanPrint()
{
    return validate({{!rows.isEmpty(), QStringLiteral("Please generate the list")}});
}

std::optional<QString> ReorderList::SupplierText(const QString& supplier)
{
    if (supplier == QLatin1String("All"))
        return supplier;
    const std::optional<Row> row =
        load(QStringLiteral("select name from supplier where supplierid=?"), {supplier.toLongLong()});
    if (!row)
        return std::nullopt;
    return row->size() == 0 ? QStringLiteral("Unknown") : row->text(QStringLiteral("name"));
}

std::optional<ReportDocument> ReorderList::Print(const QString& supplier)
{
    if (!CanPrint())
        return std::nullopt;
    if (chosenRows(supplier).isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("No items found"));
        return std::nullopt;
    }
    return document(supplier);
}

std::optional<ReportDocument> ReorderList::document(const QString& supplier)
{
    ReportSection s;
    s.columns = {{QStringLiteral("Barcode"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Description"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("CurrentQty"), ReportColumn::Kind::Integer, false},
                 {QStringLiteral("PackQty"), ReportColumn::Kind::Integer, false},
                 {QStringLiteral("PackUnits"), ReportColumn::Kind::Integer, false}};
    qint64 total = 0;
    try {
        for (const OrderLine& l : chosenRows(supplier)) {
            const qint64 ordered = packs(l.orderQty);
            s.addRow({l.barcode, l.description, l.stock, ordered, l.packunits});
            // The barcode is text: "0123" is not the product "123".
            const QVariant cost =
                m_till.db.scalar(QStringLiteral("select costprice from item where barcode=?"), {l.barcode});
            // A product whose cost price is null adds nothing; otherwise each line adds cost times
            // packs in pence, e.g. 3 packs at 4.25 add 1275.
            if (!cost.isNull())
                total += Fmt::Pence(cost.toDouble() * double(ordered));
        }
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return std::nullopt;
    }
    const std::optional<QString> name = SupplierText(supplier);
    if (!name)
        return std::nullopt;
    // The total is kept only for a note that was fully built, so a failed query or supplier lookup
    // leaves the previous total.
    m_totalPence = total;
    ReportDocument doc;
    doc.title = QStringLiteral("ORDER NOTE");
    // Every renderer writes a label and its value with ": " between them,
    // which makes the note's own "Date : ", "Estimated Total : " and
    // "Supplier : ".
    doc.parameters = {{QStringLiteral("Date "), m_till.clock.now().date().toString(QStringLiteral("d-M-yyyy"))},
                      {QStringLiteral("Estimated Total "), ReportDocument::moneyText(total)},
                      {QStringLiteral("Supplier "), *name}};
    doc.sections.append(s);
    return doc;
}

std::optional<QPair<QString, QString>> ReorderList::AnalysisProduct()
{
    if (rows.isEmpty()) {
        m_till.messages.ShowError(QStringLiteral("Please generate the list."));
        return std::nullopt;
    }
    // A selection out of range falls back to the first row.
    const OrderLine& l = rows.value(SelectedRow, rows.first());
    return qMakePair(l.barcode, l.description);
}
