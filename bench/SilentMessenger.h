#pragma once

#include "platform/Messenger.h"

// Benchmarks run without a person to answer: every message is dropped and
// every question answered Yes.
class SilentMessenger : public stelvane::Messenger
{
public:
    void inform(const QString&, const QString&, Icon) override {}

protected:
    bool question(const QString&, const QString&, Icon) override { return true; }
};
