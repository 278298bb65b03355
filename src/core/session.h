#pragma once

#include <QString>

/// Who is logged in, which sale is open, and the switches read from the
/// settings table at start-up. One instance for the whole run.
struct Session {
    QString CurrentStaff;
    qint64 CurrentInvoiceId = 0;
    /// The invoice this till last completed or cancelled (0: none this run);
    /// RECEIPT prints it, never another till's.
    qint64 LastInvoiceId = 0;
    bool InvoiceOpen = false;
    int QueryFailed = 0;
    bool DbConnected = false;
    /// This till's name among the tills sharing the server (its own setting,
    /// see TillIdentity): each till finds only its own open and suspended sale.
    QString TillName;

    // Switches (defaults are the ones in force before the settings are read).
    bool AutoReceipt = false;
    bool CardProcess = false;
    bool CashbackEnabled = false;
    bool VirtualKeyboard = true;
    QString YespayHost = QStringLiteral("127.0.0.1");
    QString YespayPort = QStringLiteral("8050");
    QString CashDrawerCode = QStringLiteral("27,112,0,25,250");
    QString CashDrawerPort;
    int PolePortNo = 4;
    QString PoleCommSettings = QStringLiteral("9600,N,8,1");
};
