/*
 * Formats receipt text and pictures on a Printer: wrapping at the printable width, centring or
 * right-aligning the last line, padding a description against an amount, and centring a picture.
 * Each routine runs through guarded, which turns a PrinterError, DbError or other exception into a
 * logged and shown message and sets m_failed. Once that is set later routines do nothing; EndDoc
 * then throws the document away instead of sending it, and clears the flag for the next one.
 */
#include "devices/printlayout.h"

#include "core/database.h"
#include "core/errorlog.h"
#include "core/messages.h"
#include "devices/printer.h"

#include <cmath>

PrintLayout::PrintLayout(Printer& printer, Messages& messages, const ErrorLog& log)
    : m_printer(printer), m_messages(messages), m_log(log)
{
}

void PrintLayout::fail(const QString& text)
{
    m_log.WriteErrorLog(text);
    m_messages.ShowError(text);
    m_failed = true;
}

template <typename F> void PrintLayout::guarded(F&& routine)
{
    // After a failure the rest of the document is skipped, so the user sees one message rather
    // than one per line.
    if (m_failed)
        return;
    try {
        routine();
    } catch (const PrinterError& e) {
        fail(e.text());
    } catch (const DbError& e) {
        fail(e.text());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

QString PrintLayout::prefixWithin(const QString& text, double limit) const
{
    // Character by character, as the text would be typed on the paper. The
    // last character is measured too, so it never runs off the edge.
    QString line;
    for (const QChar c : text) {
        line.append(c);
        // The first character is always kept even when wider than the limit, so the wrapping loops
        // always advance.
        if (line.size() > 1 && m_printer.TextWidth(line) > limit) {
            line.chop(1);
            break;
        }
    }
    return line;
}

void PrintLayout::printAligned(const QString& text, Align align)
{
    guarded([&] {
        // Rounded once for the whole text: a width of 1700.8 gives a limit of 1701.
        const double limit = std::round(m_printer.ScaleWidth());
        QString rest = text;
        while (!rest.isEmpty()) {
            const QString line = prefixWithin(rest, limit);
            rest.remove(0, line.size());
            // Only the last, shorter piece is aligned; earlier pieces already fill the width.
            if (rest.isEmpty() && align == Align::Center)
                m_printer.setCurrentX(m_printer.ScaleWidth() / 2 - m_printer.TextWidth(line) / 2);
            else if (rest.isEmpty() && align == Align::Right)
                m_printer.setCurrentX(m_printer.ScaleWidth() - m_printer.TextWidth(line));
            m_printer.PrintLine(line);
        }
    });
}

void PrintLayout::PrintWrapped(const QString& text)
{
    printAligned(text, Align::Left);
}

void PrintLayout::PrintCentered(const QString& text)
{
    printAligned(text, Align::Center);
}

void PrintLayout::PrintRight(const QString& text)
{
    printAligned(text, Align::Right);
}

QString PrintLayout::FitPrefix(const QString& text)
{
    QString out;
    // The description may take 65% of the width, leaving the rest for the amount: 1700 units gives
    // 1105.
    guarded([&] { out = prefixWithin(text, std::round(0.65 * m_printer.ScaleWidth())); });
    return out;
}

void PrintLayout::PrintTwoColumns(const QString& text, const QString& amount)
{
    guarded([&] {
        QString rest = text;
        bool first = true;
        while (!rest.isEmpty()) {
            QString piece = prefixWithin(rest, std::round(0.65 * m_printer.ScaleWidth()));
            rest.remove(0, piece.size());
            // Pad with blanks until the amount would no longer fit, so
            // piece, blanks and amount fill the line.
            while (m_printer.TextWidth(piece + QLatin1Char(' ') + amount) <= m_printer.ScaleWidth())
                piece.append(QLatin1Char(' '));
            // The amount goes on the first line only; continuation lines are padding alone, and an
            // empty text prints nothing, amount included.
            m_printer.PrintLine(first ? piece + amount : piece);
            first = false;
        }
    });
}

void PrintLayout::PrintPicture(const QImage& picture)
{
    guarded([&] {
        QSizeF size = m_printer.PictureSize(picture);
        const double width = m_printer.ScaleWidth();
        if (size.width() > width)
            size = QSizeF(width, size.height() * width / size.width());
        const double x = std::round(width / 2 - size.width() / 2);
        m_printer.PaintPicture(picture, x, 0, size.width(), size.height());
        // The picture does not move the print position, so text continues below it after a 25-unit
        // gap.
        m_printer.setCurrentY(m_printer.CurrentY() + size.height() + 25);
    });
}

bool PrintLayout::EndDoc()
{
    if (!m_failed) {
        // The printer's own EndDoc may fail too; guarded records that and the document is thrown
        // away below.
        guarded([&] { m_printer.EndDoc(); });
        if (!m_failed)
            return true;
    }
    m_printer.KillDoc();
    // Cleared so the next document starts printing again.
    m_failed = false;
    return false;
}
