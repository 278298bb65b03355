/*
 * GenerateList fills rows with the batches due, Edit stores one row's expired quantity and remove
 * flag, and Print turns the rows into a report once CanPrint has found any. Edit and document
 * address rows by index, so they work on the list GenerateList last built.
 */
#include "stock/expiringitems.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/expiryrule.h"
#include "core/messages.h"
#include "core/tillcontext.h"

#include <QRegularExpression>
#include <climits>

bool ExpiringItems::GenerateList(int days)
{
    // The list is cleared first, so a failed query leaves it empty rather than showing the
    // previous result.
    rows.clear();
    const QDate today = m_till.clock.now().date();
    // Today is bound twice: once for DATEDIFF and once for the condition ExpiryRule adds. The
    // window goes in as a third parameter only when days is above 0, which is the same case in
    // which batchesDue is asked for the window form.
    QVariantList params{today, today};
    if (days > 0)
        params << days;
    Rows found;
    try {
        found = m_till.db.query(QStringLiteral("select stockadd.addid, stockadd.itemcode, stockadd.expiredate, "
                                               "item.description, DATEDIFF(stockadd.expiredate, ?) as different ") +
                                    ExpiryRule::batchesDue(days <= 0) +
                                    QStringLiteral(" order by stockadd.expiredate, stockadd.addid"),
                                params);
    } catch (const DbError& e) {
        m_till.db.reportFailure(e, e.text());
        return false;
    }
    for (const Row& r : found) {
        ExpiryBatch b;
        b.addid = r.integer(QStringLiteral("addid"));
        b.itemcode = r.integer(QStringLiteral("itemcode"));
        b.description = r.text(QStringLiteral("description"));
        b.expiredate = r.value(QStringLiteral("expiredate")).toDate();
        // different is expiredate minus today in days: 1 for a batch due tomorrow, -1 for one that
        // expired yesterday.
        b.daysLeft = int(r.integer(QStringLiteral("different")));
        rows.append(b);
    }
    return true;
}

bool ExpiringItems::Edit(int row, const QString& expireQty, const QString& remove)
{
    // The quantity must be one to nine digits, so it fits an int. "12" passes, while "-1", "1.5"
    // and "" are refused.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}$"));
    const bool checked = validate({
        {!rows.isEmpty() && row >= 0 && row < rows.size(), QStringLiteral("Please select any row")},
        {whole.match(expireQty).hasMatch(), QStringLiteral("Please specify expire quantity")},
    });
    if (!checked)
        return false;
    // Any remove text other than "Yes" is stored as 0 and shown as "No".
    const bool removed = remove == QLatin1String("Yes");
    const bool stored = write([&](Database& db) {
        db.ExecuteSql(QStringLiteral("update stockadd set expireqty=?, remove=? where addid=?"),
                      {expireQty.toInt(), removed ? 1 : 0, rows[row].addid});
    });
    if (stored) {
        // The text is rebuilt from the stored int, so "007" shows as "7".
        rows[row].expireQty = QString::number(expireQty.toInt());
        rows[row].remove = removed ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    return stored;
}

bool ExpiringItems::CanPrint()
{
    return validate({{!rows.isEmpty(), QStringLiteral("Please generate the list")}});
}

std::optional<ReportDocument> ExpiringItems::Print()
{
    if (!CanPrint())
        return std::nullopt;
    return document();
}

ReportDocument ExpiringItems::document() const
{
    ReportDocument doc;
    doc.title = QStringLiteral("Expiring Items");
    ReportSection s;
    s.columns = {{QStringLiteral("Item Code"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Description"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Expire Date"), ReportColumn::Kind::Text, false},
                 {QStringLiteral("Expire Qty"), ReportColumn::Kind::Integer, false}};
    for (const ExpiryBatch& b : rows)
        s.addRow({QString::number(b.itemcode), b.description, dateText(b.expiredate), b.expireQty.toLongLong()});
    doc.sections.append(s);
    return doc;
}
