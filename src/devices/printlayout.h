#pragma once

#include <QImage>
#include <QString>

class ErrorLog;
class Messages;
class Printer;

/// The print-layout routines every printed document is made of: wrapped,
/// centred and right-aligned text, a two-column line with an amount at the
/// right edge, and a picture at the top. A failure is logged and shown once;
/// the rest of that document is then left out, and EndDoc throws it away
/// instead of printing half a document.
class PrintLayout {
public:
    PrintLayout(Printer& printer, Messages& messages, const ErrorLog& log);

    void PrintWrapped(const QString& text);
    void PrintCentered(const QString& text);
    void PrintRight(const QString& text);
    /// The longest leading part of the text no wider than 0.65 of the page.
    QString FitPrefix(const QString& text);
    /// The text in a left column of 0.65 of the page, wrapped as needed, with
    /// the amount at the right edge of its first line.
    void PrintTwoColumns(const QString& text, const QString& amount);
    /// The picture centred at the top of the page (at most the page wide);
    /// printing continues below it.
    void PrintPicture(const QImage& picture);

    /// Ends the document; false (and nothing printed) when it failed.
    bool EndDoc();
    /// Reports a failure of the document's own work (a database error) the
    /// same way as a printer failure.
    void fail(const QString& text);
    bool failed() const { return m_failed; }

    Printer& printer() { return m_printer; }

private:
    enum class Align { Left, Center, Right };
    void printAligned(const QString& text, Align align);
    /// Runs one routine, turning an error into the house report.
    template <typename F> void guarded(F&& routine);
    /// The longest leading part of the text no wider than `limit`; at least
    /// one character, so a narrow page cannot stall the layout.
    QString prefixWithin(const QString& text, double limit) const;

    Printer& m_printer;
    Messages& m_messages;
    const ErrorLog& m_log;
    bool m_failed = false;
};
