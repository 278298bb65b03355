// The cash drawer's opening code as typed into the settings screen ("27,112,
// 0,25,250"): any text. Parsing must never crash, and an accepted code gives
// one byte per comma-separated part.
#include "devices/devicecashdrawer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray bytes;
    QString error;
    if (DeviceCashDrawer::ParseDrawerCode(code, &bytes, &error)) {
        if (bytes.size() != code.count(QLatin1Char(',')) + 1)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
