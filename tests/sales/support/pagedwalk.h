#pragma once

#include "sales/offerengine.h"
#include "sales/taxengine.h"

#include <functional>

struct TillContext;

/// The offer and tax engines as the till first ran them: every list walked
/// one row at a time ("... > <last> order by <key> asc limit 1"), one query
/// per step, one transaction per application attempt. Kept only as the
/// reference the fast engines are compared with and benchmarked against.
class PagedWalk {
public:
    explicit PagedWalk(TillContext& till);

    OfferEngine::Result CalculateOffer(qint64 invoiceId);
    TaxEngine::Result CalculateTaxes(qint64 invoiceId);

private:
    void ClearOffer1(qint64 invoiceId);
    bool attempt(qint64 invoiceId, qint64 offerid);
    void taxLines(qint64 invoiceId, const QString& barcode, int units, qint64 invoiceofferid,
                  const std::function<double(double)>& amount);

    TillContext& m_till;
};
