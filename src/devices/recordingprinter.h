#pragma once

#include "devices/printer.h"

#include <QList>
#include <QRectF>
#include <QStringList>

/// A printer for tests: every character is `charWidth` wide and every line
/// one unit high, so wrapping and alignment can be checked exactly. It keeps
/// what was printed, line by line, for the current and each finished
/// document. Tests of every printed document use it.
class RecordingPrinter : public Printer {
public:
    struct Line {
        QString text;
        double x = 0;
        double y = 0;
        double fontSize = 0;
        bool bold = false;
    };
    struct Picture {
        QRectF rect;
    };
    struct Document {
        QList<Line> lines;
        QList<Picture> pictures;
        double charWidth = 1;
        /// Each line with its x position turned into leading blanks.
        QStringList texts() const;
    };

    explicit RecordingPrinter(double scaleWidth = 40, double charWidth = 1);

    double FontSize() const override { return m_fontSize; }
    void setFontSize(double points) override { m_fontSize = points; }
    bool FontBold() const override { return m_bold; }
    void setFontBold(bool bold) override { m_bold = bold; }
    double ScaleWidth() const override { return m_scaleWidth; }
    double CurrentX() const override { return m_x; }
    void setCurrentX(double x) override { m_x = x; }
    double CurrentY() const override { return m_y; }
    void setCurrentY(double y) override { m_y = y; }
    double TextWidth(const QString& text) const override { return text.size() * m_charWidth; }
    void PrintLine(const QString& text) override;
    /// One unit per pixel.
    QSizeF PictureSize(const QImage& picture) const override { return QSizeF(picture.size()); }
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
    void EndDoc() override;
    void KillDoc() override;

    /// Makes the next PrintLine throw, as a printer going offline would.
    void failNextLine(const QString& why) { m_failure = why; }

    Document current;
    QList<Document> documents;
    int killed = 0;

private:
    double m_scaleWidth;
    double m_charWidth;
    double m_fontSize = 10;
    bool m_bold = false;
    double m_x = 0;
    double m_y = 0;
    QString m_failure;

    void reset();
};
