// Opening the catalog pages of the list editor and the hand control: the
// eight catalogs with their start queries, the SAO stars with the altitude
// condition, and finds by name. keyset:0 is the in-memory record set (every
// row read at open), keyset:1 the keyset record set.
#include "core/Catalogs.h"
#include "platform/Database.h"
#include "platform/KeysetRecordSet.h"
#include "platform/RecordSet.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

using namespace stelvane;

namespace {

// Builds a path in the build's program folder, which the STELVANE_PROGRAM_DIR macro gives at
// compile time.
QString programFile(const char* name)
{
    return QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QString::fromLatin1(name));
}

struct Databases
{
    DatabasePtr catalog;
    DatabasePtr user;
};

// Opens the catalog and user databases. If either fails, the benchmark is marked skipped and
// nullopt comes back, so each caller returns at once.
std::optional<Databases> openDatabases(benchmark::State& state)
{
    auto catalog = Database::open(programFile("Stelvane.mdb"), Database::Mode::Catalog);
    auto user = Database::open(programFile("StelvaneUserList.mdb"), Database::Mode::UserFile);
    if (!catalog.ok() || !user.ok()) {
        state.SkipWithError("Stelvane.mdb or StelvaneUserList.mdb missing in the build folder");
        return std::nullopt;
    }
    return Databases{catalog.value(), user.value()};
}

// Builds the catalog's query from the given WHERE and that catalog's start OrderBy. It takes the
// user or catalog database by info.userDatabase and wraps it in a keyset or in-memory record set.
// It returns nullptr when requery reports failure.
std::unique_ptr<Records> openSet(bool keyset, const Databases& dbs, Catalog catalog,
                                 const QString& where)
{
    const CatalogInfo& info = catalogInfo(catalog);
    const DatabasePtr& db = info.userDatabase ? dbs.user : dbs.catalog;
    const QString query = catalogQueryText(
        catalog, where, startCatalogQueries()[static_cast<size_t>(indexOf(catalog))].OrderBy);
    const QString table = QString::fromLatin1(info.table);
    std::unique_ptr<Records> set;
    if (keyset)
        set = std::make_unique<KeysetRecordSet>(db, query, table);
    else
        set = std::make_unique<RecordSet>(db, query, table);
    if (set->requery())
        return nullptr;
    return set;
}

// Returns resident memory in MiB: the second field of /proc/self/statm counts resident pages,
// which are multiplied by the page size. For example, 25,600 pages of 4,096 bytes give 100 MiB. If
// the file cannot be opened, it returns 0.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // If the text has fewer than two fields, value(1) is empty and converts to 0.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Opens every catalog unfiltered and reads up to 30 rows of column 1 from each. Memory growth is
// measured inside each iteration. At the end of the iteration, all sets are destroyed together
// with the vector.
void BM_OpenEightCatalogs(benchmark::State& state)
{
    const auto dbs = openDatabases(state);
    if (!dbs)
        return;
    const bool keyset = state.range(0) != 0;
    double grown = 0;
    int rows = 0;
    for (auto _ : state) {
        // Both memory readings fall inside the timed part of the iteration.
        const double before = residentMB();
        std::vector<std::unique_ptr<Records>> sets;
        for (const CatalogInfo& info : catalogs()) {
            sets.push_back(openSet(keyset, *dbs, info.id, unfilteredWhere()));
            if (!sets.back()) {
                state.SkipWithError("a start query failed");
                return;
            }
            // The grid shows the first rows at once.
            for (int row = 0; row < std::min(30, sets.back()->recordCount()); ++row)
                benchmark::DoNotOptimize(sets.back()->value(row, 1));
        }
        // Only the largest growth seen in any iteration is kept.
        grown = std::max(grown, residentMB() - before);
        rows = 0;
        for (const auto& set : sets)
            rows += set->recordCount();
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = grown;
}
BENCHMARK(BM_OpenEightCatalogs)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"keyset"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_SaoWithAltitudeCondition(benchmark::State& state)
{
    const auto dbs = openDatabases(state);
    if (!dbs)
        return;
    const bool keyset = state.range(0) != 0;
    // 45.5 N at a sidereal time of 77.66 degrees, limit 20 degrees.
    const QString where = unfilteredWhere() + altitudeWhereSuffix(true, 20, 45.5, 77.66);
    int rows = 0;
    for (auto _ : state) {
        // A new set is opened each iteration and freed when the iteration ends, so each iteration
        // times the open together with its query.
        const auto set = openSet(keyset, *dbs, Catalog::SAOStars, where);
        if (!set) {
            state.SkipWithError("query failed");
            return;
        }
        rows = set->recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SaoWithAltitudeCondition)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"keyset"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Find First, then Find Next, by name over the whole SAO catalog; the name
// searched for is that of the last named star, so each find runs far.
void BM_SaoFindByName(benchmark::State& state)
{
    const auto dbs = openDatabases(state);
    if (!dbs)
        return;
    const bool keyset = state.range(0) != 0;
    const bool next = state.range(1) != 0;
    const auto set = openSet(keyset, *dbs, Catalog::SAOStars, unfilteredWhere());
    if (!set) {
        state.SkipWithError("query failed");
        return;
    }
    QString name;
    // Walks back from the last row until a row has a non-empty trimmed Name. If no row has one,
    // name stays empty.
    for (int row = set->recordCount() - 1; row >= 0 && name.isEmpty(); --row)
        name = set->value(row, QStringLiteral("Name")).toString().trimmed();
    // The predicate comes from the catalog's own search with SearchOption::Second, so the finds
    // match names the way the search does.
    const Records::Predicate match =
        CatalogSearch(Catalog::SAOStars, SearchOption::Second, name).predicate();
    bool found = false;
    for (auto _ : state) {
        // For Find Next the cursor goes back to the first row untimed, so every timed findNext
        // starts from the same place.
        if (next) {
            state.PauseTiming();
            set->moveFirst();
            state.ResumeTiming();
            found = set->findNext(match);
        } else {
            found = set->findFirst(match);
        }
    }
    // Only the result of the last iteration is checked.
    if (!found)
        state.SkipWithError("the name was not found");
    state.SetLabel(name.toStdString());
}
// ArgsProduct gives four runs: each record set kind, with and without next.
BENCHMARK(BM_SaoFindByName)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"keyset", "next"})
    ->Unit(benchmark::kMillisecond);

// The first find after the catalog opened, which reads the Name column.
void BM_SaoFirstFindAfterOpen(benchmark::State& state)
{
    const auto dbs = openDatabases(state);
    if (!dbs)
        return;
    const Records::Predicate match =
        CatalogSearch(Catalog::SAOStars, SearchOption::Second, QStringLiteral("zz-none"))
            .predicate();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh keyset set is opened untimed each time, so only its first findFirst is measured.
        // The result is passed to DoNotOptimize so the call is not removed.
        const auto set = openSet(true, *dbs, Catalog::SAOStars, unfilteredWhere());
        state.ResumeTiming();
        benchmark::DoNotOptimize(set->findFirst(match));
    }
}
BENCHMARK(BM_SaoFirstFindAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
