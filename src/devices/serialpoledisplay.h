#pragma once

#include "devices/poledisplay.h"

#include <QByteArray>
#include <QString>

class Messages;
struct Session;

/// The customer pole display on a serial port. Port number n (the
/// poledisplayport setting) names a device through a pattern whose %1 is
/// n - 1, /dev/ttyS%1 unless TILLORA_POLE_DEVICE says otherwise (for example
/// /dev/ttyUSB%1, or a fixed path). Every routine opens the port, applies the
/// line settings ("9600,N,8,1"), sends and closes it again.
class SerialPoleDisplay : public PoleDisplay {
public:
    SerialPoleDisplay(const Session& session, Messages& messages, QString devicePattern = defaultDevicePattern());

    void IniPoleDisplay() override;
    void DisplayItemOnly(const QString& item, const QString& amt1) override;
    void ShowPoleTwoLines(const QString& line1item, const QString& amount1, const QString& line2item,
                          const QString& amount2) override;
    void DisplayTitle(const QString& title) override;

    /// The pole settings before the settings table is read: port 4,
    /// "9600,N,8,1".
    static void SetPoleDisplayDefaults(Session& session);

    /// One 20-character line: the caption in upper case, the amount at the
    /// right end; a long caption is cut to leave one blank before the amount.
    static QByteArray displayitem(const QString& line1item, const QString& amount1);

    /// The device path of port number n.
    QString devicePath() const;
    static QString defaultDevicePattern();

private:
    /// One open-settings-send-close exchange; false with the reason on failure.
    bool send(const QByteArray& bytes, QString* error) const;

    const Session& m_session;
    Messages& m_messages;
    QString m_pattern;
};
