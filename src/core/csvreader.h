#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// Reads CSV as RFC 4180 writes it, from UTF-8 bytes: fields separated by
/// commas, records by CRLF or a bare LF, a field in double quotes may hold
/// commas, line breaks and doubled quotes. A byte order mark at the start is
/// skipped, and so are lines with nothing on them. Anything else that is not
/// well-formed (bytes that are not UTF-8, a quote left open, a stray quote) is
/// refused with the line and the field where it was found, since a file read
/// half-right would put wrong values into the shop's data.
class CsvReader {
public:
    /// One record: the line of the file it starts on (1 = first) and its
    /// fields as written (a line break inside a quoted field kept as it is).
    struct Record {
        int line = 0;
        QStringList fields;
    };
    /// Where the file is not well-formed: line, field number (1 = first) and
    /// what is wrong.
    struct Error {
        int line = 0;
        int column = 0;
        QString reason;
        /// "line 3, column 2: <reason>".
        QString text() const;
    };

    /// All records of the file, or nothing with `error` filled in.
    static std::optional<QList<Record>> read(const QByteArray& data, Error* error);

    /// One record as a line of CSV ending in CRLF, fields quoted only where
    /// they must be.
    static QString line(const QStringList& fields);
};
