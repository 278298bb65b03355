#pragma once

#include <QImage>
#include <QString>

/// One barcode as the label tool draws it. Type codes: 0 EAN-13, 1 EAN-8,
/// 2 UPC-A, 3 UPC-E, 4 Code 128. The EAN and UPC-A codes carry their check
/// digit, which must be right; a UPC-E code is its six digits, the check
/// digit added by the symbology.
namespace LabelCode
{
/// The picture, or a null image with the reason in *error.
QImage draw(int type, const QString& code, QString* error);
/// Whether the last digit of a 13, 12 or 8 digit code is its check digit.
bool checkDigitRight(const QString& digits);
} // namespace LabelCode
