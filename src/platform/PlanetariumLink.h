#pragma once

#include "platform/AppError.h"

#include <QString>

namespace stelvane {

// Carries one command text to the planetarium program and waits for its
// answer.
class PlanetariumLink
{
public:
    // No planetarium could be reached.
    static constexpr int kNotRunning = 286;
    // The planetarium was reached but refused the command or did not answer;
    // the description holds its answer line or says that none came.
    static constexpr int kNotDone = 228;

    virtual ~PlanetariumLink() = default;
    virtual Status send(const QString& command) = 0;
};

// Cartes du Ciel's TCP command server: one connection per command, the text
// in UTF-8 ended by CR LF. The server greets each connection and answers
// each command with one line: "OK!" when it was done, anything else when
// not.
class CdcTcpLink final : public PlanetariumLink
{
public:
    static constexpr quint16 kDefaultPort = 3292;

    explicit CdcTcpLink(quint16 port = kDefaultPort, int timeoutMs = 2000);
    Status send(const QString& command) override;
    // The server's port, for a server set to another one (and tests).
    void setPort(quint16 port) { m_port = port; }

private:
    quint16 m_port;
    int m_timeoutMs;
};

} // namespace stelvane
