#pragma once

#include <QDate>
#include <QString>
#include <optional>

struct TillContext;

/// A product scanned on the paper-round screen, as the allocation books it.
struct PaperProduct {
    QString barcode;
    QString description;
    QString category;
    double unitprice = 0;
    /// Cost of one unit: costprice / packunits (a pack of 0 counts as 1).
    double unitcost = 0;
};

/// The newspaper rounds: papers taken out for delivery are booked as sale
/// lines on one invoice per day, charged as layaway, with the day's total
/// kept in `paperallocation`.
///
/// The day's invoice and its allocation row are made together in one
/// transaction, and the allocation's date is unique, so two tills opening
/// the screen at once share one invoice (the later one takes the first's).
/// The day follows the clock: the first use after midnight taxes the old
/// day's invoice and opens the new day's. The invoice is taxed again after
/// every allocation, so its totals are right even if the screen is never
/// closed.
class PaperRoundStore {
public:
    explicit PaperRoundStore(TillContext& till);

    /// Finds or makes the paper invoice of the clock's day (taxing the
    /// previous day's first when the day has moved on). Returns its id; 0
    /// when it could not be made (the numbered message shown).
    qint64 OpenDay();

    qint64 invoiceId() const { return m_invoiceId; }
    QDate day() const { return m_day; }

    /// Looks a scanned code up. Not found: "Barcode not found." and no
    /// product (the one shown before is forgotten, so it cannot be booked).
    bool Scan(const QString& code);
    const std::optional<PaperProduct>& product() const { return m_product; }

    /// Books `quantityText` units of the scanned product on the day's
    /// invoice: stock, invoice totals, a sale line and the day's total in
    /// one transaction, then the invoice's taxes. Refused with a sale open on
    /// this till, without Yes to the question, without a product, with a
    /// quantity not above 0 or above 32767. True when booked.
    bool Allocate(const QString& quantityText);

    /// The day's invoice taxes and totals (see TaxEngine). True when done.
    bool CalculatePaperTax();

    /// The largest quantity one allocation takes.
    static constexpr int MaxQuantity = 32767;
    static QString quantityTooLargeText();

private:
    /// Today's invoice as another till made it, or 0.
    qint64 findDay(const QDate& day);

    TillContext& m_till;
    QDate m_day;
    qint64 m_invoiceId = 0;
    std::optional<PaperProduct> m_product;
};
