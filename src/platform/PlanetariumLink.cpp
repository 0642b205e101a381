#include "platform/PlanetariumLink.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace stelvane {

namespace {
constexpr int kConnectFailed = 286; // the classic "no foreign application responded"
} // namespace

CdcTcpLink::CdcTcpLink(quint16 port, int timeoutMs) : m_port(port), m_timeoutMs(timeoutMs) {}

Status CdcTcpLink::send(const QString& command)
{
    QTcpSocket socket;
    // The address itself, not "localhost": the server listens on IPv4 and
    // a name lookup could offer ::1 first.
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    if (!socket.waitForConnected(m_timeoutMs))
        return AppError{kConnectFailed, socket.errorString()};

    const QByteArray bytes = command.toUtf8() + "\r\n";
    if (socket.write(bytes) != bytes.size() || !socket.waitForBytesWritten(m_timeoutMs))
        return AppError{kConnectFailed, socket.errorString()};
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(m_timeoutMs);
    return std::nullopt;
}

} // namespace stelvane
