#pragma once

#include <QImage>
#include <QList>
#include <QString>

struct TillContext;

/// Every product's barcode on A4 pages, with its description and price, so
/// a person with a scanner can try the till without goods on the shelf.
/// Codes of 13, 8 and 12 digits with a right check digit are drawn as EAN-13,
/// EAN-8 and UPC-A, as the scanner expects them; any other code as Code 128.
class BarcodeSheet {
public:
    struct Entry {
        QString barcode;
        QString description;
        double unitprice = 0;
    };
    static constexpr int Columns = 3;
    static constexpr int Rows = 8;
    static constexpr int PerPage = Columns * Rows;

    /// The products with a barcode, in the order they were made. Throws
    /// DbError.
    static QList<Entry> products(TillContext& till);
    /// The picture of one code (never null for a code of at most 15
    /// characters).
    static QImage picture(const QString& barcode);
    /// Writes the sheet; false with the reason in `error`.
    static bool write(const QList<Entry>& entries, const QString& path, QString* error);
};
