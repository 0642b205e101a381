// A list window of 1,000 entries over the supplied catalog's map stars:
// opening it with its chart, redrawing the chart, moving to the next entry.
#include "core/ProgramState.h"
#include "listwindow/ObservingListWindow.h"
#include "SilentMessenger.h"
#include "platform/Schema.h"
#include "sky/SkyComputations.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace stelvane;

namespace {

// The catalog path is fixed when compiled, from the STELVANE_PROGRAM_DIR macro; every list window
// opened here reads this same file.
const QString kCatalog = QStringLiteral(STELVANE_PROGRAM_DIR "/Stelvane.mdb");

// A list of the first 1,000 NGC objects.
struct ThousandEntryList
{
    QTemporaryDir dir;
    // Members initialise in declaration order, so `dir` must stay above `path`; moved below it,
    // filePath would run on a QTemporaryDir not yet built. The list file goes away with the
    // directory.
    QString path = dir.filePath(QStringLiteral("thousand.svl"));

    ThousandEntryList()
    {
        {
            // The inner block ends `db` and `q` before removeDatabase, because Qt warns and keeps
            // a connection while a QSqlDatabase handle to it still exists.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-list"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(schema::listTable());
            // Attaching the catalog lets one INSERT ... SELECT copy its rows into the new list
            // over the same connection; each catalog rowid becomes the entry's DisplayOrder.
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS catalog").arg(kCatalog));
            q.exec(QStringLiteral(
                "INSERT INTO Objects (DisplayOrder, Category, ObjectNum, Name, Type, Magnitude, "
                "Constellation, RAHour, RAMinute, DecSign, DecDeg, DecMinute, Info) "
                "SELECT rowid, Category, ObjectNum, Name, Type, Magnitude, Constellation, RAHour, "
                "RAMinute, DecSign, DecDeg, DecMinute, Info FROM catalog.NGCObjects LIMIT 1000"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-list"));
    }
};

struct Rig
{
    ThousandEntryList list;
    ProgramState state;
    SilentMessenger messages;
    // `sky` holds `state` and `messages` by reference, so it must be declared after both.
    SkyComputations sky{state, messages};

    // The service lambdas capture `this`; they stay valid because rig() keeps one Rig for the life
    // of the program. Processing events before returning handles the events queued by show and
    // activate inside the caller's timed region.
    std::unique_ptr<ObservingListWindow> open()
    {
        ListWindowServices services;
        services.altitudeNow = [this](const SkyPosition& p) { return sky.AltitudeNow(p); };
        services.azimuthNow = [this](const SkyPosition& p) { return sky.AzimuthNow(p); };
        services.siteNow = [this] { return sky.frameNow(); };
        auto window = std::make_unique<ObservingListWindow>(
            ObservingListWindow::Kind::CurrentList, list.path, QStringLiteral("thousand.svl"),
            kCatalog, state, messages, services);
        window->show();
        window->activate();
        QApplication::processEvents();
        return window;
    }
};

Rig& rig()
{
    // A function-local static: the 1,000-entry list is built once, on the first benchmark to call
    // rig(), and shared by all three.
    static Rig instance;
    return instance;
}

void BM_OpenListWithChart(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = rig().open();
        benchmark::DoNotOptimize(window.get());
        // Destroying the window and handling the events that follows are kept out of the timing,
        // so each iteration measures only opening.
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListWithChart)->Unit(benchmark::kMillisecond);

void BM_ChartRedraw(benchmark::State& state)
{
    // The window opens once, outside the loop, so only altitudeTick is timed.
    auto window = rig().open();
    for (auto _ : state)
        window->altitudeTick();
}
BENCHMARK(BM_ChartRedraw)->Unit(benchmark::kMillisecond);

void BM_NextEntry(benchmark::State& state)
{
    auto window = rig().open();
    int moved = 0;
    for (auto _ : state) {
        // Calls 1 to 998 of each cycle step forward and the 999th goes back to the first entry, so
        // at most 998 steps run in a row, fewer than the 999 gaps between 1,000 entries.
        if (++moved % 999 == 0)
            window->moveToFirstEntry();
        else
            window->moveNext();
    }
}
BENCHMARK(BM_NextEntry)->Unit(benchmark::kMicrosecond);

} // namespace
