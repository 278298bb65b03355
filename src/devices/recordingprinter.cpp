/*
 * Records the printed lines and pictures of each document in memory, in place of real printing,
 * with every character of a fixed width and every line one unit high. PrintLine appends a line at
 * the current position and moves down one unit, and EndDoc or KillDoc start a fresh document.
 */
#include "devices/recordingprinter.h"

#include <cmath>

RecordingPrinter::RecordingPrinter(double scaleWidth, double charWidth)
    : m_scaleWidth(scaleWidth), m_charWidth(charWidth)
{
    reset();
}

QStringList RecordingPrinter::Document::texts() const
{
    QStringList out;
    // x is turned into blanks by dividing by the character width, rounding and clamping at zero: x
    // 6 with width 2 gives three blanks.
    for (const Line& l : lines)
        out << QString(int(std::lround(std::max(0.0, l.x / charWidth))), QLatin1Char(' ')) + l.text;
    return out;
}

void RecordingPrinter::PrintLine(const QString& text)
{
    // The failure is cleared before the throw, so it fires only once.
    if (!m_failure.isEmpty()) {
        const QString why = m_failure;
        m_failure.clear();
        throw PrinterError(why);
    }
    current.lines.append({text, m_x, m_y, m_fontSize, m_bold});
    // Each printed line returns the position to the left edge of the next line down.
    m_x = 0;
    m_y += 1;
}

void RecordingPrinter::PaintPicture(const QImage&, double x, double y, double width, double height)
{
    current.pictures.append({QRectF(x, y, width, height)});
}

void RecordingPrinter::EndDoc()
{
    documents.append(current);
    reset();
}

void RecordingPrinter::KillDoc()
{
    reset();
    ++killed;
}

void RecordingPrinter::reset()
{
    current = Document();
    current.charWidth = m_charWidth;
    m_x = 0;
    m_y = 0;
}
