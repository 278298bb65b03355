#include "core/csvreader.h"

#include "core/reportcsv.h"

#include <QStringDecoder>

namespace {

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

// A field's text as it stands: QString::fromUtf8 would drop a U+FEFF that
// starts it, taking it for a byte order mark (only the file's own is one).
QString fieldText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// The parse works on bytes: the comma, quote, CR and LF never occur inside a
// multi-byte UTF-8 sequence, so each field can be decoded (and checked) alone.
class Parser {
public:
    Parser(const QByteArray& data, bool checkEachField) : m_data(data), m_checkFields(checkEachField) {}

    std::optional<QList<CsvReader::Record>> run(CsvReader::Error* error)
    {
        qsizetype i = 0;
        const qsizetype n = m_data.size();
        if (m_data.startsWith("\xEF\xBB\xBF"))
            i = 3;
        int line = 1;
        QList<CsvReader::Record> records;
        while (i < n) {
            // A line with nothing on it is no record.
            if (m_data[i] == '\n') {
                ++line;
                ++i;
                continue;
            }
            if (m_data[i] == '\r' && i + 1 < n && m_data[i + 1] == '\n') {
                ++line;
                i += 2;
                continue;
            }
            CsvReader::Record record;
            record.line = line;
            bool endOfRecord = false;
            while (!endOfRecord) {
                const int column = int(record.fields.size()) + 1;
                QByteArray field;
                const int fieldLine = line;
                if (i < n && m_data[i] == '"') {
                    ++i;
                    bool closed = false;
                    while (i < n) {
                        const char c = m_data[i];
                        if (c == '"') {
                            if (i + 1 < n && m_data[i + 1] == '"') {
                                field += '"';
                                i += 2;
                                continue;
                            }
                            ++i;
                            closed = true;
                            break;
                        }
                        if (c == '\n')
                            ++line;
                        field += c;
                        ++i;
                    }
                    if (!closed)
                        return fail(error, fieldLine, column,
                                    QStringLiteral("a quoted field is not closed (a quote left open)"));
                    if (i < n && m_data[i] != ',' && m_data[i] != '\n' &&
                        !(m_data[i] == '\r' && i + 1 < n && m_data[i + 1] == '\n'))
                        return fail(error, line, column, QStringLiteral("text after the closing quote of a field"));
                } else {
                    while (i < n && m_data[i] != ',' && m_data[i] != '\n' &&
                           !(m_data[i] == '\r' && i + 1 < n && m_data[i + 1] == '\n')) {
                        if (m_data[i] == '"')
                            return fail(error, line, column,
                                        QStringLiteral("a quote inside a field that does not start with one"));
                        field += m_data[i];
                        ++i;
                    }
                }
                if (m_checkFields && !validUtf8(field))
                    return fail(error, fieldLine, column, QStringLiteral("the text is not UTF-8"));
                record.fields.append(fieldText(field));
                if (i >= n) {
                    endOfRecord = true;
                } else if (m_data[i] == ',') {
                    ++i;
                } else {
                    i += m_data[i] == '\r' ? 2 : 1;
                    ++line;
                    endOfRecord = true;
                }
            }
            records.append(std::move(record));
        }
        return records;
    }

private:
    static std::optional<QList<CsvReader::Record>> fail(CsvReader::Error* error, int line, int column,
                                                        const QString& reason)
    {
        if (error)
            *error = CsvReader::Error{line, column, reason};
        return std::nullopt;
    }

    const QByteArray& m_data;
    bool m_checkFields;
};

} // namespace

QString CsvReader::Error::text() const
{
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(reason);
}

std::optional<QList<CsvReader::Record>> CsvReader::read(const QByteArray& data, Error* error)
{
    // Checking the whole file at once is quick; only a file that fails it is
    // checked field by field, to say where.
    const bool valid = validUtf8(data);
    std::optional<QList<Record>> records = Parser(data, !valid).run(error);
    if (records && !valid) {
        // Not reached in practice (every byte belongs to a field or a
        // separator), but a file that is not UTF-8 is never taken.
        if (error)
            *error = Error{1, 1, QStringLiteral("the text is not UTF-8")};
        return std::nullopt;
    }
    return records;
}

QString CsvReader::line(const QStringList& fields)
{
    // A record of one empty field is written as "" so it is not read back as
    // a blank line.
    if (fields.size() == 1 && fields.first().isEmpty())
        return QStringLiteral("\"\"\r\n");
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += ReportCsv::field(fields[i]);
    }
    return out + QStringLiteral("\r\n");
}
