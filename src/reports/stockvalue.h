#pragma once

#include "core/reportdocument.h"

struct TillContext;

/// The value of the stock on hand at selling price, per department and in
/// total, as a report document: title "Stock Report (Departmental)", the
/// total under "Total :", one row per department with products.
class StockValueReport {
public:
    explicit StockValueReport(TillContext& till) : m_till(till) {}

    /// Builds the report; false (error shown) when the database fails.
    bool run();
    const ReportDocument& document() const { return m_doc; }
    /// The total as `lblTotal` shows it ("0.00" with no products).
    QString totalText() const;
    qint64 totalPence() const { return m_total; }

private:
    TillContext& m_till;
    ReportDocument m_doc;
    qint64 m_total = 0;
};
