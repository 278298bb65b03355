#include "history/invoicelookup.h"

#include "core/database.h"
#include "core/formatting.h"

namespace {
/// "3 X " before the description from 2 units up.
QString unitsBefore(qint64 units, const QString& separator)
{
    return units > 1 ? QString::number(units) + separator : QString();
}
} // namespace

std::optional<Row> InvoiceLookup::one(const QString& statement, const QVariantList& params)
{
    const Rows rows = m_db.query(statement, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString InvoiceLookup::sql(Statement statement)
{
    switch (statement) {
    case Find:
        // The server would list them in whatever order its plan gives; by
        // start time, then number, two searches of the same window agree.
        return QStringLiteral("select * from invoice where date=? and starttime between ? and ? "
                              "order by starttime asc, invoiceid asc");
    case First:
        return QStringLiteral("select * from invoice where date=? order by invoiceid asc limit 1");
    case Last:
        return QStringLiteral("select * from invoice where date=? order by invoiceid desc limit 1");
    case InvoiceOfDay:
        // A primary-key lookup checked against the day: "next" is exactly
        // the next number, never a walk to wherever the next row of the day is.
        return QStringLiteral("select * from invoice where date=? and invoiceid=? order by invoiceid asc limit 1");
    case SaleLines:
        return QStringLiteral("select * from sale where units > 0 and invoiceid=? order by saleid asc");
    case Offers:
        return QStringLiteral("select offerid, description, sum(reduction) as reduction, count(*) as units  "
                              "from invoiceoffer where invoiceid=? group by offerid");
    case Taxes:
        return QStringLiteral("select sum(total) as totalamount, taxid, taxname from invoicetaxes where invoiceid=? "
                              "group by taxid");
    case Refunds:
        return QStringLiteral("select * from refund where invoiceid=?");
    }
    return {};
}

Rows InvoiceLookup::find(const QDate& day, const QTime& from, const QTime& to)
{
    return m_db.query(sql(Find), {day, from, to});
}

std::optional<Row> InvoiceLookup::first(const QDate& day)
{
    return one(sql(First), {day});
}

std::optional<Row> InvoiceLookup::last(const QDate& day)
{
    return one(sql(Last), {day});
}

std::optional<Row> InvoiceLookup::invoiceOfDay(const QDate& day, qint64 invoiceId)
{
    return one(sql(InvoiceOfDay), {day, invoiceId});
}

void InvoiceLookup::lines(qint64 invoiceId, double refundTotal, const std::function<void(const HistoryLine&)>& add)
{
    // Sale lines. The counter is the line number of the sales grid: it counts
    // every row read, also one that gets no row here. Rows of no units (offer
    // deductions) and the negative rows of refunds are not lines.
    int counter = 0;
    for (const Row& sale : m_db.query(sql(SaleLines), {invoiceId})) {
        ++counter;
        QString prefix;
        switch (sale.integer(QStringLiteral("voidcancel"))) {
        case 0:
        case 3:
            break;
        case 1:
            prefix = QStringLiteral("Void ");
            break;
        case 2:
            prefix = QStringLiteral("Cancel ");
            break;
        default:
            continue;
        }
        add({QString::number(counter),
             prefix + unitsBefore(sale.integer(QStringLiteral("units")), QStringLiteral(" X ")) +
                 sale.text(QStringLiteral("description")),
             Fmt::Money(sale.number(QStringLiteral("totalamount")))});
    }

    // Offer deductions, one row per offer however often it was applied.
    for (const Row& offer : m_db.query(sql(Offers), {invoiceId})) {
        add({QStringLiteral("-D") + offer.text(QStringLiteral("offerid")),
             unitsBefore(offer.integer(QStringLiteral("units")), QStringLiteral("X")) +
                 offer.text(QStringLiteral("description")),
             QStringLiteral("-") + valueText(offer.value(QStringLiteral("reduction")))});
    }

    // Taxes, summed per tax.
    for (const Row& tax : m_db.query(sql(Taxes), {invoiceId})) {
        add({QStringLiteral("-T") + tax.text(QStringLiteral("taxid")), tax.text(QStringLiteral("taxname")),
             valueText(tax.value(QStringLiteral("totalamount")))});
    }

    // Refunds: the amount is the money of the whole row, whatever its units.
    for (const Row& refund : m_db.query(sql(Refunds), {invoiceId})) {
        add({QStringLiteral("0"),
             QStringLiteral("Refund ") + unitsBefore(refund.integer(QStringLiteral("units")), QStringLiteral(" X ")) +
                 refund.text(QStringLiteral("description")),
             Fmt::Money(refund.number(QStringLiteral("amount")))});
    }

    if (refundTotal > 0)
        add({QStringLiteral("0"), QStringLiteral("Total Refund"), Fmt::Money(refundTotal)});
}

QList<HistoryLine> InvoiceLookup::lines(qint64 invoiceId, double refundTotal)
{
    QList<HistoryLine> out;
    lines(invoiceId, refundTotal, [&out](const HistoryLine& l) { out.append(l); });
    return out;
}

QString InvoiceLookup::valueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // As the server writes a double: plain decimal text, 15 significant
        // digits, so a sum such as 0.1 + 0.2 reads 0.3.
        return Fmt::Number(value.toDouble());
    default:
        return value.toString();
    }
}

InvoiceHeaderText InvoiceLookup::header(const Row& invoice)
{
    const auto money = [&invoice](const char* column) { return Fmt::Money(invoice.number(QString::fromLatin1(column))); };
    InvoiceHeaderText h;
    h.invoice = valueText(invoice.value(QStringLiteral("invoiceid")));
    h.staff = valueText(invoice.value(QStringLiteral("staff")));
    h.datetime = valueText(invoice.value(QStringLiteral("date"))) + QStringLiteral(" - ") +
                 valueText(invoice.value(QStringLiteral("starttime")));
    h.customerid = valueText(invoice.value(QStringLiteral("customerid")));
    h.discount = money("discount");
    h.cardcharge = money("cardcharge");
    h.cash = money("cash");
    h.card = money("card");
    h.coupon = money("coupon");
    h.layaway = money("layaway");
    h.subtotal = money("total");
    h.nettotal = money("nettotal");
    switch (invoice.integer(QStringLiteral("cancel"))) {
    case 1:
        h.cancelText = QStringLiteral("CANCELLED");
        break;
    case 2:
        h.cancelText = QStringLiteral("REFUNDED");
        break;
    default:
        break;
    }
    return h;
}
