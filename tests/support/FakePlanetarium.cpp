/*
 * Runs the fake server on a thread of its own. The constructor binds a loopback socket to a port
 * the system picks, opens a wake pipe and starts run(). run() polls the pipe, the listening socket
 * and every client; it counts and greets each new client. Received bytes are appended under the
 * mutex, waiters are woken, and one answer goes back for each new line end. The destructor sets
 * the stop flag and writes to the pipe so poll returns, then joins the thread before closing the
 * descriptors.
 */
#include "FakePlanetarium.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace stelvane::test {

namespace {

void sendAll(int fd, const QByteArray& bytes)
{
    // MSG_NOSIGNAL: a client that has gone must not kill the test run.
    [[maybe_unused]] const auto sent = ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
}

} // namespace

FakePlanetarium::FakePlanetarium()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        ::listen(m_listen, 8))
        throw std::runtime_error("cannot listen on the local host");
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);

    // A byte written to this pipe makes the blocked poll return.
    int wake[2];
    if (::pipe(wake) != 0)
        throw std::runtime_error("no pipe");
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_thread = std::thread([this] { run(); });
}

FakePlanetarium::~FakePlanetarium()
{
    m_stop = true;
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(m_wakeWrite, &byte, 1);
    // The thread is joined before the descriptors close, so run never polls a closed one.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listen, m_wakeRead, m_wakeWrite})
        if (fd >= 0)
            ::close(fd);
}

QByteArray FakePlanetarium::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

void FakePlanetarium::setAnswer(std::optional<QByteArray> answer)
{
    const std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

int FakePlanetarium::connections() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

bool FakePlanetarium::waitForLines(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // On timeout this returns false if fewer line ends have arrived; line ends are counted over
    // all connections together.
    return m_arrived.wait_for(lock, timeout, [&] { return m_received.count("\r\n") >= count; });
}

void FakePlanetarium::run()
{
    std::vector<int> clients;
    char buffer[512];
    while (!m_stop) {
        // The list is rebuilt on each pass: index 0 is the wake pipe, 1 the listener, and the
        // clients follow from 2.
        std::vector<pollfd> fds{{m_wakeRead, POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (int c : clients)
            fds.push_back({c, POLLIN, 0});
        // A timeout of -1 blocks until an event; EINTR only retries.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event on the wake pipe ends the loop.
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client >= 0) {
                clients.push_back(client);
                {
                    const std::lock_guard lock(m_mutex);
                    ++m_connections;
                }
                sendAll(client, "OK! id=1 chart=Chart_1\r\n");
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            const int client = fds[i].fd;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // Zero means the client closed, negative an error; either way the client is dropped.
            if (n <= 0) {
                ::close(client);
                std::erase(clients, client);
                continue;
            }
            int lines = 0;
            std::optional<QByteArray> answer;
            {
                const std::lock_guard lock(m_mutex);
                // Line ends are counted over the whole buffer, so one split across reads still
                // counts once: with "A\r" held and "\n" arriving, the count goes from 0 to 1.
                const qsizetype before = m_received.count("\r\n");
                m_received.append(buffer, n);
                lines = static_cast<int>(m_received.count("\r\n") - before);
                // The answer is copied under the lock, so setAnswer may change it meanwhile.
                answer = m_answer;
            }
            m_arrived.notify_all();
            // A nullopt answer sends nothing.
            for (int l = 0; l < lines && answer; ++l)
                sendAll(client, *answer + "\r\n");
        }
    }
    for (int c : clients)
        ::close(c);
}

} // namespace stelvane::test
