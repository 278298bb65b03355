/*
 * Turns a ReportDocument into CSV bytes and writes them to disk. render walks the document in
 * order: title, parameter rows, then each section (blank line, optional heading, header row, data
 * rows, optional Total row), then a blank line and the closing totals. It builds one QString
 * through the line helper, which quotes every field with field and ends each record with CRLF, and
 * encodes the result as UTF-8. Cell text comes from ReportDocument::cellText, except date cells,
 * which csvCell writes as ISO dates. write hands render's bytes to a QSaveFile, so the target file
 * is replaced only on commit.
 */
#include "core/reportcsv.h"

#include "core/reportdocument.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// Appends one record; an empty field list still yields a bare CRLF line.
void line(QString& out, const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields)
        quoted.append(ReportCsv::field(f));
    out += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString csvCell(const ReportColumn& column, const QVariant& cell)
{
    // Dates bypass cellText's dd/MM/yyyy form so a spreadsheet reads them as dates; a null or
    // non-date variant gives an invalid QDate and so an empty field.
    if (column.kind == ReportColumn::Kind::Date)
        return cell.toDate().toString(Qt::ISODate);
    return ReportDocument::cellText(column, cell);
}

} // namespace

QString ReportCsv::field(const QString& text)
{
    // Plain fields go out unchanged; otherwise quotes are doubled and the whole is wrapped, e.g.
    // a"b,c becomes "a""b,c".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray ReportCsv::render(const ReportDocument& doc)
{
    QString out;
    line(out, {doc.title});
    for (const ReportDocument::Parameter& p : doc.parameters)
        line(out, {p.label, p.value});
    for (const ReportSection& s : doc.sections) {
        out += QStringLiteral("\r\n");
        if (!s.heading.isEmpty())
            line(out, {s.heading});
        QStringList headers;
        for (const ReportColumn& c : s.columns)
            headers.append(c.header);
        line(out, headers);
        for (const QVariantList& row : s.rows) {
            QStringList fields;
            for (int c = 0; c < s.columns.size(); ++c)
                fields.append(csvCell(s.columns[c], row.value(c)));
            line(out, fields);
        }
        if (s.hasTotals()) {
            QStringList fields;
            for (int c = 0; c < s.columns.size(); ++c) {
                const ReportColumn& col = s.columns[c];
                if (col.totalled && col.isFigure())
                    fields.append(ReportDocument::cellText(col, s.total(c)));
                else
                    fields.append(c == 0 ? QStringLiteral("Total") : QString());
            }
            line(out, fields);
        }
    }
    if (!doc.totals.isEmpty()) {
        out += QStringLiteral("\r\n");
        for (const ReportDocument::Total& t : doc.totals)
            line(out, {t.label, ReportDocument::moneyText(t.pence)});
    }
    return out.toUtf8();
}

bool ReportCsv::write(const ReportDocument& doc, const QString& path, QString* error)
{
    QSaveFile file(path);
    // If any of the three steps fails, the destination stays untouched, because an uncommitted
    // QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(render(doc)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write the file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
