#pragma once

#include "devices/printer.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPaintDevice;
class QPainter;

/// A Printer that draws with QPainter. The document is collected until
/// EndDoc, so that a receipt printed to PDF gets a page exactly as long as
/// the receipt, and a failed document can be thrown away whole.
class PagePrinter : public Printer {
public:
    double FontSize() const override { return m_fontSize; }
    void setFontSize(double points) override { m_fontSize = points; }
    bool FontBold() const override { return m_bold; }
    void setFontBold(bool bold) override { m_bold = bold; }
    double ScaleWidth() const override;
    double CurrentX() const override { return m_x; }
    void setCurrentX(double x) override { m_x = x; }
    double CurrentY() const override { return m_y; }
    void setCurrentY(double y) override { m_y = y; }
    double TextWidth(const QString& text) const override;
    void PrintLine(const QString& text) override;
    QSizeF PictureSize(const QImage& picture) const override;
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
    void EndDoc() override;
    void KillDoc() override;

protected:
    /// One thing drawn: a text at its baseline, or a picture in its rectangle.
    struct Item {
        QString text;
        QFont font;
        QPointF baseline;
        QImage picture;
        QRectF rect; // the area the item covers
    };

    /// The device whose resolution and fonts the layout is measured with.
    virtual QPaintDevice& metricsDevice() const = 0;
    /// Printable width in device units.
    virtual double printableWidth() const = 0;
    /// Sends one finished document; `height` is the length used.
    virtual void output(const QList<Item>& items, double height) = 0;

    /// Draws the items whose top lies in [top, bottom) shifted up by `top`.
    static void paintItems(QPainter& painter, const QList<Item>& items, double top, double bottom);

private:
    QFont currentFont() const;
    void reset();

    double m_fontSize = 10;
    bool m_bold = false;
    double m_x = 0;
    double m_y = 0;
    double m_used = 0;
    QList<Item> m_items;
};
