#pragma once

#include "sales/gridrow.h"

#include <QList>
#include <QString>

struct TillContext;

/// Tax lines (`invoicetaxes`) of an invoice, rebuilt from scratch on every run.
///
/// Units a product sells at its own price (`tempitems.remain`) are taxed at
/// remain × value × unitprice; units an offer consumed are taxed on what they
/// cost under the offer (`invoiceofferitems.actualamount` × value) and carry
/// the application's id. Run it after OfferEngine::CalculateOffer:
///
///     TaxEngine::Result r = taxes.CalculateTaxes(invoiceId);
///     remove every grid row for which TaxEngine::isTaxRow(code) holds,
///     append r.rows, TotalTax = r.TotalTax;
///
/// The basket, prices and tax links are read in a few queries and the lines
/// written in one transaction. A product with tax links but no `item` row
/// has no price, so it gets no line for the units at its own price (its
/// offer-consumed units are still taxed on their offer cost). A link to a
/// tax that no longer exists shows "Invoice Error. Tax details not found in
/// database" once per link and run and writes nothing for it. A database
/// failure shows the server's text and the Code 9 message and leaves the
/// invoice's lines as they were.
class TaxEngine {
public:
    explicit TaxEngine(TillContext& till);

    struct Result {
        /// One "-T<taxid>" row per tax, ascending taxid: the tax's name and
        /// the sum of its lines rounded to whole pence (for example "1.19"
        /// for 1.194, "0.03" for 0.025).
        QList<GridRow> rows;
        /// Sum of the rows' rounded amounts.
        double TotalTax = 0;
        /// False when a database failure stopped the run (already reported).
        bool ok = true;
    };

    /// Rewrites every tax line of the open invoice; returns the "-T" rows
    /// and TotalTax.
    Result CalculateTaxes(qint64 invoiceId);

    /// Deletes the invoice's tax lines (the caller removes the "-T" grid
    /// rows). Throws DbError; joins the caller's transaction.
    void ClearTaxes(qint64 invoiceId);

    /// The "-T" rows and TotalTax as they stand (for resuming a sale).
    /// Throws DbError.
    Result TaxRows(qint64 invoiceId);

    /// The paper-round invoice: taxes from its `sale` rows (summed units per
    /// product at the sale's unit price), then the invoice's total, nettotal
    /// and layaway and the paper allocation's total. All in one transaction;
    /// returns false after reporting a failure (Code 9).
    bool CalculatePaperTax(qint64 paperInvoiceId);

    /// True for a sale grid code holding "-T" and a digit anywhere.
    static bool isTaxRow(const QString& code);

    static QString taxNotFoundText();

private:
    TillContext& m_till;
};
