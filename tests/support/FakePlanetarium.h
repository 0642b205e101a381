#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace stelvane::test {

// A planetarium command server on the local host, on a port of its own:
// greets each connection as Cartes du Ciel does, answers each line as told
// ("OK!" unless told otherwise) and records everything it receives.
class FakePlanetarium
{
public:
    FakePlanetarium();
    ~FakePlanetarium();
    FakePlanetarium(const FakePlanetarium&) = delete;
    FakePlanetarium& operator=(const FakePlanetarium&) = delete;

    quint16 port() const { return m_port; }

    // The line sent back for each command line received, without its line
    // end; nullopt sends nothing back.
    void setAnswer(std::optional<QByteArray> answer);

    // Everything received, in order, over all connections.
    QByteArray received() const;
    int connections() const;
    // Waits until the received bytes hold at least count line ends.
    bool waitForLines(int count, std::chrono::milliseconds timeout) const;

private:
    void run();

    int m_listen = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    quint16 m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    QByteArray m_received;
    std::optional<QByteArray> m_answer = QByteArray("OK!");
    int m_connections = 0;

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace stelvane::test
