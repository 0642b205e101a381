#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace stelvane::test {

// A telescope on a pseudo-terminal. The program opens devicePath() like any
// serial port; the simulator speaks the protocol of its type, records every
// byte it receives with the time it came, and answers a position request
// with the position of the last GoTo in that type's reply form.
class TelescopeSimulator
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Answer
    {
        Normal,
        Silent,  // never answers
        Short,   // answers position requests with their first three bytes
        Garbage, // answers position requests with text that is no position
    };

    struct ReceivedByte
    {
        Clock::time_point at;
        char byte;
    };

    struct Counts
    {
        quint16 ra = 0;
        quint16 dec = 0;
        bool operator==(const Counts&) const = default;
    };

    explicit TelescopeSimulator(QString scopeType = QStringLiteral("GT"));
    ~TelescopeSimulator();
    TelescopeSimulator(const TelescopeSimulator&) = delete;
    TelescopeSimulator& operator=(const TelescopeSimulator&) = delete;

    // The slave side, /dev/pts/N.
    QString devicePath() const { return m_devicePath; }

    void setScopeType(const QString& scopeType);
    void setAnswer(Answer answer);
    // Where the telescope points before any GoTo.
    void setPosition(Counts counts);
    Counts position() const;
    // The target of the last complete GoTo command, if one came.
    std::optional<Counts> lastGoTo() const;

    std::vector<ReceivedByte> received() const;
    QByteArray receivedBytes() const;
    void clearReceived();
    // Waits until at least count bytes have come in.
    bool waitForReceived(qsizetype count, std::chrono::milliseconds timeout) const;

    // The reply a position request gets for this type and position.
    static QByteArray positionReply(const QString& scopeType, Counts counts);

private:
    void run();
    void handleInput(const char* data, qsizetype size);
    void parseCommands();
    void reply(const QByteArray& bytes);
    QByteArray requestAnswer() const;

    int m_master = -1;
    int m_slave = -1; // kept open so the line survives between the program's calls
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    QString m_devicePath;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    QString m_scopeType;
    Answer m_answer = Answer::Normal;
    Counts m_position;
    std::optional<Counts> m_lastGoTo;
    std::vector<ReceivedByte> m_received;
    QByteArray m_pending;

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace stelvane::test
