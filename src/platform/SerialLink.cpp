/*
 * Turns a CommPort setting into a route and a serial device path, and drives one QSerialPort
 * through open, write, read and close. serialDevicePath accepts only a port number or a character
 * device reached under /dev/. open uses that path before setting 9600 baud, 8 data bits, no parity
 * and 1 stop bit. Failures come back as AppError values that carry the control's error numbers and
 * a message from describeOpenFailure telling the user what to do. Each QtSerialLink owns its port,
 * and open closes any earlier session first. While the port is closed, write reports kPortNotOpen,
 * and discardInput and readFor return at once.
 */
#include "platform/SerialLink.h"

#include "platform/NumberRules.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stelvane {

namespace {

// The serial control's own error numbers, as users of the classic
// communications control know them.
constexpr int kInvalidPortNumber = 8002;
constexpr int kPortOpenFailed = 8005;
constexpr int kPortNotOpen = 8012;
constexpr int kWriteFailed = 8018;

constexpr int kHighestPortNumber = 1000;
constexpr int kWriteTimeoutMs = 2000;

const QString kDevPrefix = QStringLiteral("/dev/");

bool isWholeNumber(const QString& text)
{
    // At most four characters, which is enough for 1000; a longer text, even a zero-padded one
    // such as 00001, is not taken as a port number.
    if (text.isEmpty() || text.size() > 4)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString groupOwning(const QString& devicePath)
{
    struct stat info
    {};
    // A device that cannot be examined yields an empty name, and describeOpenFailure then names
    // the usual group instead.
    if (::stat(QFile::encodeName(devicePath).constData(), &info) != 0)
        return {};
    if (const group* g = ::getgrgid(info.st_gid))
        return QString::fromLocal8Bit(g->gr_name);
    // A group id with no name in the group database is reported as its number.
    return QString::number(info.st_gid);
}

AppError openError(QString text)
{
    return AppError{kPortOpenFailed, std::move(text)};
}

} // namespace

CommRoute commRouteOf(const QString& commPort)
{
    const QString text = commPort.trimmed();
    if (text.startsWith(QLatin1Char('/')))
        return CommRoute::Serial;
    // A leading slash alone makes the route serial, whether or not the path exists; otherwise the
    // value numbers::val reads decides: above 0 is serial, anything else is direct.
    return numbers::val(text) > 0 ? CommRoute::Serial : CommRoute::Direct;
}

Result<QString> serialDevicePath(const QString& commPort)
{
    const QString text = commPort.trimmed();
    if (isWholeNumber(text)) {
        const int n = text.toInt();
        // For example, "1" gives /dev/ttyS0 and "1000" gives /dev/ttyS999; "0" or "1001" falls
        // through to the path check and then to the final error.
        if (n >= 1 && n <= kHighestPortNumber)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    if (text.startsWith(kDevPrefix)) {
        const QFileInfo info(text);
        if (!info.exists())
            return AppError{kInvalidPortNumber, describeOpenFailure(text, ENOENT)};
        // A link may lead out of /dev/ (by-id names are links to the real
        // device); what counts is where it ends.
        const QString real = info.canonicalFilePath();
        struct stat st
        {};
        // The resolved path must itself lie under /dev/ and be a character device, so a link that
        // leads elsewhere, or to a regular file or directory, is refused.
        if (real.startsWith(kDevPrefix) && ::stat(QFile::encodeName(real).constData(), &st) == 0 &&
            S_ISCHR(st.st_mode))
            return real;
        return AppError{kInvalidPortNumber,
                        QStringLiteral("%1 is not a serial device. Choose a port number "
                                       "(1 for /dev/ttyS0) or a device such as /dev/ttyUSB0.")
                            .arg(text)};
    }
    return AppError{kInvalidPortNumber,
                    QStringLiteral("The port setting \"%1\" names no serial port. Choose a port "
                                   "number from 1 to %2 (1 for /dev/ttyS0) or a device path "
                                   "under /dev/, such as /dev/ttyUSB0.")
                        .arg(text)
                        .arg(kHighestPortNumber)};
}

QString describeOpenFailure(const QString& devicePath, int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("%1: nothing is plugged in at that path.").arg(devicePath);
    case EACCES:
    case EPERM: {
        const QString group = groupOwning(devicePath);
        return QStringLiteral("%1: permission denied. Your user must be a member of the group "
                              "that owns the device (%2); add it with \"sudo usermod -aG %2 "
                              "$USER\" and log in again.")
            // A device left to root (as in some containers) is no group to
            // join; the usual one is named instead.
            .arg(devicePath, group.isEmpty() || group == QLatin1String("root")
                                 ? QStringLiteral("usually dialout")
                                 : group);
    }
    case EBUSY:
        return QStringLiteral("%1: the port is in use by another program.").arg(devicePath);
    default:
        return QStringLiteral("%1: %2").arg(devicePath,
                                            QString::fromLocal8Bit(std::strerror(errnoValue)));
    }
}

QtSerialLink::QtSerialLink() : m_port(std::make_unique<QSerialPort>()) {}

QtSerialLink::~QtSerialLink()
{
    close();
}

Status QtSerialLink::open(const QString& commPort)
{
    // Closing first lets the same link be reopened on another setting without leaving the previous
    // device open.
    close();
    const Result<QString> path = serialDevicePath(commPort);
    if (!path)
        return path.error();

    m_port->setPortName(path.value());
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (m_port->open(QIODevice::ReadWrite))
        return std::nullopt;

    switch (m_port->error()) {
    case QSerialPort::DeviceNotFoundError:
        return openError(describeOpenFailure(path.value(), ENOENT));
    case QSerialPort::PermissionError:
        // Qt reports a port held by another program as a permission error too.
        if (::access(QFile::encodeName(path.value()).constData(), R_OK | W_OK) == 0)
            return openError(describeOpenFailure(path.value(), EBUSY));
        return openError(describeOpenFailure(path.value(), EACCES));
    default:
        return openError(QStringLiteral("%1: %2").arg(path.value(), m_port->errorString()));
    }
}

bool QtSerialLink::isOpen() const
{
    return m_port->isOpen();
}

void QtSerialLink::close()
{
    if (m_port->isOpen())
        m_port->close();
}

Status QtSerialLink::write(const QByteArray& bytes)
{
    if (!m_port->isOpen())
        return AppError{kPortNotOpen, QStringLiteral("The port is not open.")};
    // A short write, or no drain within two seconds, counts as a failure; the message carries Qt's
    // error text for the port.
    if (m_port->write(bytes) != bytes.size() || !m_port->waitForBytesWritten(kWriteTimeoutMs))
        return AppError{kWriteFailed, QStringLiteral("%1: the command could not be written (%2).")
                                          .arg(m_port->portName(), m_port->errorString())};
    return std::nullopt;
}

void QtSerialLink::discardInput()
{
    if (!m_port->isOpen())
        return;
    // clear drops the driver's pending input and readAll empties what Qt has already buffered, so
    // the next readFor sees only the reply to the next request.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

QByteArray QtSerialLink::readFor(std::chrono::milliseconds wait)
{
    QByteArray data;
    if (!m_port->isOpen())
        return data;
    // One deadline covers the whole call, and each wait gets only the time left, so readFor(500
    // ms) does not keep waiting long past half a second however often bytes arrive.
    const QDeadlineTimer deadline(wait);
    data += m_port->readAll();
    while (!deadline.hasExpired()) {
        // Clearing before each wait makes the error checked after a failed wait the one that wait
        // set, not one left over from earlier.
        m_port->clearError();
        if (m_port->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            data += m_port->readAll();
        else if (m_port->error() != QSerialPort::TimeoutError &&
                 m_port->error() != QSerialPort::NoError)
            break; // the device went away: no point waiting for more
    }
    // This last read takes the bytes that arrived between the final wait and the deadline.
    data += m_port->readAll();
    return data;
}

} // namespace stelvane
