/*
 * Talks to a local analysis tool by opening a TCP connection to localhost, writing one
 * CRLF-terminated line and closing the connection. request starts the start guard and emits
 * busyChanged(true). If the line is fully written first, finishRequest ends the request; otherwise
 * startGuardElapsed launches the tool with java -jar and the request's arguments. CloseTallyscope
 * runs its own event loop for a fixed wait.
 */
#include "core/analysislink.h"

#include "core/messages.h"
#include "core/processlauncher.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpSocket>

namespace {
QByteArray line(const QByteArray& text)
{
    return text + "\r\n";
}
} // namespace

AnalysisLink::AnalysisLink(Messages& messages, ProcessLauncher& launcher, QString appFolder, quint16 port,
                           QObject* parent)
    : QObject(parent), m_messages(messages), m_launcher(launcher), m_appFolder(std::move(appFolder)), m_port(port)
{
    // A coarse timer may fire 5 % early; the tool gets its full five seconds.
    m_startTimer.setTimerType(Qt::PreciseTimer);
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(StartGuardMs);
    connect(&m_startTimer, &QTimer::timeout, this, &AnalysisLink::startGuardElapsed);
}

AnalysisLink::~AnalysisLink() = default;

bool AnalysisLink::toolInstalled() const
{
    return QFileInfo::exists(QDir(m_appFolder).filePath(toolFile()));
}

void AnalysisLink::StartApp()
{
    request("startapp", {});
}

void AnalysisLink::AnalyseProduct(const QString& barcode, const QString& description)
{
    // The tool reads single-byte text.
    request(barcode.toLatin1() + '@' + description.toLatin1(), {barcode, description});
}

void AnalysisLink::request(const QByteArray& text, const QStringList& extraArguments)
{
    // A new request replaces any pending one; its socket is dropped and its launch arguments are
    // overwritten below.
    if (m_startSocket) {
        m_startSocket->abort();
        m_startSocket->deleteLater();
    }
    m_launchArguments = extraArguments;
    auto* socket = new QTcpSocket(this);
    m_startSocket = socket;
    const QByteArray payload = line(text);
    // The payload is captured by value, so it outlives this call.
    connect(socket, &QTcpSocket::connected, this, [socket, payload] { socket->write(payload); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        // The socket is compared with m_startSocket, so a replaced socket's late signal cannot end
        // the newer request.
        if (socket->bytesToWrite() == 0 && socket == m_startSocket)
            finishRequest();
    });
    m_startTimer.start();
    emit busyChanged(true);
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
}

void AnalysisLink::finishRequest()
{
    if (m_startSocket) {
        m_startSocket->disconnectFromHost();
        m_startSocket->deleteLater();
        m_startSocket = nullptr;
    }
    m_startTimer.stop();
    emit busyChanged(false);
}

void AnalysisLink::startGuardElapsed()
{
    // A socket that is connected but has not finished writing counts as an answer, so the tool is
    // not launched again.
    const bool connected = m_startSocket && m_startSocket->state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        if (m_startSocket) {
            m_startSocket->abort();
            m_startSocket->deleteLater();
            m_startSocket = nullptr;
        }
        QString error;
        QStringList args{QStringLiteral("-jar"), toolFile()};
        args += m_launchArguments;
        if (!m_launcher.Launch(launcherProgram(), args, m_appFolder, &error))
            m_messages.ShowError(error);
    }
    m_startTimer.stop();
    emit busyChanged(false);
}

void AnalysisLink::CloseTallyscope()
{
    QTcpSocket socket; // Winsock2
    connect(&socket, &QTcpSocket::connected, &socket, [&socket] { socket.write(line("closeapp")); });
    connect(&socket, &QTcpSocket::bytesWritten, &socket, [&socket] {
        if (socket.bytesToWrite() == 0)
            socket.disconnectFromHost();
    });
    QEventLoop wait;
    QTimer::singleShot(CloseWaitMs, Qt::PreciseTimer, &wait, &QEventLoop::quit); // Timer3
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    // The loop always runs for the whole CloseWaitMs; the socket closing does not end it.
    wait.exec();
    socket.abort();
}
