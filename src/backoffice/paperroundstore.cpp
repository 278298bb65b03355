/*
 * Keeps one newspaper-round invoice per day and books allocations onto it. OpenDay finds or makes
 * the day's invoice and its paperallocation row, and caches them in m_invoiceId and m_day. Scan
 * caches the looked-up product in m_product. Allocate needs both: it writes stock, invoice totals,
 * a sale line and the day's total in one transaction, then retaxes through TaxEngine. Database
 * errors are caught here and reported through reportQueryFailure, so they are not thrown on to the
 * caller.
 */
#include "backoffice/paperroundstore.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "sales/taxengine.h"

#include <cmath>

namespace
{
// The step number is appended to the text, so step 2 reads "...allocation2". Step 3 is the lookup
// or invoice insert, 2 is an invoice with no usable id, and 1 is the allocation row.
QString problem(int step)
{
    return QStringLiteral("There is a problem occured in paper round allocation%1").arg(step);
}

// The error is matched by its text. A lost connection never counts as a duplicate, even if its
// text matches.
bool duplicateKey(const DbError& e)
{
    return !e.connectionLost() && e.text().contains(QLatin1String("Duplicate entry"));
}
} // namespace

PaperRoundStore::PaperRoundStore(TillContext& till) : m_till(till) {}

QString PaperRoundStore::quantityTooLargeText()
{
    return QStringLiteral("Quantity should not be more than %1").arg(MaxQuantity);
}

// Returns the lowest invoiceid booked for that date, or 0 when the date has none.
qint64 PaperRoundStore::findDay(const QDate& day)
{
    const Rows found = m_till.db.query(
        QStringLiteral("select invoiceid from paperallocation where date=? order by invoiceid asc limit 1"), {day});
    return found.isEmpty() ? 0 : found.first().integer(QStringLiteral("invoiceid"));
}

qint64 PaperRoundStore::OpenDay()
{
    const QDateTime now = m_till.clock.now();
    const QDate today = now.date();
    // The cached invoice is reused only while the clock's date is unchanged.
    if (m_invoiceId > 0 && m_day == today)
        return m_invoiceId;
    // Rounds booked before midnight stay on yesterday's invoice: tax it
    // before moving on.
    if (m_invoiceId > 0)
        CalculatePaperTax();
    m_invoiceId = 0;
    m_day = today;
    m_till.session.QueryFailed = 0;
    Database& db = m_till.db;
    // Records which stage a thrown DbError came from. It starts at 3, so a failed lookup or
    // invoice insert is reported as problem 3.
    int step = 3;
    try {
        if (const qint64 existing = findDay(today)) {
            m_invoiceId = existing;
            return m_invoiceId;
        }
        Transaction work(db);
        const qint64 id = db.insert(QStringLiteral("insert into invoice(date,starttime,endtime,staff) values(?, ?, ?, ?)"),
                                    {today, now.time(), now.time(), m_till.session.CurrentStaff});
        // Without a usable id, message 2 is shown and 0 returned, with m_invoiceId still 0.
        if (id <= 0) {
            m_till.messages.ShowError(problem(2));
            return 0;
        }
        // From here a failure belongs to the allocation row. A duplicate there means the date
        // already has a row.
        step = 1;
        db.ExecuteSql(QStringLiteral("insert into paperallocation values(?, ?, 0)"), {id, today});
        work.commit();
        m_invoiceId = id;
    } catch (const DbError& e) {
        // Another till made the day's row since we looked: its invoice is
        // the day's (ours was rolled back with our row).
        if (step == 1 && duplicateKey(e)) {
            // If re-reading fails too, that is reported as problem 1. m_invoiceId stays 0, so the
            // original error is then reported as well.
            try {
                m_invoiceId = findDay(today);
            } catch (const DbError& again) {
                db.reportQueryFailure(again, problem(1));
            }
            if (m_invoiceId > 0)
                return m_invoiceId;
        }
        // Any other failure leaves the store without an invoice, and 0 is returned.
        db.reportQueryFailure(e, problem(step));
        m_invoiceId = 0;
    }
    return m_invoiceId;
}

bool PaperRoundStore::Scan(const QString& code)
{
    // Cleared first, so a code that is not found, or a database error, leaves no product to book.
    m_product.reset();
    try {
        const Rows found = m_till.db.query(QStringLiteral("select * from item where barcode=?"), {code});
        if (found.isEmpty()) {
            m_till.messages.ShowError(QStringLiteral("Barcode not found."));
            return false;
        }
        const Row& item = found.first();
        const qint64 packunits = item.integer(QStringLiteral("packunits"));
        PaperProduct p;
        p.barcode = code;
        p.description = item.text(QStringLiteral("description"));
        p.category = item.text(QStringLiteral("category"));
        p.unitprice = item.number(QStringLiteral("unitprice"));
        // As the sale does: a pack of 0 units is a single unit.
        p.unitcost = item.number(QStringLiteral("costprice")) / double(packunits > 0 ? packunits : 1);
        m_product = p;
        return true;
    } catch (const DbError& e) {
        m_till.db.reportQueryFailure(e, e.text());
        return false;
    }
}

bool PaperRoundStore::Allocate(const QString& quantityText)
{
    Messages& messages = m_till.messages;
    // The checks run in this order: open sale, then confirmation, then product, then quantity. So
    // the question is asked even when no product has been scanned.
    if (m_till.session.InvoiceOpen) {
        messages.ShowError(QStringLiteral("Please finish curren checkout transaction"));
        return false;
    }
    if (messages.AskConfirm(QStringLiteral("Are you sure to add this item ?")) != Messages::Yes)
        return false;
    m_till.session.QueryFailed = 0;
    if (!m_product || m_product->barcode.isEmpty()) {
        messages.ShowError(QStringLiteral("Please scan barcode"));
        return false;
    }
    bool isNumber = false;
    const double typed = quantityText.trimmed().toDouble(&isNumber);
    // "40000" is refused with the size message. Text that is not a number skips this check and
    // fails below.
    if (isNumber && typed > MaxQuantity) {
        messages.ShowError(quantityTooLargeText());
        return false;
    }
    // "0.4" gives 0 and is refused. "0.5" rounds to 1 and "2.5" to 3, since llround rounds halves
    // away from zero. Negative or non-numeric text gives 0.
    const qint64 q = isNumber && typed >= 0.5 ? std::llround(typed) : 0;
    if (q < 1) {
        messages.ShowError(QStringLiteral("Please enter valid quantity"));
        return false;
    }
    // The day is opened only after every check passes. OpenDay shows its own message when it
    // fails.
    if (OpenDay() <= 0)
        return false;

    const PaperProduct& p = *m_product;
    const QDateTime now = m_till.clock.now();
    // The same rounded amount is added to total, nettotal, layaway and the day's total. For
    // example, 3 units at 0.85 add 2.55 to each.
    const double amount = Fmt::RoundMoney(double(q) * p.unitprice);
    Database& db = m_till.db;
    try {
        Transaction work(db);
        db.ExecuteSql(QStringLiteral("update item set stock = stock - ? where barcode=?"), {q, p.barcode});
        db.ExecuteSql(QStringLiteral("update invoice set total = total + ?, nettotal = nettotal + ?, layaway = layaway + ?, "
                                     "endtime=? where invoiceid = ?"),
                      {amount, amount, amount, now.time(), m_invoiceId});
        db.ExecuteSql(QStringLiteral("insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,"
                                     "date,voidcancel,costprice) values(?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                      {m_invoiceId, p.barcode, p.category, p.description, p.unitprice, q, amount, m_day, p.unitcost});
        db.ExecuteSql(QStringLiteral("update paperallocation set total = total + ? where invoiceid = ?"),
                      {amount, m_invoiceId});
        work.commit();
    } catch (const DbError& e) {
        db.reportQueryFailure(e, QStringLiteral("Unexpected error occured. Database not properly updated"));
        return false;
    }
    // The invoice is taxed now, not only at Close, which may never come.
    CalculatePaperTax();
    return true;
}

bool PaperRoundStore::CalculatePaperTax()
{
    // With no invoice opened yet, nothing is taxed and false is returned.
    if (m_invoiceId <= 0)
        return false;
    return TaxEngine(m_till).CalculatePaperTax(m_invoiceId);
}
