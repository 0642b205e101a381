// Filter OK on the real catalog database: the eight filter clauses built
// from the dialog's boxes, Filter.ini written, then the eight catalogs
// opened again with their effective WHERE (filter clause and the altitude
// condition for one moment), as a Filter button does after OK. keyset:0 is
// the in-memory record set, keyset:1 the keyset record set.
#include "core/Catalogs.h"
#include "filter/FilterCriteria.h"
#include "filter/FilterSwitch.h"
#include "platform/Database.h"
#include "platform/KeysetRecordSet.h"
#include "platform/RecordSet.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace stelvane;

namespace {

QString programFile(const char* name)
{
    return QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QString::fromLatin1(name));
}

void BM_FilterOkAndReopenEightCatalogs(benchmark::State& state)
{
    auto catalog = Database::open(programFile("Stelvane.mdb"), Database::Mode::Catalog);
    auto user = Database::open(programFile("StelvaneUserList.mdb"), Database::Mode::UserFile);
    if (!catalog.ok() || !user.ok()) {
        state.SkipWithError("Stelvane.mdb or StelvaneUserList.mdb missing in the build folder");
        return;
    }
    const bool keyset = state.range(0) != 0;
    const bool altitude = state.range(1) != 0;
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("Filter.ini"));

    ProgramState program;
    filter::FilterForm form = filter::formOf(program.Filter);
    form.check(filter::Check::AltFilter) = altitude;
    int rows = 0;
    for (auto _ : state) {
        // OK in the dialog, then the switch turns the filter on.
        const filter::FilterOk ok =
            filter::applyFilterForm(form, iniPath, program.Filter, program.CatalogQuery);
        if (ok.outcome != filter::FilterOk::Outcome::Applied) {
            state.SkipWithError("OK failed");
            return;
        }
        program.FilterOn = false;
        switchFilter(program, [&] { program.FilterCancelled = false; });

        // 45.5 N at a sidereal time of 77.66 degrees.
        const QString suffix =
            altitudeWhereSuffix(program.Filter.AltFilterOn, program.Filter.MinAlt, 45.5, 77.66);
        std::vector<std::unique_ptr<Records>> sets;
        rows = 0;
        for (const CatalogInfo& info : catalogs()) {
            const CatalogQueryTexts& texts =
                program.CatalogQuery[static_cast<size_t>(indexOf(info.id))];
            const QString query = catalogQueryText(
                info.id, effectiveWhere(texts, program.FilterOn, suffix), texts.OrderBy);
            const DatabasePtr& db = info.userDatabase ? user.value() : catalog.value();
            const QString table = QString::fromLatin1(info.table);
            if (keyset)
                sets.push_back(std::make_unique<KeysetRecordSet>(db, query, table));
            else
                sets.push_back(std::make_unique<RecordSet>(db, query, table));
            if (sets.back()->requery()) {
                state.SkipWithError("a filtered query failed");
                return;
            }
            rows += sets.back()->recordCount();
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FilterOkAndReopenEightCatalogs)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"keyset", "altitude"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
