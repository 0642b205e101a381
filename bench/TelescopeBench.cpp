// What a GoTo and a read-back cost beyond the waits the telescopes need:
// the 250 ms pause after a GoTo and the 1000 ms a read-back listens for its
// reply. Measured through the telescope simulator on a pseudo-terminal, so
// the figures include opening, setting up and closing a real serial device.
#include "platform/HandControlLink.h"
#include "platform/Messenger.h"
#include "platform/SerialLink.h"
#include "support/TelescopeSimulator.h"
#include "telescope/ScopeControl.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class SilentMessenger final : public stelvane::Messenger
{
public:
    void inform(const QString&, const QString&, Icon) override { ++count; }
    int count = 0;

protected:
    bool question(const QString&, const QString&, Icon) override { return true; }
};

struct Rig
{
    stelvane::test::TelescopeSimulator sim{QStringLiteral("GT")};
    stelvane::QtSerialLink port;
    stelvane::UnavailableHandControl noHandControl;
    stelvane::ScopeLinks links{port, noHandControl};
    stelvane::SetupSettings setup;
    SilentMessenger messages;

    Rig() { setup.CommPort = sim.devicePath(); }
};

void GtGoToBeyondPause(benchmark::State& state)
{
    Rig rig;
    const stelvane::ScopeTarget target{5, 34.5, QStringLiteral("+"), 22, 0};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool sent = stelvane::ScopeGoTo(target, rig.setup, rig.messages, rig.links);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (!sent)
            state.SkipWithError("GoTo failed");
        state.SetIterationTime(elapsed.count() - 0.250);
    }
    state.counters["messages"] = rig.messages.count;
}
BENCHMARK(GtGoToBeyondPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void GtReadBackBeyondWait(benchmark::State& state)
{
    Rig rig;
    rig.sim.setPosition({0x3B77, 0x0FA4});
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto reading = stelvane::GetScopePosition(rig.setup, rig.messages, rig.links);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (!reading)
            state.SkipWithError("read-back failed");
        state.SetIterationTime(elapsed.count() - 1.000);
    }
    state.counters["messages"] = rig.messages.count;
}
BENCHMARK(GtReadBackBeyondWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
