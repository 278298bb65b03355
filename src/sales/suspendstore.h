#pragma once

#include "sales/gridrow.h"
#include "sales/invoicetotals.h"

#include <QList>

struct TillContext;

/// The money of a sale as it stood when it was suspended. PaymentDue is not
/// kept: it is worked out again before money is taken.
struct SuspendedMoney {
    InvoiceTotals totals;
    double TempCashback = 0;
    qint64 SaleCustomerId = 0;
    double CustomerCredit = 0;
    double CustomerCreditLimit = 0;
    bool operator==(const SuspendedMoney&) const = default;
};

/// What Resume puts back on the sales screen: the grid rebuilt from the
/// database, the last line number used and the money.
struct ResumedSale {
    /// False when the sale was no longer suspended (nothing else is set).
    bool found = false;
    QList<GridRow> rows;
    int lineCount = 0;
    SuspendedMoney money;
};

/// Parks a sale in the database and brings it back. The tender and
/// adjustment rows go to tempgrid and the money to suspendedsale, so a
/// suspended sale outlives the program; lines, offers and taxes are already
/// in the database and are rebuilt from there.
class SuspendStore
{
public:
    explicit SuspendStore(TillContext& till) : m_till(till) {}

    /// Writes the grid's tender and adjustment rows (last row first) and the
    /// money in one transaction. Throws DbError; nothing is then written.
    void Suspend(qint64 invoiceId, const QList<GridRow>& grid, const SuspendedMoney& money);

    /// Rebuilds the suspended sale and removes its parked rows in one
    /// transaction. Throws DbError; nothing is then removed.
    ResumedSale Resume(qint64 invoiceId);

    /// The invoice this till suspended (an earlier run included), 0 when
    /// there is none. A sale suspended before tills had names belongs to
    /// whichever till finds it.
    qint64 FindSuspendedInvoice(const QString& tillName);

    /// The newest invoice this till opened and never finished nor suspended
    /// (the program stopped with the sale on screen), 0 when there is none.
    qint64 FindUnfinishedInvoice(const QString& tillName);

    /// An unfinished sale rebuilt from the database: its lines, offers and
    /// taxes as last worked out, and its customer. Tenders taken on screen
    /// were never written, so none come back. Throws DbError.
    ResumedSale Unfinished(qint64 invoiceId);

private:
    QList<GridRow> lineRows(qint64 invoiceId, int* lineCount);

    TillContext& m_till;
};
