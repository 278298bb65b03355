// A card terminal reply as it comes off the wire: any bytes at all. Parsing
// must never crash; a reply that parses is read as a payment (the code
// tables) and as a report (its XML), and a parse error never repeats the
// reply's own text.
#include "card/cardprotocol.h"
#include "card/cardreport.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)CardProtocol::ReplyComplete(text);
    CardProtocol::CardReply reply;
    QString error;
    if (!CardProtocol::CardReply::parse(text, &reply, &error)) {
        check(error.startsWith(QLatin1String("Line ")));
        return 0;
    }
    check(error.isEmpty());
    (void)CardProtocol::CardResultText(reply.field(3));
    (void)CardProtocol::CardVerificationText(reply.field(14));
    (void)CardProtocol::CardSchemeName(reply.field(60));
    const QString masked = CardProtocol::MaskPan(reply.field(5));
    check(masked.size() == reply.field(5).size());
    for (bool z : {false, true}) {
        CardReport report;
        QString why;
        if (CardReport::FromReply(reply, z, &report, &why))
            check(report.rows.size() >= 9 && (report.rows.size() - 9) % 6 == 0);
        else
            check(!why.isEmpty());
    }
    return 0;
}
