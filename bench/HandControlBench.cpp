// The hand control on the supplied catalog database with the altitude filter
// on: opening with its eight catalogs, a one-minute tick (chart and panel),
// the 21st tick's rebuild of all eight catalogs, and the memory the program
// holds with the hand control and the list editor both open.
#include "core/ProgramState.h"
#include "editor/CatalogPage.h"
#include "editor/EditList.h"
#include "handcontrol/HandControl.h"
#include "listwindow/ListWindow.h"
#include "platform/HandControlLink.h"
#include "platform/Messenger.h"
#include "platform/PlanetariumLink.h"
#include "platform/Records.h"
#include "platform/SerialLink.h"
#include "sky/SkyComputations.h"
#include "support/FakeListWindow.h"
#include "support/RecordingMessenger.h"
#include "telescope/ScopeControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>

using namespace stelvane;

namespace {

QString programFile(const char* name)
{
    return QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QString::fromLatin1(name));
}

// The filter on with its default values, as after the filter dialog's OK.
struct HandControlWorld
{
    HandControlWorld()
    {
        userCatalog = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
        QFile::copy(programFile("StelvaneUserList.mdb"), userCatalog);
        QFile::setPermissions(userCatalog, QFile::ReadOwner | QFile::WriteOwner);
        state.FilterOn = true;
        for (const CatalogInfo& info : catalogs())
            state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
        sky = std::make_unique<SkyComputations>(state, messages);
    }

    std::unique_ptr<HandControl> open()
    {
        auto window = std::make_unique<HandControl>(HandControlContext{
            state, *sky, messages, links, planetarium, programFile("Stelvane.mdb"), userCatalog,
            dir.filePath(QStringLiteral("Filter.ini")), nullptr, nullptr});
        window->activate();
        return window;
    }

    QTemporaryDir dir;
    QString userCatalog;
    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<SkyComputations> sky;
    QtSerialLink serial;
    UnavailableHandControl handControl;
    ScopeLinks links{serial, handControl};
    CdcTcpLink planetarium;
};

void BM_HandControlOpensFiltered(benchmark::State& bench)
{
    HandControlWorld world;
    for (auto _ : bench) {
        auto window = world.open();
        benchmark::DoNotOptimize(window->page(Catalog::SAOStars)->records()->recordCount());
    }
    auto window = world.open();
    bench.counters["saoShown"] = window->page(Catalog::SAOStars)->records()->recordCount();
}
BENCHMARK(BM_HandControlOpensFiltered)->Unit(benchmark::kMillisecond);

// Ticks 1 to 20: the chart and the panel; the rebuilding tick is left out.
void BM_HandControlMinuteTick(benchmark::State& bench)
{
    HandControlWorld world;
    auto window = world.open();
    for (auto _ : bench) {
        if (window->refreshCycle().ticks() == RefreshCycle::kRedrawTicks) {
            bench.PauseTiming();
            window->tick();
            bench.ResumeTiming();
        }
        window->tick();
    }
}
BENCHMARK(BM_HandControlMinuteTick)->Unit(benchmark::kMillisecond);

// The 21st tick: all eight catalogs rebuilt and requeried, then the chart.
void BM_HandControlRebuildTick(benchmark::State& bench)
{
    HandControlWorld world;
    auto window = world.open();
    for (auto _ : bench) {
        bench.PauseTiming();
        while (window->refreshCycle().ticks() < RefreshCycle::kRedrawTicks)
            window->tick();
        bench.ResumeTiming();
        window->tick();
    }
}
BENCHMARK(BM_HandControlRebuildTick)->Unit(benchmark::kMillisecond);

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Both windows open on the real catalogs, as at the telescope with a list
// being edited: the process's resident memory.
void BM_MemoryHandControlAndEditor(benchmark::State& bench)
{
    HandControlWorld world;
    test::FakeListWindow list(world.dir.filePath(QStringLiteral("bench.svl")));
    QFile::copy(programFile("StelvaneTemplate.tmp"), list.path);
    QFile::setPermissions(list.path, QFile::ReadOwner | QFile::WriteOwner);
    world.state.UserDate = QDateTime(QDate(2026, 3, 20), QTime(22, 0));
    for (auto _ : bench) {
        auto window = world.open();
        EditList editor(EditListContext{list, world.state, *world.sky, world.messages,
                                        programFile("Stelvane.mdb"), world.userCatalog, nullptr,
                                        world.dir.filePath(QStringLiteral("Filter.ini"))});
        editor.activate();
        bench.counters["residentMiB"] = static_cast<double>(residentKiB()) / 1024.0;
    }
}
BENCHMARK(BM_MemoryHandControlAndEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
