#pragma once

#include "core/rows.h"
#include "history/historyline.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class Database;

/// The header of an invoice as the history screen shows it, one text per
/// label; `cancelText` is "CANCELLED", "REFUNDED" or empty (label hidden).
struct InvoiceHeaderText {
    QString invoice, staff, datetime, customerid, discount, cardcharge, cash, card, coupon, layaway, subtotal, nettotal;
    QString cancelText;
};

/// The queries behind the history screen: one day's invoices in a time
/// window, the first, last or a given invoice of a day, and the lines of one
/// invoice. Every value goes in bound, the day as a DATE and the window as
/// TIMEs, so the server compares the indexed columns directly. Failures throw
/// DbError.
class InvoiceLookup {
public:
    /// The statements, by what they fetch (benchmarks explain them).
    enum Statement { Find, First, Last, InvoiceOfDay, SaleLines, Offers, Taxes, Refunds };
    static QString sql(Statement statement);

    explicit InvoiceLookup(Database& db) : m_db(db) {}

    /// Invoices of `day` started from `from` to `to`, both inclusive, by
    /// start time and then invoice number.
    Rows find(const QDate& day, const QTime& from, const QTime& to);
    /// The day's lowest and highest invoice numbers.
    std::optional<Row> first(const QDate& day);
    std::optional<Row> last(const QDate& day);
    /// Invoice `invoiceId` when it is dated `day`.
    std::optional<Row> invoiceOfDay(const QDate& day, qint64 invoiceId);

    /// The invoice's lines in five blocks: sale lines, offer deductions,
    /// taxes, refunds and, when `refundTotal` is above 0, the total refunded.
    /// Each row is handed to `add` as soon as it is made, so a failure part
    /// way leaves the rows made before it.
    void lines(qint64 invoiceId, double refundTotal, const std::function<void(const HistoryLine&)>& add);
    QList<HistoryLine> lines(qint64 invoiceId, double refundTotal);

    /// A value as the database returns it: dates day/month/year, times
    /// hour:minute:second, numbers as plain decimal text, null as nothing.
    static QString valueText(const QVariant& value);
    /// The header labels' texts from an invoice row.
    static InvoiceHeaderText header(const Row& invoice);

private:
    std::optional<Row> one(const QString& statement, const QVariantList& params);

    Database& m_db;
};
