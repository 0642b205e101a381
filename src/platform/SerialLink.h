#pragma once

#include "platform/AppError.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

class QSerialPort;

namespace stelvane {

// How a CommPort setting reaches the telescope.
enum class CommRoute
{
    Serial, // a serial device
    Direct, // the hand-control program's automation object ("HCD")
};

// A number whose value is 0 or less ("HCD") picks the direct link; a number
// above 0 or a path picks a serial device.
CommRoute commRouteOf(const QString& commPort);

// The device a CommPort setting names. A whole number N from 1 to 1000 is the
// N-th port, /dev/ttyS<N-1>; a path must stay under /dev/ and name a
// character device there. Settings text never becomes a path any other way.
Result<QString> serialDevicePath(const QString& commPort);

// Why a device could not be opened, in words that tell the user what to do.
// errnoValue is the operating system's reason (EACCES, ENOENT, ...).
QString describeOpenFailure(const QString& devicePath, int errnoValue);

// One serial conversation at 9600 baud, 8 data bits, no parity, 1 stop bit:
// opened for a call and closed after it, so nothing holds the port between
// commands.
class SerialLink
{
public:
    virtual ~SerialLink() = default;

    virtual Status open(const QString& commPort) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual Status write(const QByteArray& bytes) = 0;
    // Drops whatever arrived before the request that follows.
    virtual void discardInput() = 0;
    // Collects every byte that arrives until the time is up.
    virtual QByteArray readFor(std::chrono::milliseconds wait) = 0;
};

// The serial link over a real device.
class QtSerialLink final : public SerialLink
{
public:
    QtSerialLink();
    ~QtSerialLink() override;
    QtSerialLink(const QtSerialLink&) = delete;
    QtSerialLink& operator=(const QtSerialLink&) = delete;

    Status open(const QString& commPort) override;
    bool isOpen() const override;
    void close() override;
    Status write(const QByteArray& bytes) override;
    void discardInput() override;
    QByteArray readFor(std::chrono::milliseconds wait) override;

private:
    std::unique_ptr<QSerialPort> m_port;
};

} // namespace stelvane
