// The creation script as read from the application folder: any bytes. The
// splitter must never crash, and no statement it hands to the server may be
// empty or still hold a ";", CR or LF.
#include "core/schemarunner.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool sawEndOfFile = false;
    const QStringList statements = SchemaRunner::statements(text, &sawEndOfFile);
    for (const QString& s : statements) {
        if (s.isEmpty() || s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('\n'))
            || s.contains(QLatin1Char('\r')))
            std::abort();
    }
    if (sawEndOfFile && !text.contains(QLatin1String("End Of File")))
        std::abort();
    return 0;
}
