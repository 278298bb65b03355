// A CSV file as found on disk: any bytes at all. Reading must never crash,
// and whatever reads as records must read back the same after being written
// out again.
#include "core/csvreader.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CsvReader::Error error;
    const auto records = CsvReader::read(bytes, &error);
    if (!records) {
        if (error.line < 1 || error.column < 1 || error.reason.isEmpty())
            std::abort();
        return 0;
    }
    // A byte order mark first, as the reader skips one: a first field that
    // itself starts with U+FEFF keeps it.
    QString text(QChar(0xFEFF));
    for (const CsvReader::Record& r : *records)
        text += CsvReader::line(r.fields);
    const auto again = CsvReader::read(text.toUtf8(), nullptr);
    if (!again || again->size() != records->size())
        std::abort();
    for (qsizetype i = 0; i < records->size(); ++i)
        if (again->at(i).fields != records->at(i).fields)
            std::abort();
    return 0;
}
