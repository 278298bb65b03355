#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class ErrorLog;
class Messages;
class Printer;
class ProcessLauncher;

/// A barcode label: the label tool draws the code's picture into the
/// application folder and then writes a status file; a poll every 250 ms
/// waits for it and prints the picture, the digits, the description and the
/// price. The tool is barwright.jar when the shop has it in the application
/// folder, otherwise our own tillora-barcode beside the program.
class LabelPrint : public QObject
{
    Q_OBJECT
public:
    static constexpr int PollMs = 250;
    static constexpr int GiveUpMs = 10000;
    static QString statusFile() { return QStringLiteral("barcode.temp"); }
    static QString pictureFile() { return QStringLiteral("productbarcode.jpg"); }

    /// `ownTool` is the path of tillora-barcode.
    LabelPrint(Messages& messages, const ErrorLog& log, ProcessLauncher& launcher, Printer& printer,
               QString appFolder, QString ownTool, QObject* parent = nullptr);

    /// The tool's symbology for a code of this length: 13 EAN-13, 8 EAN-8,
    /// 12 UPC-A, 6 UPC-E, 4 Code 128; -1 for any other.
    static int BarcodeType(const QString& barcode);

    /// Print Label: checks the barcode, clears the last label's files and
    /// starts the tool. True when the tool started and the poll is on.
    bool PrintLabel(const QString& barcode, const QString& description, const QString& unitPrice);
    bool polling() const { return Timer1.isActive(); }
    /// How long the poll waits for the status file (tests shorten it).
    void setGiveUpMs(int ms) { m_giveUpMs = ms; }

signals:
    /// The poll ended: printed, or the failure shown.
    void finished(bool printed);

private:
    void poll();
    void stop(bool printed, const QString& error = {});

    Messages& m_messages;
    const ErrorLog& m_log;
    ProcessLauncher& m_launcher;
    Printer& m_printer;
    QString m_folder;
    QString m_ownTool;
    QTimer Timer1;
    QElapsedTimer m_started;
    int m_giveUpMs = GiveUpMs;
    QString m_barcode;
    QString m_description;
    QString m_price;
};
