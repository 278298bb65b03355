#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <stdexcept>

/// A printer that could not do what it was asked (none installed, the job
/// refused, the file not writable). The text is for the person at the till.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

/// The printer every printed document draws on: a font size and boldness, a
/// print position, text widths and the printable width in the printer's own
/// units, lines of text, pictures and the end of the document. Failures throw
/// PrinterError. The font face is never chosen: documents use the printer's
/// default font.
class Printer {
public:
    virtual ~Printer() = default;

    virtual double FontSize() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual bool FontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;

    /// Printable width.
    virtual double ScaleWidth() const = 0;
    virtual double CurrentX() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual double CurrentY() const = 0;
    virtual void setCurrentY(double y) = 0;
    /// Width of a text in the current font.
    virtual double TextWidth(const QString& text) const = 0;

    /// Prints a text at the current position and moves to the start of the
    /// next line.
    virtual void PrintLine(const QString& text) = 0;
    /// A picture's natural size in printer units.
    virtual QSizeF PictureSize(const QImage& picture) const = 0;
    virtual void PaintPicture(const QImage& picture, double x, double y, double width, double height) = 0;

    /// Ends the document and sends it to the printer.
    virtual void EndDoc() = 0;
    /// Throws away everything printed since the last EndDoc.
    virtual void KillDoc() = 0;
};
