// The altitude-filtered catalog query over a star catalog of 100,000 rows,
// as the list editor and the hand control run it when the filter is on.
#include "platform/Database.h"
#include "platform/JetSql.h"
#include "platform/KeysetRecordSet.h"
#include "platform/NumberRules.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace stelvane;

namespace {

// Builds a SQLite file of 100,000 generated star rows once, then opens it again through the
// program's Database. Both benchmarks below query this same data.
struct Catalog
{
    // The temporary folder holds the file. It lasts as long as this Catalog, and syntheticCatalog
    // keeps that one instance for the rest of the process.
    QTemporaryDir dir;
    DatabasePtr db;

    Catalog()
    {
        const QString path = dir.filePath(QStringLiteral("Stelvane.mdb"));
        {
            // A separate named connection fills the file with plain Qt calls. removeDatabase runs
            // only after the inner scope has closed, so no QSqlDatabase copy of the connection is
            // still alive.
            QSqlDatabase raw =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
            raw.setDatabaseName(path);
            raw.open();
            QSqlQuery q(raw);
            q.exec(schema::catalogTable(QStringLiteral("StarObjects")));
            // All 100,000 inserts run in one transaction, so SQLite does not commit each row on
            // its own.
            raw.transaction();
            q.prepare(QStringLiteral("INSERT INTO StarObjects VALUES ('SAO', ?, 'star', 'Star', "
                                     "'Orion', ?, '', ?, ?, ?, ?, ?)"));
            // The fixed seed gives the same rows on every run, so row counts and timings compare
            // across runs.
            QRandomGenerator rng(42);
            for (int i = 1; i <= 100000; ++i) {
                // Each number is right-justified to a width of 10, e.g. 7 becomes nine spaces and
                // "7", so text order matches number order for ORDER BY ObjectNum.
                q.addBindValue(QString::number(i).rightJustified(10));
                // bounded(100) / 10.0 gives tenths from 0.0 to 9.9, e.g. 57 gives 5.7. Values bind
                // to the placeholders in the order they are added.
                q.addBindValue(QString::number(rng.bounded(100) / 10.0));
                q.addBindValue(rng.bounded(24));
                q.addBindValue(rng.bounded(600) / 10.0);
                q.addBindValue(rng.bounded(2) ? QStringLiteral("+") : QStringLiteral("-"));
                q.addBindValue(rng.bounded(90));
                q.addBindValue(rng.bounded(600) / 10.0);
                q.exec();
            }
            raw.commit();
            // The index is built after the fill, so the inserts do not have to keep it up to date.
            q.exec(QStringLiteral("CREATE INDEX StarObjects_ObjectNum ON StarObjects (ObjectNum)"));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
        db = Database::open(path, Database::Mode::Catalog).value();
    }
};

// The static is built on the first call only. That call comes before each benchmark's timed loop,
// so the fill is never timed.
Catalog& syntheticCatalog()
{
    static Catalog catalog;
    return catalog;
}

void BM_AltitudeFilteredQuery(benchmark::State& state)
{
    Catalog& catalog = syntheticCatalog();
    const QString where =
        QStringLiteral("WHERE True and ") +
        jetsql::altitudeCondition(numbers::strForm(0.459593), numbers::strForm(77.66)) +
        QStringLiteral(" >=  20");
    const QString sql =
        QStringLiteral("SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                       "RAMinute, DecSign, DecDeg, DecMinute, Category From StarObjects ") +
        where + QStringLiteral(" ORDER BY ObjectNum;");
    // With Arg 1 the text goes through jetsql::translate. With Arg 0 each '&' only becomes '||',
    // so comparing the two shows what the full translation costs.
    const bool translate = state.range(0) != 0;
    const QString text = translate ? jetsql::translate(sql)
                                   : QString(sql).replace(QLatin1Char('&'), QStringLiteral("||"));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q(catalog.db->connection());
        // Forward-only, so the rows are stepped through once without being kept for going back.
        q.setForwardOnly(true);
        q.exec(text);
        rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    // The counter shows the number of matches from the last iteration.
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AltitudeFilteredQuery)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"translated"})
    ->Unit(benchmark::kMillisecond);

// The same query opened as the catalog pages open it: the keys of the
// matching rows, in order, and the first rows a grid shows.
void BM_AltitudeFilteredKeyset(benchmark::State& state)
{
    Catalog& catalog = syntheticCatalog();
    const QString sql =
        QStringLiteral("SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, "
                       "RAMinute, DecSign, DecDeg, DecMinute, Category From StarObjects "
                       "WHERE True and ") +
        jetsql::altitudeCondition(numbers::strForm(0.459593), numbers::strForm(77.66)) +
        QStringLiteral(" >=  20 ORDER BY ObjectNum;");
    int rows = 0;
    for (auto _ : state) {
        KeysetRecordSet set(catalog.db, sql, QStringLiteral("StarObjects"));
        // A non-empty result from requery means the query failed; the benchmark then stops with an
        // error.
        if (set.requery()) {
            state.SkipWithError("query failed");
            return;
        }
        // Reads column 0 of at most 30 rows, the first screen of a grid. The min keeps the loop
        // inside the set when fewer rows match.
        for (int row = 0; row < std::min(30, set.recordCount()); ++row)
            benchmark::DoNotOptimize(set.value(row, 0));
        rows = set.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AltitudeFilteredKeyset)->Unit(benchmark::kMillisecond);

} // namespace
