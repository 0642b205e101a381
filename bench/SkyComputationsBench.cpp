// The sky charts ask for the altitude and azimuth of every map star every
// minute; these measure the calls they make.
#include "core/ProgramState.h"
#include "platform/Messenger.h"
#include "sky/SkyComputations.h"

#include <benchmark/benchmark.h>

namespace {

// Drops every message and answers every question with true, so nothing stops for a reply.
class SilentMessenger : public stelvane::Messenger
{
public:
    void inform(const QString&, const QString&, Icon) override {}

protected:
    bool question(const QString&, const QString&, Icon) override { return true; }
};

struct SkyBench
{
    // Runs after the members are built and sets the user date to now, so AltitudeAtUserDate is
    // measured at a current time like the Now calls.
    SkyBench() { state.UserDate = QDateTime::currentDateTime(); }
    stelvane::ProgramState state; // system time zone, as on a first start
    SilentMessenger messages;
    // Needs `state` and `messages` built before it, hence this order.
    stelvane::SkyComputations sky{state, messages};
    // The same position as `text` further down, given as numbers.
    stelvane::SkyPosition m42{5, 35.3, QStringLiteral("-"), 5, 23};
};

void BM_AltitudeNow(benchmark::State& run)
{
    SkyBench b;
    for (auto _ : run)
        benchmark::DoNotOptimize(b.sky.AltitudeNow(b.m42));
}
BENCHMARK(BM_AltitudeNow);

void BM_AzimuthNow(benchmark::State& run)
{
    SkyBench b;
    for (auto _ : run)
        benchmark::DoNotOptimize(b.sky.AzimuthNow(b.m42));
}
BENCHMARK(BM_AzimuthNow);

void BM_AltitudeNowManualZone(benchmark::State& run)
{
    SkyBench b;
    // The same call as BM_AltitudeNow with the two setup zone fields changed, so the pair shows
    // what this setting costs.
    b.state.Setup.UseWindowsTimeZone = false;
    b.state.Setup.MyTimeZone = 9;
    for (auto _ : run)
        benchmark::DoNotOptimize(b.sky.AltitudeNow(b.m42));
}
BENCHMARK(BM_AltitudeNowManualZone);

void BM_AltitudeNowTextCoordinates(benchmark::State& run)
{
    SkyBench b;
    // The same values as `m42`, given as strings, so the difference from BM_AltitudeNow is the
    // cost of text coordinates.
    const stelvane::SkyPosition text{QStringLiteral("5"), QStringLiteral("35.3"),
                                     QStringLiteral("-"), QStringLiteral("5"),
                                     QStringLiteral("23")};
    for (auto _ : run)
        benchmark::DoNotOptimize(b.sky.AltitudeNow(text));
}
BENCHMARK(BM_AltitudeNowTextCoordinates);

void BM_AltitudeAtUserDate(benchmark::State& run)
{
    SkyBench b;
    for (auto _ : run)
        benchmark::DoNotOptimize(b.sky.AltitudeAtUserDate(b.m42));
}
BENCHMARK(BM_AltitudeAtUserDate);

// A chart: the frame once, then the plain arithmetic per star.
void BM_ChartStarHorizontal(benchmark::State& run)
{
    SkyBench b;
    // The frame is taken once outside the loop, as a chart does per redraw; only the per-star
    // arithmetic is timed.
    const stelvane::SkyFrame frame = b.sky.frameNow();
    double ra = 0;
    for (auto _ : run) {
        // `ra` changes on every iteration so each call gets new input. It is never wrapped: after
        // 1,000 iterations it is 370.
        ra += 0.37;
        benchmark::DoNotOptimize(
            stelvane::sky::horizontal(ra, 12.5, frame.siderealDeg, frame.latitudeDeg));
    }
}
BENCHMARK(BM_ChartStarHorizontal);

void BM_SystemLocalNow(benchmark::State& run)
{
    // Set beside Qt's own clock call just below.
    for (auto _ : run)
        benchmark::DoNotOptimize(stelvane::systemLocalNow());
}
BENCHMARK(BM_SystemLocalNow);

void BM_QtCurrentDateTime(benchmark::State& run)
{
    for (auto _ : run)
        benchmark::DoNotOptimize(QDateTime::currentDateTime());
}
BENCHMARK(BM_QtCurrentDateTime);

} // namespace
