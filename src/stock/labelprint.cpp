/*
 * Prints a barcode label in two stages: PrintLabel checks the code, clears the previous label's
 * files and launches the label tool, then the timer runs poll until the tool's status file appears
 * or the give-up time passes. A good status leads to printing the picture, digits, description and
 * price. Every ending of the poll goes through stop, which halts the timer, shows any error and
 * emits finished. The barcode, description and price are held in members between the two stages.
 */
#include "stock/labelprint.h"

#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/messages.h"
#include "core/processlauncher.h"
#include "devices/printer.h"
#include "devices/printlayout.h"
#include "stock/itemmaster.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace
{
const QString ToolFailed = QStringLiteral("An unexpected error occured while generating barcode");
const QString Jar = QStringLiteral("barwright.jar");
} // namespace

LabelPrint::LabelPrint(Messages& messages, const ErrorLog& log, ProcessLauncher& launcher, Printer& printer,
                       QString appFolder, QString ownTool, QObject* parent)
    : QObject(parent), m_messages(messages), m_log(log), m_launcher(launcher), m_printer(printer),
      m_folder(std::move(appFolder)), m_ownTool(std::move(ownTool))
{
    Timer1.setInterval(PollMs);
    connect(&Timer1, &QTimer::timeout, this, &LabelPrint::poll);
}

// Only the length decides the type; the characters themselves are not checked here, so any
// 13-character text maps to 0.
int LabelPrint::BarcodeType(const QString& barcode)
{
    switch (barcode.size()) {
    case 13:
        return 0;
    case 8:
        return 1;
    case 12:
        return 2;
    case 6:
        return 3;
    case 4:
        return 4;
    default:
        return -1;
    }
}

bool LabelPrint::PrintLabel(const QString& barcode, const QString& description, const QString& unitPrice)
{
    if (barcode.isEmpty()) {
        m_messages.ShowError(QStringLiteral("Please scan barcode"));
        return false;
    }
    const int type = BarcodeType(barcode);
    if (type < 0) {
        m_messages.ShowError(QStringLiteral("Could not identify barcode type"));
        return false;
    }
    const QDir folder(m_folder);
    // Neither of the last label's files may pass for this one's.
    QFile::remove(folder.filePath(statusFile()));
    QFile::remove(folder.filePath(pictureFile()));

    QString program = m_ownTool;
    QStringList arguments{QString::number(type), barcode};
    // With barwright.jar present the call becomes java -jar barwright.jar followed by the type and
    // the barcode; otherwise ownTool gets those two arguments directly.
    if (QFile::exists(folder.filePath(Jar))) {
        program = QStringLiteral("java");
        arguments = QStringList{QStringLiteral("-jar"), Jar} + arguments;
    }
    QString error;
    if (!m_launcher.Launch(program, arguments, m_folder, &error)) {
        m_log.WriteErrorLog(error);
        m_messages.ShowError(error);
        return false;
    }
    m_barcode = barcode;
    m_description = description;
    m_price = unitPrice;
    m_started.start();
    Timer1.start();
    return true;
}

void LabelPrint::poll()
{
    QFile status(QDir(m_folder).filePath(statusFile()));
    // The tool writes the status last; a file shorter than its status byte
    // is still being written.
    if (!status.exists() || status.size() < 11) {
        // The give-up time counts from the launch, so a tool that never writes a full status ends
        // the poll with ToolFailed after m_giveUpMs (10000 ms by default).
        if (m_started.elapsed() >= m_giveUpMs)
            stop(false, ToolFailed);
        return;
    }
    if (!status.open(QIODevice::ReadOnly)) {
        stop(false, ToolFailed);
        return;
    }
    const QByteArray head = status.read(11);
    status.close();
    // The status byte is the file's eleventh byte; '2' there marks the tool's failure.
    if (head.size() < 11 || head.at(10) == '2') {
        stop(false, ToolFailed);
        return;
    }
    const double price = ItemMaster::NumericValue(m_price);
    // The negated test rejects a NaN as well as zero and negative prices, and the price is only
    // checked now, after the tool has finished.
    if (!(price > 0)) {
        stop(false, QStringLiteral("Please check the price"));
        return;
    }
    const QImage picture(QDir(m_folder).filePath(pictureFile()));
    if (picture.isNull()) {
        stop(false, ToolFailed);
        return;
    }
    // The timer stops before printing so that no further timeout can run poll again while the
    // label is being printed.
    Timer1.stop();
    PrintLayout layout(m_printer, m_messages, m_log);
    layout.PrintPicture(picture);
    layout.PrintRight(m_barcode);
    layout.printer().setFontSize(12);
    layout.PrintTwoColumns(m_description, Fmt::Money(price));
    layout.printer().setFontSize(10);
    stop(layout.EndDoc());
}

void LabelPrint::stop(bool printed, const QString& error)
{
    Timer1.stop();
    if (!error.isEmpty())
        m_messages.ShowError(error);
    emit finished(printed);
}
