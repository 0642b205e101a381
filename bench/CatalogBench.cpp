// The catalog database: how fast the first rows of the biggest catalog come,
// and how long the build of the supplied files takes.
#include "DatabaseBuilder.h"
#include "platform/Database.h"
#include "platform/JetSql.h"
#include "platform/RecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString catalogPath()
{
    return QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QStringLiteral("Stelvane.mdb"));
}

// The SAO page's query with the start-up Where and OrderBy texts.
const QString kSaoQuery = QStringLiteral(
    "SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, "
    "DecDeg, DecMinute, Category From StarObjects WHERE True ORDER BY ObjectNum;");

stelvane::DatabasePtr openCatalog(benchmark::State& state)
{
    auto db = stelvane::Database::open(catalogPath(), stelvane::Database::Mode::Catalog);
    if (!db.ok()) {
        state.SkipWithError(db.error().description.toStdString().c_str());
        return {};
    }
    return db.value();
}

// Reads the first n rows of the query, every field, as a grid shows them.
int readFirstRows(const QSqlDatabase& db, int n)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(stelvane::jetsql::translate(kSaoQuery)))
        return -1;
    int rows = 0;
    while (rows < n && q.next()) {
        for (int i = 0; i < 12; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}

void BM_SaoFirst100Rows(benchmark::State& state)
{
    const stelvane::DatabasePtr db = openCatalog(state);
    if (!db)
        return;
    for (auto _ : state) {
        if (readFirstRows(db->connection(), 100) != 100) {
            state.SkipWithError("query failed");
            return;
        }
    }
}
BENCHMARK(BM_SaoFirst100Rows)->Unit(benchmark::kMillisecond);

// The same from a closed database: open, query, 100 rows.
void BM_SaoFirst100RowsWithOpen(benchmark::State& state)
{
    for (auto _ : state) {
        const stelvane::DatabasePtr db = openCatalog(state);
        if (!db || readFirstRows(db->connection(), 100) != 100) {
            state.SkipWithError("query failed");
            return;
        }
    }
}
BENCHMARK(BM_SaoFirst100RowsWithOpen)->Unit(benchmark::kMillisecond);

// The whole SAO catalog into a record set, as the catalog pages hold it.
void BM_SaoRecordSetAllRows(benchmark::State& state)
{
    const stelvane::DatabasePtr db = openCatalog(state);
    if (!db)
        return;
    for (auto _ : state) {
        stelvane::RecordSet set(db, kSaoQuery);
        if (set.requery()) {
            state.SkipWithError("query failed");
            return;
        }
        benchmark::DoNotOptimize(set.recordCount());
    }
}
BENCHMARK(BM_SaoRecordSetAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Building Stelvane.mdb, StelvaneTemplate.tmp and StelvaneUserList.mdb from
// data/catalog/; the counter gives the size of Stelvane.mdb.
void BM_BuildSuppliedDatabases(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = QDir(QStringLiteral(STELVANE_SOURCE_DIR)).filePath("data/catalog");
    for (auto _ : state) {
        const QString problem = stelvane::dbbuild::buildDatabases(source, dir.filePath("out"),
                                                                  dir.filePath("out/Data"));
        if (!problem.isEmpty()) {
            state.SkipWithError(problem.toStdString().c_str());
            return;
        }
    }
    state.counters["StelvaneMdbMB"] =
        static_cast<double>(QFileInfo(dir.filePath("out/Stelvane.mdb")).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BuildSuppliedDatabases)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
