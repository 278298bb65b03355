/*
 * Checks and draws one barcode image through the zint library. draw() looks up a symbology and
 * length rule by type, rejects wrong lengths, non-digits and wrong check digits, then gives zint
 * the code. It copies the resulting RGB bitmap into a QImage that owns its own pixels.
 */
#include "labelcode.h"

#include <zint.h>

#include <memory>

namespace
{
bool allDigits(const QString& code)
{
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty string gets through the loop, so it is turned away here.
    return !code.isEmpty();
}

struct SymbolFree {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
} // namespace

bool LabelCode::checkDigitRight(const QString& digits)
{
    if (!allDigits(digits) || digits.size() < 2)
        return false;
    // Weights 3 and 1 alternate from the digit next to the check digit.
    int sum = 0;
    int weight = 3;
    // Example: for 4006381333931 the weights 3,1,3,… run leftwards from the 12th digit and sum to
    // 89. (10 - 9) % 10 = 1 matches the last digit. The outer % 10 turns a result of 10 into 0
    // when the sum ends in 0.
    for (qsizetype i = digits.size() - 2; i >= 0; --i) {
        sum += (digits.at(i).unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return (10 - sum % 10) % 10 == digits.back().unicode() - '0';
}

QImage LabelCode::draw(int type, const QString& code, QString* error)
{
    struct Kind {
        int symbology;
        int length; // 0: any
        bool checked;
    };
    static const Kind kinds[] = {
        {BARCODE_EANX, 13, true}, {BARCODE_EANX, 8, true},     {BARCODE_UPCA, 12, true},
        {BARCODE_UPCE, 6, false}, {BARCODE_CODE128, 0, false},
    };
    if (type < 0 || type > 4) {
        *error = QStringLiteral("unknown barcode type %1").arg(type);
        return {};
    }
    const Kind kind = kinds[type];
    if (kind.length > 0 && (code.size() != kind.length || !allDigits(code))) {
        *error = QStringLiteral("a code of this type is %1 digits").arg(kind.length);
        return {};
    }
    if (kind.checked && !checkDigitRight(code)) {
        *error = QStringLiteral("wrong check digit");
        return {};
    }
    // The symbology adds the check digit itself: it is given the code without it.
    const QByteArray data = (kind.checked ? code.chopped(1) : code).toUtf8();

    // The deleter frees the zint symbol on every return path below.
    std::unique_ptr<zint_symbol, SymbolFree> symbol(ZBarcode_Create());
    if (!symbol) {
        *error = QStringLiteral("out of memory");
        return {};
    }
    symbol->symbology = kind.symbology;
    symbol->scale = 2;
    symbol->input_mode = DATA_MODE;
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    // Return values below ZINT_ERROR are warnings, which still produce a drawing.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR) {
        *error = QString::fromUtf8(symbol->errtxt);
        return {};
    }
    // The QImage only wraps zint's buffer, rows of 3 bytes per pixel with no padding. copy() is
    // needed before the deleter frees that buffer.
    const QImage view(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, 3 * symbol->bitmap_width,
                      QImage::Format_RGB888);
    return view.copy();
}
