/*
 * Keeps what the cashier is typing or scanning on the sales screen between key presses. The typed
 * amount is stored in pounds, but every edit goes through whole pence: a digit, double zero or
 * backspace converts it to pence, shifts it and converts it back. times() and takePercent() move
 * the typed amount into the quantity or the percentage. The clear methods each forget a different
 * set of fields, and endSale() resets for the next sale. fill() copies the whole state into a
 * SaleSnapshot for the screen.
 */
#include "sales/saleentry.h"

#include "sales/salesnapshot.h"

#include <cmath>

namespace {
// Beyond this many pence further digits are ignored, so the typed amount
// never loses its last digits to rounding.
constexpr qint64 MaxTypedPence = 9'999'999'999LL;

// Rounds to the nearest penny rather than truncating, so 0.29, whose product with 100 is
// 28.999999999999996 as a double, still gives 29 and not 28.
qint64 inPence(double pounds)
{
    return std::llround(pounds * 100);
}
} // namespace

// Note captions and note values are kept at matching indexes, the caption at 0 going with the
// value at 0.
SaleEntry::SaleEntry()
    : m_departmentNames(defaultDepartmentNames()),
      m_noteCaptions(defaultNoteCaptions()),
      m_noteValues(defaultNoteValues())
{
}

QStringList SaleEntry::defaultDepartmentNames()
{
    QStringList names = {QStringLiteral("Grocery"),         QStringLiteral("Alcohol"),
                         QStringLiteral("Tobacco"),         QStringLiteral("Soft Drinks"),
                         QStringLiteral("Confectionary"),   QStringLiteral("News Magazine"),
                         QStringLiteral("Oyster"),          QStringLiteral("Pay Zone"),
                         QStringLiteral("Lottery"),         QStringLiteral("Meat Fish Frozened"),
                         QStringLiteral("Greeting Cards"),  QStringLiteral("Stationary"),
                         QStringLiteral("Baby Care"),       QStringLiteral("Pet Care"),
                         QStringLiteral("Medicine"),        QStringLiteral("Cosmetics"),
                         QStringLiteral("Calling Cards"),   QStringLiteral("Dairy Product"),
                         QStringLiteral("Fruits Vegetable"), QStringLiteral("Backery")};
    // The list above holds 20 names; this adds "Department 21" to "Department 25", giving one name
    // for each of the DepartmentCount keys.
    for (int n = 21; n <= DepartmentCount; ++n)
        names << QStringLiteral("Department %1").arg(n);
    return names;
}

QStringList SaleEntry::defaultNoteCaptions()
{
    return {QStringLiteral("50.00"), QStringLiteral("20.00"), QStringLiteral("10.00"), QStringLiteral("5.00")};
}

std::array<int, SaleEntry::NoteCount> SaleEntry::defaultNoteValues()
{
    return {50, 20, 10, 5};
}

void SaleEntry::digit(int d)
{
    // Anything but a single digit is ignored and the amount stays.
    if (d < 0 || d > 9)
        return;
    const qint64 pence = inPence(m_typedAmount);
    // Shifts one place in pence: 1.20 (120) followed by 5 gives 1205, shown as 12.05. Once the
    // result would pass MaxTypedPence, the digit is dropped and the amount stays.
    const qint64 next = pence * 10 + d;
    m_typedAmount = double(next > MaxTypedPence ? pence : next) / 100.0;
}

void SaleEntry::doubleZero()
{
    const qint64 pence = inPence(m_typedAmount);
    const qint64 next = pence * 100;
    // Both zeros or neither: when 100 times the pence passes the limit, the amount is left
    // unchanged.
    m_typedAmount = double(next > MaxTypedPence ? pence : next) / 100.0;
}

void SaleEntry::backspace()
{
    // Integer division drops the last digit, so 12.05 (1205) becomes 120, that is 1.20.
    m_typedAmount = double(inPence(m_typedAmount) / 10) / 100.0;
}

SaleEntry::Times SaleEntry::times()
{
    if (m_typedAmount <= 0) {
        m_units = 1;
        return Times::Reset;
    }
    // The typed amount counts as pence, so keys 1, 2 (shown as 0.12) mean 12 units.
    const qint64 units = inPence(m_typedAmount);
    if (units > MaxUnits)
        return Times::TooMany;
    m_units = int(units);
    // The typed amount is used up once it becomes the quantity.
    m_typedAmount = 0;
    return Times::Units;
}

bool SaleEntry::takePercent()
{
    if (m_typedAmount > 0) {
        // Taken in pounds as typed, so keys 1, 0, 0, 0 (shown as 10.00) mean 10 percent.
        m_percent = m_typedAmount;
        m_typedAmount = 0;
        return true;
    }
    m_percent = 0;
    return false;
}

void SaleEntry::clearTyped()
{
    // clearTyped keeps the percentage, clearTypedAndPercent keeps the quantity, and clear()
    // forgets all three.
    m_typedAmount = 0;
    m_units = 1;
}

void SaleEntry::clearTypedAndPercent()
{
    m_typedAmount = 0;
    m_percent = 0;
}

void SaleEntry::clear()
{
    m_typedAmount = 0;
    m_percent = 0;
    m_units = 1;
}

bool SaleEntry::togglePriceReduction()
{
    m_priceReduction = !m_priceReduction;
    m_item.barcode.clear();
    return m_priceReduction;
}

void SaleEntry::scanModesOff()
{
    m_priceInquiry = false;
    m_stockInquiry = false;
    m_priceReduction = false;
}

void SaleEntry::rememberDepartment(int department, double amount)
{
    m_lastDepartment = department;
    m_lastDepartmentAmount = amount;
}

void SaleEntry::setNotes(const QStringList& captions, const std::array<int, NoteCount>& values)
{
    m_noteCaptions = captions;
    m_noteValues = values;
}

void SaleEntry::endSale()
{
    // The percentage, stock inquiry, the scanner buffer and the pending action are not touched
    // here.
    clearTyped();
    m_lastDepartment = 0;
    m_lastDepartmentAmount = 0;
    m_priceInquiry = false;
    m_priceReduction = false;
    m_item.barcode.clear();
}

void SaleEntry::fill(SaleSnapshot& s) const
{
    // Only the entry's fields are written; the InvoiceTotals base and the basket and line fields
    // of s are left as they are.
    s.barcode = m_barcode;
    s.SaleKeypadAmount = m_typedAmount;
    s.saleunits = m_units;
    s.salepercent = m_percent;
    s.PendingKeypadAction = m_pendingAction;
    s.PriceInquiryMode = m_priceInquiry;
    s.StockInquiryMode = m_stockInquiry;
    s.PriceReductionMode = m_priceReduction;
    s.ItemsMode = m_itemsMode;
    s.CurrentItem = m_item;
    s.LastDepartment = m_lastDepartment;
    s.LastDepartmentAmount = m_lastDepartmentAmount;
    s.DepartmentNames = m_departmentNames;
    s.NoteCaptions = m_noteCaptions;
    s.NoteValues = m_noteValues;
}
