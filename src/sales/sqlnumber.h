#pragma once

#include "core/formatting.h"

/// A number as the till has always stored it: its plain decimal text (15
/// significant digits) read back. Three 0.80 items are 2.4000000000000004
/// as a double but go into the database as 2.4, so sums of stored amounts
/// read like the receipt (0.4 + 0.4 = 0.8).
inline double asWritten(double value)
{
    return Fmt::Number(value).toDouble();
}
