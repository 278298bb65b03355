/*
 * Collects a document in memory as positioned text and picture items, measured on the subclass's
 * metrics device, and hands it to output only at EndDoc. PrintLine places text at the current
 * position, then returns x to 0 and moves y down one line; m_used keeps the lowest point reached,
 * so the page can be cut to the content. EndDoc and KillDoc both reset, so each document starts at
 * the top with no items.
 */
#include "devices/pageprinter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

QFont PagePrinter::currentFont() const
{
    QFont font; // the default font: documents never choose a face
    font.setPointSizeF(m_fontSize);
    font.setBold(m_bold);
    return font;
}

double PagePrinter::ScaleWidth() const
{
    return printableWidth();
}

double PagePrinter::TextWidth(const QString& text) const
{
    return QFontMetricsF(currentFont(), &metricsDevice()).horizontalAdvance(text);
}

void PagePrinter::PrintLine(const QString& text)
{
    const QFont font = currentFont();
    const QFontMetricsF fm(font, &metricsDevice());
    Item item;
    item.text = text;
    item.font = font;
    // y is the line's top, but text is drawn at its baseline, so the font's ascent is added.
    item.baseline = QPointF(m_x, m_y + fm.ascent());
    item.rect = QRectF(m_x, m_y, fm.horizontalAdvance(text), fm.height());
    m_items.append(item);
    // An x set for alignment holds for this one line only.
    m_x = 0;
    m_y += fm.lineSpacing();
    // A maximum, because setCurrentY can move the position back up above content already placed.
    m_used = std::max(m_used, m_y);
}

QSizeF PagePrinter::PictureSize(const QImage& picture) const
{
    // The picture's own resolution, or 96 dpi when it carries none.
    const QPaintDevice& device = metricsDevice();
    // Worked: a 192-pixel picture at 96 dpi is 2 inches, so on a 600 dpi device it is 1200 units
    // wide.
    const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
    return {picture.width() / dpmX / 0.0254 * device.logicalDpiX(), picture.height() / dpmY / 0.0254 * device.logicalDpiY()};
}

void PagePrinter::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    Item item;
    item.picture = picture;
    item.rect = QRectF(x, y, width, height);
    m_items.append(item);
    // The print position is left alone; the caller moves y below the picture.
    m_used = std::max(m_used, y + height);
}

void PagePrinter::EndDoc()
{
    // Copied before reset, so the printer is clear for the next document even when output throws.
    const QList<Item> items = m_items;
    const double used = m_used;
    reset();
    // A document with nothing in it produces no output at all.
    if (!items.isEmpty())
        output(items, used);
}

void PagePrinter::KillDoc()
{
    reset();
}

void PagePrinter::reset()
{
    m_items.clear();
    m_x = 0;
    m_y = 0;
    m_used = 0;
}

void PagePrinter::paintItems(QPainter& painter, const QList<Item>& items, double top, double bottom)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item& item : items) {
        // Chosen by top edge only: an item starting inside the range is drawn whole even if it
        // runs past bottom.
        if (item.rect.top() < top || item.rect.top() >= bottom)
            continue;
        if (item.picture.isNull()) {
            painter.setFont(item.font);
            // Shifted up by top so the range starts at the top of the page.
            painter.drawText(item.baseline - QPointF(0, top), item.text);
        } else {
            painter.drawImage(item.rect.translated(0, -top), item.picture);
        }
    }
}
