#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class Messages;
class ProcessLauncher;
class QTcpSocket;

/// The link to the sales-analysis tool (tallyscope.jar), which listens on
/// 127.0.0.1:8020 and takes one line per connection. The till only starts
/// it, brings it forward, hands it a product and asks it to close.
class AnalysisLink : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 DefaultPort = 8020;
    static constexpr int StartGuardMs = 5000;
    static constexpr int CloseWaitMs = 2500;

    AnalysisLink(Messages& messages, ProcessLauncher& launcher, QString appFolder, quint16 port = DefaultPort,
                 QObject* parent = nullptr);
    ~AnalysisLink() override;

    /// Business Analysis: sends "startapp"; when nothing answers within the
    /// start guard, starts the tool. busyChanged tells the button to disable
    /// itself meanwhile.
    void StartApp();
    /// Hands a product to the tool ("<barcode>@<description>"); when nothing
    /// answers, starts the tool with the two as arguments.
    void AnalyseProduct(const QString& barcode, const QString& description);
    /// Asks the tool to close; always returns after the close wait, processing
    /// events meanwhile. A refused connection is not reported.
    void CloseTallyscope();

    bool busy() const { return m_startTimer.isActive(); }
    /// Whether the tool's program is in the application folder, so that
    /// starting it can work at all.
    bool toolInstalled() const;
    /// The program file of the tool.
    static QString toolFile() { return QStringLiteral("tallyscope.jar"); }
    const QString& appFolder() const { return m_appFolder; }
    /// The command line that starts the tool (java stands in for javaw).
    static QString launcherProgram() { return QStringLiteral("java"); }

signals:
    void busyChanged(bool busy);

private:
    void request(const QByteArray& line, const QStringList& extraArguments);
    void finishRequest();
    void startGuardElapsed();

    Messages& m_messages;
    ProcessLauncher& m_launcher;
    QString m_appFolder;
    quint16 m_port;
    QTimer m_startTimer; // Timer1
    QPointer<QTcpSocket> m_startSocket; // Winsock1
    QStringList m_launchArguments;
};
