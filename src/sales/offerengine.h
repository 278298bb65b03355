#pragma once

#include "sales/gridrow.h"

#include <QList>
#include <QString>

struct TillContext;

/// Mix-and-match offers on an open invoice's basket (`tempitems`).
///
/// The engine is incremental: applications made at an earlier NET TOTAL stay
/// unless a void has since made a product they consumed go negative; those
/// are undone first, then every application that still fits is made, offer
/// by offer, exactly in the order of the till's classic basket walk (basket
/// barcodes ascending, for each the switched-on offers containing it by
/// ascending offerid, each applied again while it fits; groups filled from
/// their products in ascending barcode). The basket, the offers and prices
/// are read in a handful of queries, the decisions are made in memory and
/// the result is written in one transaction.
///
/// Typical use at NET TOTAL / Payment Due (always before the tax engine):
///
///     OfferEngine::Result r = offers.CalculateOffer(invoiceId);
///     remove every grid row for which OfferEngine::isOfferRow(code) holds,
///     append r.rows, OfferTotal = r.OfferTotal;
///
/// Messages shown (through the context's Messages): "A product barcode not
/// found in database" (an offer's product has no item row; the attempt is
/// dropped), "A offer description related to offer not found in database.
/// It cause serious error" (the offer row has vanished), "There is a problem
/// while processing promotion" (no id for a new application), and on a
/// database failure the server's text followed by the Code 8 message
/// (Code 11 for ClearOffer1 on its own). Nothing is half written.
class OfferEngine {
public:
    explicit OfferEngine(TillContext& till);

    struct Result {
        /// One "-D<offerid>" row per offer applied to the invoice, by offerid:
        /// description the offer's name, or "<n>X<name>" when applied n >= 2
        /// times; amount "-" followed by the summed deduction in pence (for
        /// example "-0.80").
        QList<GridRow> rows;
        /// Sum of the deductions of all the invoice's applications, each
        /// application's reduction rounded to whole pence once
        /// (deductionPence), as the receipt prints them one by one.
        double OfferTotal = 0;
        /// False when a database failure stopped the run (already reported;
        /// the database is as it was before the call).
        bool ok = true;
    };

    /// Undoes spoiled applications, makes every new application that fits,
    /// and returns the "-D" rows and OfferTotal for the whole invoice.
    Result CalculateOffer(qint64 invoiceId);

    /// Undoes, in the database, every application of the invoice that
    /// consumed a product whose basket row has gone negative (after a void),
    /// giving its units back. CalculateOffer does this itself; the caller
    /// removes the "-D" grid rows. Returns false on a database failure
    /// (reported with Code 11).
    bool ClearOffer1(qint64 invoiceId);

    /// The "-D" rows and OfferTotal of the invoice as it stands, without
    /// applying anything (for resuming a suspended sale). Throws DbError.
    Result OfferRows(qint64 invoiceId);

    /// At completion, before the basket rows are deleted: one `sale` row per
    /// product discounted by offers (units 0, amount minus its summed
    /// reduction in pence, dated by the clock); together they take off
    /// exactly the invoice's OfferTotal. Runs inside the caller's transaction
    /// when there is one (else in its own) and throws DbError on failure so
    /// the caller's unit of work rolls back.
    void SaveOfferDeductions(qint64 invoiceId);

    /// What one application takes off the bill, in whole pence: its stored
    /// reduction (kept as the offer worked it out) rounded by the money rule.
    static qint64 deductionPence(double reduction);

    /// True for a sale grid code of an applied offer ("-D...").
    static bool isOfferRow(const QString& code);

    static QString productNotFoundText();
    static QString offerNotFoundText();
    static QString promotionProblemText();

private:
    TillContext& m_till;
};
