/*
 * Carries out the refunds of the invoice shown on the history screen: the whole invoice, some
 * units of one product, some units of one department line, or one applied offer. RefundAll and the
 * three Process methods follow the same path. Each opens a Transaction, locks the invoice row
 * through lockInvoice, and reads what it decides on. It then writes negative sale rows, a refund
 * row, stock and the invoice's refund total, and commits. Only after the commit does finish show
 * the amount and reload the invoice. A DbError goes to fail instead. An early return inside the
 * try leaves the Transaction uncommitted. CalculateRemainItems and productLines apply one rule for
 * which sale rows count, and the public fields they set stay readable after each call.
 */
#include "history/refunds.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "history/invoicehistory.h"

#include <algorithm>

namespace {
// Turns a Latin-1 column name into the QString key that Row's accessors and bound values take.
QString col(const char* name)
{
    return QString::fromLatin1(name);
}

/// A product's own sale lines (units above 0, not voided): their average
/// unit and cost price, weighted by units, and the earliest date. Offer
/// deduction rows (units 0, price 0) and earlier refunds do not count.
struct ProductLines {
    double unitPrice = 0;
    double costPrice = 0;
    QDate date;
    bool found = false;
};

// The averages are sum(units*price)/sum(units), rounded half-even to 4 places. For example, 2
// units at 1.50 plus 1 unit at 1.20 give 4.20 / 3 = 1.40.
ProductLines productLines(Database& db, qint64 invoiceId, const QString& barcode)
{
    const Rows rows = db.query(
        QStringLiteral("select sum(units) as units, sum(units*unitprice) as price, sum(units*costprice) as cost, "
                       "min(date) as date from sale where invoiceid=? and barcode=? and units>0 and voidcancel=0"),
        {invoiceId, barcode});
    ProductLines out;
    // With no matching line the aggregate's sums are null, so found stays false and both prices
    // stay 0. The units check also keeps the divisions below off zero.
    if (rows.isEmpty() || rows.first().isNull(col("units")) || rows.first().number(col("units")) <= 0)
        return out;
    const Row& r = rows.first();
    const double units = r.number(col("units"));
    out.unitPrice = Fmt::RoundHalfEven(r.number(col("price")) / units, 4);
    out.costPrice = Fmt::RoundHalfEven(r.number(col("cost")) / units, 4);
    out.date = r.value(col("date")).toDate();
    out.found = true;
    return out;
}

// voidcancel is written as 0, so every refund row made through this statement is a live line with
// negative units and is netted out by later sums over the invoice.
const QString insertSale = QStringLiteral(
    "insert into sale(invoiceid,barcode,category,description,unitprice,units,totalamount,date,voidcancel,costprice) "
    "values(?,?,?,?,?,?,?,?,0,?)");
/// Who refunds: never a null value, which the column refuses.
QString staff(const TillContext& till)
{
    return till.session.CurrentStaff.isNull() ? QStringLiteral("") : till.session.CurrentStaff;
}

// Nine positional values in the table's column order. The callers pass the invoice, then 0 for a
// product or department, 1 for an offer or 2 for the whole invoice. Next come two texts, a code,
// the staff, the time, the quantity and the amount.
const QString insertRefund = QStringLiteral("insert into refund values(?,?,?,?,?,?,?,?,?)");
} // namespace

// The suspended-sale callback may be empty; guard treats that as no suspended sale.
Refunds::Refunds(TillContext& till, InvoiceHistory& history, std::function<qint64()> suspendedInvoiceId)
    : m_till(till), m_history(history), m_suspended(std::move(suspendedInvoiceId))
{
}

bool Refunds::guard(Button button)
{
    // Refuses only when this session has an invoice open and the callback also reports a suspended
    // one; either condition alone passes.
    const qint64 suspended = m_suspended ? m_suspended() : 0;
    if (m_till.session.InvoiceOpen && suspended != 0) {
        m_till.messages.ShowError(finishSalesText());
        return false;
    }
    if (m_history.ShownInvoiceId() <= 0) {
        m_till.messages.ShowError(selectInvoiceText());
        return false;
    }
    if (button == Button::All && m_till.messages.AskConfirm(confirmAllText()) != Messages::Yes)
        return false;
    // This state comes from the screen's copy of the invoice; lockInvoice checks the cancel flag
    // again under the lock.
    if (m_history.ShownInvoiceState() != 0) {
        m_till.messages.ShowError(button == Button::All ? allDoneText() : doneText());
        return false;
    }
    return true;
}

// The `for update` lock lasts until the caller's Transaction ends. Only RefundAll sets cancel, so
// a partly refunded invoice still passes here for further item, department or offer refunds.
bool Refunds::lockInvoice(qint64 invoiceId, const QString& doneMessage, Row* invoice)
{
    // The lock comes first: a plain read before it would fix this unit's
    // snapshot and hide what another till committed while we waited.
    const Rows rows = m_till.db.query(
        QStringLiteral("select invoiceid, cancel, nettotal, refund, endtime from invoice where invoiceid=? for update"),
        {invoiceId});
    if (rows.isEmpty()) {
        m_till.messages.ShowError(selectInvoiceText());
        return false;
    }
    const Row& r = rows.first();
    // An invoice with no end time is still open or suspended on some till:
    // stock put back now would leave the shop again with that sale.
    if (r.isNull(col("endtime"))) {
        m_till.messages.ShowError(finishSalesText());
        return false;
    }
    if (r.integer(col("cancel")) != 0) {
        m_till.messages.ShowError(doneMessage);
        return false;
    }
    *invoice = r;
    return true;
}

// Called only after a commit, so the cashier is never told to pay out money that was not recorded.
void Refunds::finish(const QString& shownAmount)
{
    m_till.messages.ShowInfo(pleaseRefundText() + shownAmount);
    m_history.ReloadInvoice();
}

// Shows failedText through the database's failure report; the callers return right after, so
// finish and its amount never follow a failure.
void Refunds::fail(const DbError& e)
{
    m_till.db.reportFailure(e, failedText());
}

void Refunds::RefundAll()
{
    if (!guard(Button::All))
        return;
    const qint64 id = m_history.ShownInvoiceId();
    m_till.session.QueryFailed = 0;
    const QDateTime now = m_till.clock.now();
    // RefundTime is set before the transaction, so it holds this attempt's time even when the
    // refund is refused.
    RefundTime = Fmt::SqlDateTime(now);
    double amount = 0;
    try {
        Transaction tx(m_till.db);
        Row invoice;
        if (!lockInvoice(id, allDoneText(), &invoice))
            return;
        const double nettotal = invoice.number(col("nettotal"));
        // Net total less what earlier partial refunds paid, floored at 0. For example, nettotal
        // 50.00 with refund 12.50 pays 37.50, and a refund above the net total pays 0.
        amount = std::max(0.0, Fmt::RoundMoney(nettotal - invoice.number(col("refund"))));

        // Every product of the invoice; department lines (barcode '0') are
        // left to their own refunds.
        const Rows products = m_till.db.query(
            QStringLiteral("select barcode, sum(totalamount) as total, sum(units) as units, min(description) as "
                           "description, min(category) as category from sale where voidcancel=0 and invoiceid=? and "
                           "barcode<>'0' group by barcode order by barcode asc"),
            {id});
        // units is summed over all live rows, earlier refund rows included. For example, 5 sold
        // and 2 refunded gives 3, so stock rises by 3 and a sale row of -3 is written.
        for (const Row& p : products) {
            const int units = int(p.integer(col("units")));
            if (units < 1)
                continue; // refunded in full before
            const QString barcode = p.text(col("barcode"));
            // Used only for the earliest sale date and the weighted cost price, which the negative
            // row copies from the original lines.
            const ProductLines lines = productLines(m_till.db, id, barcode);
            m_till.db.ExecuteSql(QStringLiteral("update item set stock = stock + ? where barcode=?"), {units, barcode});
            m_till.db.ExecuteSql(insertSale,
                                 {id, barcode, p.text(col("category")), p.text(col("description")), 0.0, -units,
                                  -Fmt::RoundMoney(p.number(col("total"))), lines.date, lines.costPrice});
        }
        // Marking every offer and offer item refunded makes a later offer refund stop at
        // offerDoneText, and CalculateRemainItems then subtracts no offer units.
        m_till.db.ExecuteSql(QStringLiteral("update invoiceoffer set refunded=1 where invoiceid=?"), {id});
        m_till.db.ExecuteSql(
            QStringLiteral("update invoiceofferitems inner join invoiceoffer on "
                           "invoiceofferitems.invoiceofferid=invoiceoffer.invoiceofferid set invoiceofferitems.refunded=1 "
                           "where invoiceoffer.invoiceid=?"),
            {id});
        // Sets each tax line's refunded units equal to its units, so the whole invoice's tax
        // counts as refunded.
        m_till.db.ExecuteSql(QStringLiteral("update invoicetaxes set refund=units where invoiceid=?"), {id});
        // What was refunded before stays counted: the total never goes down.
        m_till.db.ExecuteSql(
            QStringLiteral("update invoice set cancel=2, refund=greatest(refund, nettotal) where invoiceid=?"), {id});
        m_till.db.ExecuteSql(insertRefund, {id, 2, col("Invoice"), col("Invoice"), 0, staff(m_till), now,
                                            1, amount});
        tx.commit();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    finish(Fmt::Number(amount));
}

// RemainQty is the product's live units less the units held in unrefunded offers. For example, 6
// sold, 1 refunded and 3 in an unrefunded offer give 6 - 1 - 3 = 2.
void Refunds::CalculateRemainItems(const QString& barcode)
{
    RemainQty = 0;
    const qint64 id = m_history.ShownInvoiceId();
    // Every live row of the product, whatever its date: a sale resumed the
    // next day has lines on two dates; earlier refunds count negative.
    const QVariant held = m_till.db.scalar(
        QStringLiteral("select sum(units) as total from sale where barcode=? and invoiceid=? and voidcancel=0"),
        {barcode, id});
    const ProductLines lines = productLines(m_till.db, id, barcode);
    RefundUnitPrice = lines.unitPrice;
    RefundCostPrice = lines.costPrice;
    // SaleDate is left empty when no original sale line exists.
    SaleDate = lines.found ? Fmt::SqlDate(lines.date) : QString();
    // Returning with RemainQty at 0 makes any positive quantity fail the check in
    // ProcessBarcodeReturn.
    if (held.isNull() || !lines.found)
        return;
    RemainQty = held.toInt();
    // Units inside an offer not yet refunded go back only with the offer.
    const QVariant inOffer = m_till.db.scalar(
        QStringLiteral("select sum(invoiceofferitems.quantity) as total from invoiceofferitems inner join invoiceoffer on "
                       "invoiceofferitems.invoiceofferid=invoiceoffer.invoiceofferid where invoiceoffer.refunded=0 and "
                       "invoiceofferitems.barcode=? and invoiceoffer.invoiceid=?"),
        {barcode, id});
    if (!inOffer.isNull())
        RemainQty -= inOffer.toInt();
}

void Refunds::ProcessBarcodeReturn(const RefundRequest& request)
{
    const qint64 id = m_history.ShownInvoiceId();
    m_till.session.QueryFailed = 0;
    const QDateTime now = m_till.clock.now();
    RefundTime = Fmt::SqlDateTime(now);
    const int qty = request.returnqty;
    double amount = 0;
    try {
        Transaction tx(m_till.db);
        Row invoice;
        if (!lockInvoice(id, doneText(), &invoice))
            return;
        const Rows items =
            m_till.db.query(QStringLiteral("select itemcode, category, description from item where barcode=?"),
                            {request.barcode});
        if (items.isEmpty()) {
            m_till.messages.ShowError(barcodeNotFoundText());
            return;
        }
        const Row& item = items.first();
        // Called after the lock, so the units left include refunds other tills committed before
        // it.
        CalculateRemainItems(request.barcode);
        // Refuses zero or negative quantities as well as more units than remain, such as 3 asked
        // when 2 remain.
        if (qty <= 0 || RemainQty - qty < 0) {
            m_till.messages.ShowError(itemExceededText());
            return;
        }
        const Rows taxes = m_till.db.query(
            QStringLiteral("select total, units from invoicetaxes where invoiceofferid=0 and invoiceid=? and barcode=?"),
            {id, request.barcode});
        // The tax per unit is the sum of the product's non-offer tax totals divided by the units
        // of the last tax row, and 0 when there is no row or no units. For example, 1.20 over 4
        // units gives 0.30.
        double unitTax = 0;
        if (!taxes.isEmpty()) {
            double total = 0;
            for (const Row& t : taxes)
                total += t.number(col("total"));
            const double units = taxes.last().number(col("units"));
            if (units > 0)
                unitTax = total / units;
        }
        // With 0.30 tax and 2.50 price, refunding 2 units pays (0.30 + 2.50) * 2 = 5.60.
        amount = Fmt::RoundMoney((unitTax + RefundUnitPrice) * qty);
        const QString category = item.text(col("category"));
        const QString description = item.text(col("description"));
        m_till.db.ExecuteSql(insertRefund, {id, 0, category, description, item.integer(col("itemcode")),
                                            staff(m_till), now, qty, amount});
        // The sale row carries the price without tax, so its total here is -5.00 while the refund
        // row records 5.60.
        m_till.db.ExecuteSql(insertSale, {id, request.barcode, category, description, RefundUnitPrice, -qty,
                                          -Fmt::RoundMoney(qty * RefundUnitPrice),
                                          QDate::fromString(SaleDate, col("yyyy-M-d")), RefundCostPrice});
        m_till.db.ExecuteSql(QStringLiteral("update invoice set refund = refund + ? where invoiceid=?"), {amount, id});
        // invoicetaxes.refund counts units for product lines, not money.
        m_till.db.ExecuteSql(QStringLiteral("update invoicetaxes set refund = refund + ? where invoiceofferid=0 and "
                                            "invoiceid=? and barcode=?"),
                             {qty, id, request.barcode});
        m_till.db.ExecuteSql(QStringLiteral("update item set stock = stock + ? where barcode=?"), {qty, request.barcode});
        tx.commit();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    finish(Fmt::Money(amount));
}

// A department line is a sale row with barcode '0', told apart by its category and stored unit
// price. No item stock changes, and no tax is added to the amount.
void Refunds::ProcessDepartmentReturn(const RefundRequest& request)
{
    // RemainQty and RefundUnitPrice are set before the quantity check, so they reflect this
    // request even when it is refused.
    RemainQty = 0;
    RefundUnitPrice = request.unitprice;
    const QDateTime now = m_till.clock.now();
    RefundTime = Fmt::SqlDateTime(now);
    const int qty = request.returnqty;
    // A zero quantity is refused before any transaction or lock is taken.
    if (qty <= 0) {
        m_till.messages.ShowError(quantityZeroText());
        return;
    }
    const qint64 id = m_history.ShownInvoiceId();
    m_till.session.QueryFailed = 0;
    double amount = 0;
    try {
        Transaction tx(m_till.db);
        Row invoice;
        if (!lockInvoice(id, doneText(), &invoice))
            return;
        // Live lines only (refunds count negative); voided and cancelled
        // lines were never paid for.
        const Rows held = m_till.db.query(
            QStringLiteral("select sum(units) as total, min(case when units>0 then date end) as date from sale where "
                           "invoiceid=? and barcode='0' and unitprice=? and category=? and voidcancel=0"),
            {id, RefundUnitPrice, request.department});
        if (!held.isEmpty() && !held.first().isNull(col("total")))
            RemainQty = int(held.first().integer(col("total")));
        // With no matching line RemainQty stays 0, so every positive quantity is refused.
        if (RemainQty - qty < 0) {
            m_till.messages.ShowError(departmentExceededText());
            return;
        }
        const QDate date = held.first().value(col("date")).toDate();
        SaleDate = Fmt::SqlDate(date);
        amount = Fmt::RoundMoney(qty * RefundUnitPrice);
        m_till.db.ExecuteSql(insertRefund, {id, 0, request.department, request.department, 0,
                                            staff(m_till), now, qty, amount});
        // The cost price is written as 0 for department lines.
        m_till.db.ExecuteSql(insertSale, {id, col("0"), request.department, request.department, RefundUnitPrice, -qty,
                                          -amount, date, 0.0});
        m_till.db.ExecuteSql(QStringLiteral("update invoice set refund = refund + ? where invoiceid=?"), {amount, id});
        tx.commit();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    finish(Fmt::Money(amount));
}

void Refunds::ProcessOfferReturn(const RefundRequest& request)
{
    const qint64 id = m_history.ShownInvoiceId();
    m_till.session.QueryFailed = 0;
    const QDateTime now = m_till.clock.now();
    RefundTime = Fmt::SqlDateTime(now);
    bool numeric = false;
    // A blank or non-numeric offer id runs no query and ends in offerNotFoundText.
    const qint64 offerId = request.invoiceofferid.trimmed().toLongLong(&numeric);
    double amount = 0;
    try {
        Transaction tx(m_till.db);
        Row invoice;
        if (!lockInvoice(id, doneText(), &invoice))
            return;
        // The offer row is locked as well, so two tills cannot both see it unrefunded.
        const Rows offers =
            numeric ? m_till.db.query(QStringLiteral("select actualamount, invoiceid, description, refunded from "
                                                     "invoiceoffer where invoiceofferid=? for update"),
                                      {offerId})
                    : Rows{};
        // An offer of another invoice is as good as none.
        if (offers.isEmpty() || offers.first().integer(col("invoiceid")) != id) {
            m_till.messages.ShowError(offerNotFoundText());
            return;
        }
        const Row& offer = offers.first();
        if (offer.integer(col("refunded")) == 1) {
            m_till.messages.ShowError(offerDoneText());
            return;
        }
        const QVariant tax =
            m_till.db.scalar(QStringLiteral("select sum(total) as totaltax from invoicetaxes where invoiceofferid=?"),
                             {offerId});
        const double totalTax = tax.isNull() ? 0 : tax.toDouble();
        const Rows items =
            m_till.db.query(QStringLiteral("select groupno, barcode, actualamount, quantity from invoiceofferitems "
                                           "where invoiceofferid=? order by groupno asc, barcode asc"),
                            {offerId});
        // Each offer item is returned at the amount the offer charged for it, with unit price 0.
        // Category, description, cost and date come from that product's first sold line with a
        // price above 0.
        for (const Row& it : items) {
            const QString barcode = it.text(col("barcode"));
            const Rows lines = m_till.db.query(
                QStringLiteral("select description, category, costprice, date from sale where invoiceid=? and "
                               "barcode=? and units>0 and unitprice>0 and voidcancel=0 order by saleid limit 1"),
                {id, barcode});
            if (lines.isEmpty()) {
                m_till.messages.ShowError(offerNotFoundText());
                return; // the guard rolls back what this offer wrote so far
            }
            const Row& line = lines.first();
            const int quantity = int(it.integer(col("quantity")));
            // SaleDate is overwritten on each item, so after the loop it holds the last item's
            // date.
            SaleDate = Fmt::SqlDate(line.value(col("date")).toDate());
            m_till.db.ExecuteSql(insertSale, {id, barcode, line.text(col("category")), line.text(col("description")),
                                              0.0, -quantity, -it.number(col("actualamount")),
                                              line.value(col("date")).toDate(), line.number(col("costprice"))});
            m_till.db.ExecuteSql(QStringLiteral("update item set stock = stock + ? where barcode=?"),
                                 {quantity, barcode});
        }
        // The offer's actual amount plus all of its tax. For example, 10.00 and 1.50 pay 11.50.
        amount = Fmt::RoundMoney(totalTax + offer.number(col("actualamount")));
        m_till.db.ExecuteSql(insertRefund, {id, 1, col("Offer"), offer.text(col("description")), offerId,
                                            staff(m_till), now, 1, amount});
        m_till.db.ExecuteSql(QStringLiteral("update invoice set refund = refund + ? where invoiceid=?"), {amount, id});
        m_till.db.ExecuteSql(
            QStringLiteral("update invoicetaxes set refund = units where invoiceofferid=? and invoiceid=?"),
            {offerId, id});
        // Once the offer is marked refunded, CalculateRemainItems stops subtracting its units. For
        // example, 3 sold with 2 in the offer leaves 1 before this refund, and after it the live
        // units are 1 and the offer units 0, still 1.
        m_till.db.ExecuteSql(QStringLiteral("update invoiceoffer set refunded=1 where invoiceofferid=?"), {offerId});
        m_till.db.ExecuteSql(QStringLiteral("update invoiceofferitems set refunded=1 where invoiceofferid=?"),
                             {offerId});
        tx.commit();
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    finish(Fmt::Money(amount));
}
