/*
 * Drives the invoice-history screen: the browsed day, the search results and the invoice on
 * display, with every lookup going through InvoiceLookup. The navigation actions (First, Last,
 * Next, Prev, ShowResult, showInvoice, ReloadInvoice) all go through `showStep`. `showStep` runs a
 * query, shows any row found with `showFound`, reports a DbError through the database, and emits
 * `changed` in every case. `showFound` sets the shown id, state and refund total, then streams the
 * lines into the lines model. A failure part way therefore keeps the lines already added. `Find`
 * checks the four time boxes before it queries.
 */
#include "history/invoicehistory.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/tillcontext.h"
#include "devices/invoicereceipts.h"

#include <optional>

namespace {
/// A time box's whole number within 0..max; anything else (a sign, a point,
/// a blank, a letter) is none.
std::optional<int> wholeNumber(const QString& text, int max)
{
    // Text longer than two characters is refused before any digit is read, so "007" is none even
    // though its value is 7.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Digits are read from the left: "59" gives 5×10+9 = 59.
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}
} // namespace

InvoiceHistory::InvoiceHistory(TillContext& till, InvoiceReceipts* receipts, QObject* parent)
    : QObject(parent), m_till(till), m_receipts(receipts), m_lookup(till.db), m_day(till.clock.now().date())
{
}

QString InvoiceHistory::SelectedDate() const
{
    return Fmt::SqlDate(m_day);
}

void InvoiceHistory::chooseDay(const QDate& day)
{
    if (!day.isValid())
        return;
    m_day = day;
    emit changed();
}

void InvoiceHistory::Find(const QString& starthh, const QString& startmm, const QString& endhh, const QString& endmm)
{
    // The results are emptied before the boxes are checked, so a refused or failed search leaves
    // an empty grid, not the previous one.
    m_results.clear();
    if (starthh.isEmpty() || startmm.isEmpty() || endhh.isEmpty() || endmm.isEmpty()) {
        m_till.messages.ShowError(fillAllText());
        return;
    }
    // The boxes reach the server only as TIME values, and only when each
    // holds a whole hour or minute.
    const auto sh = wholeNumber(starthh, 23), sm = wholeNumber(startmm, 59);
    const auto eh = wholeNumber(endhh, 23), em = wholeNumber(endmm, 59);
    if (!sh || !sm || !eh || !em) {
        m_till.messages.ShowError(badTimeText());
        return;
    }
    try {
        // The parts were checked against 23 and 59, so both QTimes are valid. Example: boxes "9",
        // "5", "17", "30" search 09:05 to 17:30.
        m_results.setRows(m_lookup.find(m_day, QTime(*sh, *sm), QTime(*eh, *em)));
    } catch (const DbError& e) {
        m_till.db.report(e.text());
    }
}

void InvoiceHistory::showFound(const Row& invoice)
{
    // The id, state and refund total are set before the lines are read. A lines failure therefore
    // still leaves Next and Prev counting from this invoice.
    m_shownInvoiceId = invoice.integer(QStringLiteral("invoiceid"));
    m_cancelText.clear();
    ClearInvoiceDisplay();
    m_header = InvoiceLookup::header(invoice);
    m_cancelText = m_header.cancelText;
    m_shownInvoiceState = int(invoice.integer(QStringLiteral("cancel")));
    m_shownRefundTotal = invoice.number(QStringLiteral("refund"));
    // The labels redraw before the lines arrive; the lines grid follows its own model's insert
    // notices.
    emit changed();
    m_lookup.lines(m_shownInvoiceId, m_shownRefundTotal, [this](const HistoryLine& l) { m_lines.append(l); });
}

void InvoiceHistory::showStep(const std::function<std::optional<Row>()>& query)
{
    try {
        if (const std::optional<Row> found = query())
            showFound(*found);
    } catch (const DbError& e) {
        m_till.db.report(e.text());
    }
    // `changed` is emitted even when nothing was found or the query failed. When no row comes
    // back, the display keeps what it had.
    emit changed();
}

void InvoiceHistory::First()
{
    showStep([this] { return m_lookup.first(m_day); });
}

void InvoiceHistory::Last()
{
    showStep([this] { return m_lookup.last(m_day); });
}

void InvoiceHistory::Next()
{
    // Next asks for exactly one number up. Example: with 120 shown and 121 dated on another day,
    // nothing changes and 120 stays on display.
    showStep([this] { return m_lookup.invoiceOfDay(m_day, m_shownInvoiceId + 1); });
}

void InvoiceHistory::Prev()
{
    showStep([this] { return m_lookup.invoiceOfDay(m_day, m_shownInvoiceId - 1); });
}

void InvoiceHistory::ShowResult(int row)
{
    if (row < 0 || row >= m_results.size())
        return;
    const Row invoice = m_results.invoice(row);
    // The row was copied above, and the lambda runs inside `showStep` before `invoice` goes out of
    // scope.
    showStep([&invoice] { return std::optional<Row>(invoice); });
}

void InvoiceHistory::showInvoice(qint64 id)
{
    showStep([this, id] { return m_lookup.invoiceOfDay(m_day, id); });
}

void InvoiceHistory::ReloadInvoice()
{
    // The display is emptied first, so it stays empty when the id is no longer found on the chosen
    // day.
    ClearInvoiceDisplay();
    showStep([this] { return m_lookup.invoiceOfDay(m_day, m_shownInvoiceId); });
}

void InvoiceHistory::ClearInvoiceDisplay()
{
    m_lines.clear();
    m_header = InvoiceHeaderText{};
    emit changed();
}

void InvoiceHistory::Print()
{
    // An id of 0 is the starting value, so nothing has been shown yet.
    if (m_shownInvoiceId <= 0) {
        m_till.messages.ShowError(selectInvoiceText());
        return;
    }
    if (!m_receipts) {
        m_till.messages.ShowError(QStringLiteral("No printer is set up for reprints"));
        return;
    }
    // Receipts refuses while a sale is open and reports its own failures.
    m_receipts->PrintInvoice(m_shownInvoiceId);
}
