#include "platform/PlanetariumLink.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace stelvane {

namespace {

// Lines the server sends besides answers: its greeting on connecting
// ("OK! id=1 chart=Chart_1"), keep-alive dots and reports of clicks on its
// chart (">" ...).
bool isAnswer(const QByteArray& line)
{
    return !(line.startsWith("OK! id=") || line == "." || line.startsWith('>'));
}

} // namespace

CdcTcpLink::CdcTcpLink(quint16 port, int timeoutMs) : m_port(port), m_timeoutMs(timeoutMs) {}

Status CdcTcpLink::send(const QString& command)
{
    QTcpSocket socket;
    // The address itself, not "localhost": the server listens on IPv4 and
    // a name lookup could offer ::1 first.
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    if (!socket.waitForConnected(m_timeoutMs))
        return AppError{kNotRunning, socket.errorString()};

    const QByteArray bytes = command.toUtf8() + "\r\n";
    if (socket.write(bytes) != bytes.size() || !socket.waitForBytesWritten(m_timeoutMs))
        return AppError{kNotRunning, socket.errorString()};

    QDeadlineTimer deadline(m_timeoutMs);
    Status result = AppError{
        kNotDone,
        QStringLiteral("No answer within %1 seconds.").arg(QString::number(m_timeoutMs / 1000.0))};
    bool answered = false;
    while (!answered) {
        while (!answered && socket.canReadLine()) {
            const QByteArray line = socket.readLine().trimmed();
            if (!isAnswer(line))
                continue;
            answered = true;
            if (line == "OK!")
                result = std::nullopt;
            else
                result = AppError{kNotDone, QString::fromUtf8(line)};
        }
        if (answered || deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(m_timeoutMs);
    return result;
}

} // namespace stelvane
