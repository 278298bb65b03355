/*
 * Opens the cash drawer by turning the comma-separated CashDrawerCode setting into raw bytes and
 * writing them unbuffered to the existing device file named by CashDrawerPort. OpenCashDrawer
 * keeps the first failure (blank port, a byte out of range, the open or a short write) as one
 * text, logs it and shows a fixed message at the till.
 */
#include "devices/devicecashdrawer.h"

#include "core/errorlog.h"
#include "core/messages.h"
#include "core/session.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {

/// The leading number of a text, as the settings screen stores it: blanks
/// before it are skipped, anything after it ignored, no number reads 0.
double leadingNumber(const QString& text)
{
    // Optional blanks, an optional sign, then digits with an optional fraction or a bare fraction:
    // "  12.7x" reads 12.7, "x12" reads 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

} // namespace

DeviceCashDrawer::DeviceCashDrawer(const Session& session, Messages& messages, const ErrorLog& log)
    : m_session(session), m_messages(messages), m_log(log)
{
}

bool DeviceCashDrawer::ParseDrawerCode(const QString& code, QByteArray* bytes, QString* error)
{
    // On failure the array keeps the bytes of the parts before the bad one.
    bytes->clear();
    for (const QString& part : code.split(QLatin1Char(','))) {
        // The fraction is dropped, so "27.9" sends 27; an empty part, as in "27," or an empty
        // setting, reads 0 and sends a zero byte.
        const double value = std::trunc(leadingNumber(part));
        // Checked after truncation: 255.9 passes as 255, 256 and -1 fail.
        if (value < 0 || value > 255) {
            *error = QStringLiteral("Cash drawer code %1 is not a byte value (0-255)").arg(part.trimmed());
            return false;
        }
        bytes->append(char(int(value)));
    }
    return true;
}

bool DeviceCashDrawer::OpenCashDrawer()
{
    QString error;
    QByteArray bytes;
    // Trimmed, so a setting of only blanks counts as unset.
    const QString port = m_session.CashDrawerPort.trimmed();
    if (port.isEmpty()) {
        error = QStringLiteral("Cash drawer port is not set");
    } else if (ParseDrawerCode(m_session.CashDrawerCode, &bytes, &error)) {
        // ExistingOnly: a mistyped device name must fail, not create a file.
        QFile device(port);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::ExistingOnly))
            error = QStringLiteral("Cash drawer %1: %2").arg(port, device.errorString());
        else if (device.write(bytes) != bytes.size())
            error = QStringLiteral("Cash drawer %1: %2").arg(port, device.errorString());
    }
    // Empty only when the port, every code part, the open and the full write all succeeded.
    if (error.isEmpty())
        return true;
    m_log.WriteErrorLog(error);
    m_messages.ShowError(QStringLiteral("Cash drawer could not open please check settings"));
    return false;
}
