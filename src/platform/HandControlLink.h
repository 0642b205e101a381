#pragma once

#include <QString>

namespace stelvane {

// The outside hand-control program's automation object: it passes a command
// text to the telescope and hands back the reply.
class HandControlLink
{
public:
    virtual ~HandControlLink() = default;
    // True when the program is running and connected to the telescope.
    virtual bool IsConnected() = 0;
    // The telescope's reply to cmd.
    virtual QString Send(const QString& cmd) = 0;
};

// Linux has no such program: the link is never connected, so a command for
// it is reported as undeliverable.
class UnavailableHandControl final : public HandControlLink
{
public:
    bool IsConnected() override { return false; }
    QString Send(const QString&) override { return {}; }
};

} // namespace stelvane
