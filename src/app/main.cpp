/*
 * Picks between the script commands and the till's screen. A first application object serves
 * RunCommandLine; when no command was named the till starts under a QApplication of its own, once
 * a display is known.
 */
#include "app/commandline.h"
#include "app/tillapp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

// The inner block destroys its application object before the QApplication below is built, as Qt
// allows only one at a time.
int main(int argc, char* argv[])
{
    {
        // Commands for the scripts run without a display.
        std::unique_ptr<QCoreApplication> core;
        if (CommandLineNeedsFonts(argc, argv)) {
            // Offscreen is set only when the caller has not chosen a platform.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Widgets, not only fonts: a report's PDF carries a chart drawn
            // with Qt Charts.
            core = std::make_unique<QApplication>(argc, argv);
        } else {
            core = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("Tillora"));
        if (const auto code = RunCommandLine(QCoreApplication::arguments()))
            return *code;
    }
    // With no display variables set the program exits 1 with a hint instead of starting a GUI
    // application.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QTextStream(stderr) << "Tillora needs a display: set DISPLAY (X11), WAYLAND_DISPLAY, or run with "
                               "QT_QPA_PLATFORM=offscreen."
                            << Qt::endl;
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tillora"));
    TillApp till;
    // A failed start exits 1 before the event loop.
    if (!till.start())
        return 1;
    return app.exec();
}
