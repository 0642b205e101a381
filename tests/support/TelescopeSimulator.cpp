/*
 * Plays a telescope at the master end of a pseudo-terminal, so the program under test can open the
 * slave end as a serial port. The constructor opens both ends and a wake pipe, then starts run on
 * a thread of its own. run polls, and every read goes through handleInput, which logs the bytes,
 * adds them to m_pending and lets parseCommands take whole commands off the front and write
 * replies back. The setters and readers on the test's thread share that state with run's thread
 * under m_mutex, and m_arrived wakes waitForReceived after each read.
 */
#include "TelescopeSimulator.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace stelvane::test {

namespace {

// The simulator keeps its own idea of the protocols, written from the
// telescopes' side, so that a slip in the program's tables shows up as a
// disagreement rather than being mirrored.
enum class Kind
{
    Hex,
    Ultima,
    Big,
    Raw
};

// Every type not named here, the default GT among them, is read as the hex protocol.
Kind kindOf(const QString& type)
{
    if (type == QLatin1String("ULTIMA"))
        return Kind::Ultima;
    if (type == QLatin1String("BIG"))
        return Kind::Big;
    if (type == QLatin1String("OLDGT") || type == QLatin1String("TASCO"))
        return Kind::Raw;
    return Kind::Hex;
}

// Gives the whole length of a GoTo command, counting its leading R; parseCommands waits until this
// many bytes are pending.
qsizetype goToLength(Kind kind)
{
    switch (kind) {
    case Kind::Hex:
        return 10; // R + XXXX,XXXX
    case Kind::Ultima:
        return 11; // the same and CR
    case Kind::Big:
        return 5; // R + 4 raw bytes
    case Kind::Raw:
        return 7; // R + hi lo 0 hi lo 0
    }
    return 10;
}

// Takes exactly four hex digits. "12G4" fails the parse and "123" fails the length, and both give
// nothing.
std::optional<quint16> hexCount(const QByteArray& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.size() != 4)
        return std::nullopt;
    return static_cast<quint16>(value);
}

// Reads two bytes, high byte first: 0x12 and 0x34 give 0x1234, which is 4660. The caller must hold
// at least at + 2 bytes.
quint16 rawCount(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) * 256 +
                                static_cast<quint8>(bytes[at + 1]));
}

void appendRaw(QByteArray& out, quint16 count)
{
    out.append(static_cast<char>(count >> 8));
    out.append(static_cast<char>(count & 0xFF));
}

// Gives four upper-case hex digits each, zero-filled: ra 0x1A and dec 0xBEEF give "001A,BEEF".
QByteArray hexPair(quint16 ra, quint16 dec)
{
    return QByteArray::number(ra, 16).rightJustified(4, '0').toUpper() + ',' +
           QByteArray::number(dec, 16).rightJustified(4, '0').toUpper();
}

// Throws out of the constructor, so no simulator comes to exist when it has no pseudo-terminal or
// pipe.
void fail(const char* what)
{
    throw std::runtime_error(what);
}

} // namespace

TelescopeSimulator::TelescopeSimulator(QString scopeType) : m_scopeType(std::move(scopeType))
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        fail("no pseudo-terminal");
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        fail("no pseudo-terminal name");
    m_devicePath = QString::fromLocal8Bit(name);

    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        fail("cannot open the pseudo-terminal");
    // A raw line: no echo, no line editing, no CR/LF translation, as a
    // telescope's serial line behaves.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    ::tcsetattr(m_slave, TCSANOW, &tio);

    // poll in run waits without a timeout, and this pipe is its only way to wake for the
    // destructor.
    int wake[2];
    if (::pipe(wake) != 0)
        fail("no pipe");
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];

    // The thread starts last, once every descriptor that run uses is open.
    m_thread = std::thread([this] { run(); });
}

TelescopeSimulator::~TelescopeSimulator()
{
    // m_stop alone would not end a poll that waits forever, hence the byte on the pipe. The join
    // comes before the closes, so the thread never polls a closed descriptor.
    m_stop = true;
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(m_wakeWrite, &byte, 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_wakeRead, m_wakeWrite, m_slave, m_master})
        if (fd >= 0)
            ::close(fd);
}

void TelescopeSimulator::setScopeType(const QString& scopeType)
{
    const std::lock_guard lock(m_mutex);
    m_scopeType = scopeType;
    // Bytes left half-parsed under the old type are dropped, so the new type's rules never read
    // them.
    m_pending.clear();
}

void TelescopeSimulator::setAnswer(Answer answer)
{
    const std::lock_guard lock(m_mutex);
    m_answer = answer;
}

void TelescopeSimulator::setPosition(Counts counts)
{
    const std::lock_guard lock(m_mutex);
    m_position = counts;
}

TelescopeSimulator::Counts TelescopeSimulator::position() const
{
    const std::lock_guard lock(m_mutex);
    return m_position;
}

std::optional<TelescopeSimulator::Counts> TelescopeSimulator::lastGoTo() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastGoTo;
}

std::vector<TelescopeSimulator::ReceivedByte> TelescopeSimulator::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

QByteArray TelescopeSimulator::receivedBytes() const
{
    const std::lock_guard lock(m_mutex);
    QByteArray out;
    for (const ReceivedByte& r : m_received)
        out.append(r.byte);
    return out;
}

void TelescopeSimulator::clearReceived()
{
    const std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool TelescopeSimulator::waitForReceived(qsizetype count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Counts every byte since the last clearReceived, so after a clear, count is measured from
    // zero. Returns false when the timeout passes first.
    return m_arrived.wait_for(lock, timeout,
                              [&] { return static_cast<qsizetype>(m_received.size()) >= count; });
}

// For ra 0x1234 and dec 0x0010, hex gives "1234,0010#" and ULTIMA gives "E1234,0010#". BIG gives
// the bytes 12 34 00 10 and then "#", and the raw types give 12 34 00 00 10 00 with no "#".
QByteArray TelescopeSimulator::positionReply(const QString& scopeType, Counts counts)
{
    QByteArray out;
    switch (kindOf(scopeType)) {
    case Kind::Hex:
        return hexPair(counts.ra, counts.dec) + '#';
    case Kind::Ultima:
        return "E" + hexPair(counts.ra, counts.dec) + '#'; // echoes the request
    case Kind::Big:
        appendRaw(out, counts.ra);
        appendRaw(out, counts.dec);
        return out + '#';
    case Kind::Raw:
        appendRaw(out, counts.ra);
        out.append('\0');
        appendRaw(out, counts.dec);
        out.append('\0');
        return out;
    }
    return out;
}

void TelescopeSimulator::run()
{
    char buffer[256];
    while (!m_stop) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        // EINTR only means a signal broke the wait, so the loop polls again; any other error ends
        // the thread.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake pipe stops the thread, even if terminal input is waiting.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            // One read may bring part of a command or several commands; m_pending and
            // parseCommands handle either.
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                handleInput(buffer, n);
        }
    }
}

void TelescopeSimulator::handleInput(const char* data, qsizetype size)
{
    {
        // The lock also covers parsing and the replies written during it, so a setter on the
        // test's thread cannot change the type or the answer in the middle of a command. The
        // waiters are notified only after the lock is released.
        const std::lock_guard lock(m_mutex);
        const Clock::time_point now = Clock::now();
        for (qsizetype i = 0; i < size; ++i)
            m_received.push_back({now, data[i]});
        m_pending.append(data, size);
        parseCommands();
    }
    m_arrived.notify_all();
}

// Runs with m_mutex held. Short keeps the first three bytes, for example "123" of "1234,0010#".
QByteArray TelescopeSimulator::requestAnswer() const
{
    const QByteArray full = positionReply(m_scopeType, m_position);
    switch (m_answer) {
    case Answer::Normal:
        return full;
    case Answer::Silent:
        return {};
    case Answer::Short:
        return full.left(3);
    case Answer::Garbage:
        return "NO:SIGNAL#";
    }
    return full;
}

void TelescopeSimulator::reply(const QByteArray& bytes)
{
    // Silent also swallows the "#" that acknowledges a GoTo. A write that fails or writes nothing
    // drops the rest of the reply.
    if (m_answer == Answer::Silent || bytes.isEmpty())
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += n;
    }
}

// Takes whole commands off the front of what has come in; a command still
// incomplete waits for its remaining bytes.
void TelescopeSimulator::parseCommands()
{
    const Kind kind = kindOf(m_scopeType);
    while (!m_pending.isEmpty()) {
        const char first = m_pending[0];
        if (first == 'R') {
            const qsizetype length = goToLength(kind);
            if (m_pending.size() < length)
                return;
            const QByteArray command = m_pending.left(length);
            std::optional<Counts> target;
            if (kind == Kind::Hex || kind == Kind::Ultima) {
                const auto ra = hexCount(command.mid(1, 4));
                const auto dec = hexCount(command.mid(6, 4));
                // ULTIMA's GoTo reads "R1234,0010\r": digits at 1 to 4 and 6 to 9, a comma at 5
                // and CR at 10. Hex ends at index 9, so it needs no CR.
                const bool framed = command[5] == ',' && (kind == Kind::Hex || command[10] == '\r');
                if (ra && dec && framed)
                    target = Counts{*ra, *dec};
            } else if (kind == Kind::Big) {
                // BIG has no framing to check, so every five bytes that start with R are taken as
                // a GoTo.
                target = Counts{rawCount(command, 1), rawCount(command, 3)};
            } else if (command[3] == '\0' && command[6] == '\0') {
                target = Counts{rawCount(command, 1), rawCount(command, 4)};
            }
            if (!target) {
                m_pending.remove(0, 1); // not a GoTo after all: resynchronise
                continue;
            }
            m_pending.remove(0, length);
            // The GoTo moves the telescope at once, so the next position request reports the
            // target; "#" acknowledges the command.
            m_position = *target;
            m_lastGoTo = *target;
            reply("#");
        } else if (first == 'E') {
            // ULTIMA's request is "E" followed by CR, and an E without the CR is dropped alone.
            // Other types answer a lone "E".
            if (kind == Kind::Ultima) {
                if (m_pending.size() < 2)
                    return;
                if (m_pending[1] != '\r') {
                    m_pending.remove(0, 1);
                    continue;
                }
                m_pending.remove(0, 2);
            } else {
                m_pending.remove(0, 1);
            }
            reply(requestAnswer());
        } else if (first == '?' && kind == Kind::Big) {
            m_pending.remove(0, 1);
            reply("#");
        } else {
            // Bytes that start no command are skipped one at a time.
            m_pending.remove(0, 1);
        }
    }
}

} // namespace stelvane::test
