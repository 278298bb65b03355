#pragma once

#include "devices/cashdrawer.h"

#include <QByteArray>
#include <QString>

class ErrorLog;
class Messages;
struct Session;

/// The drawer hung on a port device (usually the receipt printer's): the
/// byte list of CashDrawerCode written raw to the device file CashDrawerPort.
class DeviceCashDrawer : public CashDrawer {
public:
    DeviceCashDrawer(const Session& session, Messages& messages, const ErrorLog& log);

    bool OpenCashDrawer() override;

    /// "27,112,0,25,250" -> 1B 70 00 19 FA. Each part counts by its leading
    /// number (0 when there is none); false with a reason for a value outside
    /// 0..255.
    static bool ParseDrawerCode(const QString& code, QByteArray* bytes, QString* error);

private:
    const Session& m_session;
    Messages& m_messages;
    const ErrorLog& m_log;
};
