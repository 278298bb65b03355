#pragma once

#include <QString>

/// Barcodes are compared by the database without regard to letter case or
/// trailing blanks; the engines match them in memory the same way.
inline QString barcodeKey(const QString& barcode)
{
    qsizetype end = barcode.size();
    while (end > 0 && barcode.at(end - 1) == QLatin1Char(' '))
        --end;
    return barcode.left(end).toCaseFolded();
}
