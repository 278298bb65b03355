/*
 * Turns a ReportDocument into HTML and then into an A4 PDF through QTextDocument. html escapes
 * every piece of text and builds one bordered table per section, with a bold total row when the
 * section has totals, and a borderless table for the closing totals. write first checks that the
 * file can be opened, then lays the HTML out onto the PDF writer, with an optional picture added
 * after the report.
 */
#include "devices/reportpdf.h"

#include <QUrl>

#include "core/reportdocument.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// right gives right alignment, which the callers use for figure columns; bold wraps the already
// escaped text in b tags.
QString cell(const QString& tag, const QString& text, bool right, bool bold = false)
{
    QString body = esc(text);
    if (bold)
        body = QStringLiteral("<b>") + body + QStringLiteral("</b>");
    return QStringLiteral("<%1 align=\"%2\">%3</%1>").arg(tag, right ? QStringLiteral("right") : QStringLiteral("left"), body);
}

} // namespace

QString ReportPdf::html(const ReportDocument& doc)
{
    QString h = QStringLiteral("<html><body><h2 align=\"center\">") + esc(doc.title) + QStringLiteral("</h2>");
    for (const ReportDocument::Parameter& p : doc.parameters)
        h += QStringLiteral("<p>") + esc(p.label) + QStringLiteral(": ") + esc(p.value) + QStringLiteral("</p>");

    for (const ReportSection& s : doc.sections) {
        if (!s.heading.isEmpty())
            h += QStringLiteral("<h3>") + esc(s.heading) + QStringLiteral("</h3>");
        h += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
        for (const ReportColumn& c : s.columns)
            h += cell(QStringLiteral("th"), c.header, c.isFigure());
        h += QStringLiteral("</tr>");
        for (const QVariantList& row : s.rows) {
            h += QStringLiteral("<tr>");
            // Walks the columns rather than the row, so a short row gets cells from QList::value's
            // default, and any extra values are ignored.
            for (int c = 0; c < s.columns.size(); ++c)
                h += cell(QStringLiteral("td"), ReportDocument::cellText(s.columns[c], row.value(c)), s.columns[c].isFigure());
            h += QStringLiteral("</tr>");
        }
        // In the total row only totalled figure columns show a total; the first column shows
        // "Total" unless it is one of them, and the rest stay empty. Every cell is bold.
        if (s.hasTotals()) {
            h += QStringLiteral("<tr>");
            for (int c = 0; c < s.columns.size(); ++c) {
                const ReportColumn& col = s.columns[c];
                const bool figure = col.totalled && col.isFigure();
                const QString text = figure ? ReportDocument::cellText(col, s.total(c))
                                            : (c == 0 ? QStringLiteral("Total") : QString());
                h += cell(QStringLiteral("td"), text, col.isFigure(), true);
            }
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table>");
    }

    // The closing totals print as label and amount pairs in bold, with no border.
    if (!doc.totals.isEmpty()) {
        h += QStringLiteral("<br><table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">");
        for (const ReportDocument::Total& t : doc.totals)
            h += QStringLiteral("<tr>") + cell(QStringLiteral("td"), t.label, false, true) +
                 cell(QStringLiteral("td"), ReportDocument::moneyText(t.pence), true, true) + QStringLiteral("</tr>");
        h += QStringLiteral("</table>");
    }
    return h + QStringLiteral("</body></html>");
}

bool ReportPdf::write(const ReportDocument& doc, const QString& path, QString* error, const QImage& picture)
{
    // QPdfWriter reports nothing when it cannot open its file, so check first.
    QFile probe(path);
    // error may be null, in which case the reason is dropped and only false is returned.
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write the PDF file %1: %2").arg(path, probe.errorString());
        return false;
    }
    probe.close();

    QPdfWriter pdf(path);
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Tillora"));
    // Margins are 15 mm on every side of a portrait A4 page.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                  QPageLayout::Millimeter));
    QTextDocument text;
    QString page = html(doc);
    if (!picture.isNull()) {
        // The picture is registered as a document resource under this name, and the img tag refers
        // to it by the same name.
        const QUrl name(QStringLiteral("tillora-picture:1"));
        text.addResource(QTextDocument::ImageResource, name, picture);
        // Inserted just before the body's end, so the picture comes after the closing totals.
        page.insert(page.lastIndexOf(QStringLiteral("</body>")),
                    QStringLiteral("<p align=\"center\"><img src=\"tillora-picture:1\" width=\"600\"></p>"));
    }
    text.setHtml(page);
    text.print(&pdf);
    return true;
}
