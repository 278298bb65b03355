/*
 * products reads every item with a non-empty barcode, picture turns one code into an image, and
 * write lays the entries out on A4 pages of Columns × Rows cells, filled row by row. One QPainter
 * spans the whole document in write, and a failure to begin or to end it is returned with the same
 * message.
 */
#include "stock/barcodesheet.h"

#include "core/database.h"
#include "core/formatting.h"
#include "core/tillcontext.h"
#include "labelcode.h"
#include "stock/labelprint.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

QList<BarcodeSheet::Entry> BarcodeSheet::products(TillContext& till)
{
    QList<Entry> out;
    for (const Row& r : till.db.query(QStringLiteral("select barcode,description,unitprice from item where barcode is "
                                                     "not null and barcode<>'' order by itemcode")))
        out.append({r.text(QStringLiteral("barcode")), r.text(QStringLiteral("description")),
                    r.number(QStringLiteral("unitprice"))});
    return out;
}

QImage BarcodeSheet::picture(const QString& barcode)
{
    QString error;
    const int type = LabelPrint::BarcodeType(barcode);
    // The label tool's own symbology when the code is one (UPC-E aside: six
    // digits are as likely a shop's own code), Code 128 otherwise.
    if (type >= 0 && type <= 2 && LabelCode::checkDigitRight(barcode)) {
        const QImage image = LabelCode::draw(type, barcode, &error);
        if (!image.isNull())
            return image;
    }
    // This is also the fallback when the retail drawing comes back null, so a code with a wrong
    // check digit still gets a picture.
    return LabelCode::draw(4, barcode, &error);
}

bool BarcodeSheet::write(const QList<Entry>& entries, const QString& path, QString* error)
{
    QPdfWriter pdf(path);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 12, 10, 12),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Barcodes"));
    pdf.setCreator(QStringLiteral("Tillora"));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error)
            *error = QStringLiteral("%1 could not be written").arg(path);
        return false;
    }
    // This is the paint area in 300 dpi pixels, moved to start at (0,0), because the painter's
    // origin on a QPdfWriter is already the margin corner. An area of 190 × 273 mm gives about
    // 2244 × 3224 pixels.
    const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution()).translated(
        -pdf.pageLayout().paintRectPixels(pdf.resolution()).topLeft());
    // Each cell is a third of the width and an eighth of the height, about 748 × 403 pixels. The
    // padding is 6% of the cell width, about 45 pixels.
    const double cellWidth = page.width() / Columns;
    const double cellHeight = page.height() / Rows;
    const double pad = cellWidth * 0.06;
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // The metrics are built against the PDF device, so text widths and the line height come out in
    // the same pixels as the cell geometry.
    const QFontMetricsF metrics(font, &pdf);
    const double line = metrics.height();

    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Entry i goes to cell i mod 24. i = 4 lands in row 1, column 1, and i = 24 opens page 2
        // at its top-left cell.
        const qsizetype onPage = i % PerPage;
        if (i > 0 && onPage == 0)
            pdf.newPage();
        const Entry& e = entries[i];
        const QRectF cell(page.left() + double(onPage % Columns) * cellWidth,
                          page.top() + double(onPage / Columns) * cellHeight, cellWidth, cellHeight);
        const QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
        painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        // Description and price on the first line, the code under it.
        const QString price = Fmt::Money(e.unitprice);
        // The description gets the width left after the price and one pad, and is elided, so it
        // does not run under the right-aligned price.
        const double priceWidth = metrics.horizontalAdvance(price);
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width() - priceWidth - pad, line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(e.description, Qt::ElideRight, inner.width() - priceWidth - pad));
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         price);
        // The symbology prints the digits under the bars itself.
        const QImage code = picture(e.barcode);
        // The code's room starts 1.3 lines down, leaving a gap under the description line, and it
        // takes the rest of the inner cell.
        const QRectF room(inner.left(), inner.top() + line * 1.3, inner.width(), inner.height() - line * 1.3);
        if (!code.isNull()) {
            // Scaled as a whole, so the bars keep the proportions a scanner
            // reads.
            const QSizeF size = QSizeF(code.size()).scaled(room.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(room.center() - QPointF(size.width(), size.height()) / 2, size), code);
        }
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("%1 could not be written").arg(path);
        return false;
    }
    return true;
}
