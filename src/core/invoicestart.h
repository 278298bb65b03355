#pragma once

struct TillContext;

/// Opens the invoice row of a new sale. Only the first call of a sale does
/// anything; true when an invoice is open afterwards.
bool CreateInvoice(TillContext& till);
