/*
 * Drives a customer pole display over a serial port through QSerialPort. Each public routine
 * builds its bytes, either a clear followed by one or two lines from displayitem or a control
 * sequence, and passes them to send. send opens the port named by devicePath, applies the comm
 * settings string, writes, waits for the data to drain and closes it again. The port number and
 * settings are read from Session on every send. Only DisplayTitle shows a failure to the user; the
 * others discard it.
 */
#include "devices/serialpoledisplay.h"

#include "core/messages.h"
#include "core/session.h"

#include <QSerialPort>

namespace {

// Sent at the start of every line and title update so the display begins empty.
const char ClearDisplay = '\x0C';

/// "9600,N,8,1": baud rate, parity, data bits, stop bits.
bool applyCommSettings(QSerialPort& port, const QString& settings, QString* error)
{
    // Any field that fails to parse or is refused by the port stops the remaining steps and leaves
    // ok false.
    const QStringList parts = settings.split(QLatin1Char(','));
    bool ok = parts.size() == 4;
    const int baud = ok ? parts.at(0).trimmed().toInt(&ok) : 0;
    if (ok)
        ok = port.setBaudRate(baud);

    if (ok) {
        const QString p = parts.at(1).trimmed().toUpper();
        const QSerialPort::Parity parity = p == QLatin1String("E")   ? QSerialPort::EvenParity
                                           : p == QLatin1String("O") ? QSerialPort::OddParity
                                           : p == QLatin1String("M") ? QSerialPort::MarkParity
                                           : p == QLatin1String("S") ? QSerialPort::SpaceParity
                                                                      : QSerialPort::NoParity;
        // An unknown parity letter maps to NoParity, and is then rejected because it is not "N".
        ok = (p == QLatin1String("N") || parity != QSerialPort::NoParity) && port.setParity(parity);
    }
    if (ok) {
        const int bits = parts.at(2).trimmed().toInt(&ok);
        ok = ok && bits >= 5 && bits <= 8 && port.setDataBits(QSerialPort::DataBits(bits));
    }
    if (ok) {
        const QString s = parts.at(3).trimmed();
        const QSerialPort::StopBits stop = s == QLatin1String("2")     ? QSerialPort::TwoStop
                                           : s == QLatin1String("1.5") ? QSerialPort::OneAndHalfStop
                                                                        : QSerialPort::OneStop;
        // An unknown stop-bit text maps to OneStop, and is then rejected because it is not "1".
        ok = (s == QLatin1String("1") || stop != QSerialPort::OneStop) && port.setStopBits(stop);
    }
    // error is written without a null check, so every caller must pass a string.
    if (!ok)
        *error = QStringLiteral("Invalid pole display settings \"%1\"").arg(settings);
    return ok;
}

} // namespace

SerialPoleDisplay::SerialPoleDisplay(const Session& session, Messages& messages, QString devicePattern)
    : m_session(session), m_messages(messages), m_pattern(std::move(devicePattern))
{
}

void SerialPoleDisplay::SetPoleDisplayDefaults(Session& session)
{
    session.PolePortNo = 4;
    session.PoleCommSettings = QStringLiteral("9600,N,8,1");
}

QString SerialPoleDisplay::defaultDevicePattern()
{
    return qEnvironmentVariable("TILLORA_POLE_DEVICE", QStringLiteral("/dev/ttyS%1"));
}

QString SerialPoleDisplay::devicePath() const
{
    // COM1 is the first port: /dev/ttyS0.
    return m_pattern.contains(QLatin1String("%1")) ? m_pattern.arg(m_session.PolePortNo - 1) : m_pattern;
}

namespace {
/// Upper case letter by letter: QString::toUpper turns "\u00DF" into "SS",
/// which would push the amount off the 20-character line.
QString upperInPlace(QString text)
{
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}
} // namespace

QByteArray SerialPoleDisplay::displayitem(const QString& line1item, const QString& amount1)
{
    QString line;
    // The line is always 20 characters: "COLA" with "1.50" is padded with 12 blanks; a
    // 16-character caption with "1.50" is cut to 15, then one blank and the amount.
    if (line1item.size() + amount1.size() > 18)
        line = upperInPlace(line1item.left(19 - amount1.size())) + QLatin1Char(' ') + amount1;
    else
        line = upperInPlace(line1item) + QString(20 - line1item.size() - amount1.size(), QLatin1Char(' ')) + amount1;
    // The display takes single-byte characters.
    return line.toLatin1();
}

bool SerialPoleDisplay::send(const QByteArray& bytes, QString* error) const
{
    QSerialPort port;
    port.setPortName(devicePath());
    // The port is opened afresh for each exchange, so no state is kept between calls.
    bool ok = port.open(QIODevice::WriteOnly);
    if (ok)
        ok = applyCommSettings(port, m_session.PoleCommSettings, error);
    else
        *error = QStringLiteral("Pole display %1: %2").arg(devicePath(), port.errorString());
    if (ok) {
        ok = port.write(bytes) == bytes.size();
        // Waits up to one second at a time until the output buffer has drained; a timeout ends the
        // loop with ok false.
        while (ok && port.bytesToWrite() > 0)
            ok = port.waitForBytesWritten(1000);
        if (!ok)
            *error = QStringLiteral("Pole display %1: %2").arg(devicePath(), port.errorString());
    }
    port.close();
    return ok;
}

void SerialPoleDisplay::IniPoleDisplay()
{
    // Cursor off, then clear. Errors are ignored: a missing display must
    // never hold up the till.
    QString ignored;
    // The explicit length keeps the final zero byte, which a plain C string would end at.
    send(QByteArray("\x1B\x5F\x00", 3) + ClearDisplay, &ignored);
}

void SerialPoleDisplay::DisplayItemOnly(const QString& item, const QString& amt1)
{
    QString ignored;
    send(ClearDisplay + displayitem(item, amt1), &ignored);
}

void SerialPoleDisplay::ShowPoleTwoLines(const QString& line1item, const QString& amount1, const QString& line2item,
                                         const QString& amount2)
{
    // The display runs on to its second line after 20 characters.
    QString ignored;
    // The two lines are sent back to back with no separator, relying on the display to wrap after
    // 20 characters.
    send(ClearDisplay + displayitem(line1item, amount1) + displayitem(line2item, amount2), &ignored);
}

void SerialPoleDisplay::DisplayTitle(const QString& title)
{
    // Clear, then scroll the title continuously on the upper line.
    QString error;
    // Only the title reports a send failure to the user; the other routines drop it.
    if (!send(ClearDisplay + QByteArray("\x1B\x51\x44") + title.toLatin1() + QByteArray("     \x0D"), &error))
        m_messages.ShowError(error);
}
