#pragma once

#include "platform/AppError.h"

#include <QString>

namespace stelvane {

// Carries one command text to the planetarium program.
class PlanetariumLink
{
public:
    virtual ~PlanetariumLink() = default;
    virtual Status send(const QString& command) = 0;
};

// Cartes du Ciel's TCP command server: one connection per command, the text
// in UTF-8 ended by CR LF.
class CdcTcpLink final : public PlanetariumLink
{
public:
    static constexpr quint16 kDefaultPort = 3292;

    explicit CdcTcpLink(quint16 port = kDefaultPort, int timeoutMs = 2000);
    Status send(const QString& command) override;

private:
    quint16 m_port;
    int m_timeoutMs;
};

} // namespace stelvane
