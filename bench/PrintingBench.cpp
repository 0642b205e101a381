// The alignment window's redraw (chart and pairs), a 1,000-entry list
// printed compact to a PDF file, and one chart-style page, over the
// supplied catalog.
#include "SilentMessenger.h"
#include "core/ProgramState.h"
#include "platform/Schema.h"
#include "printing/AlignStars.h"
#include "printing/PrintJobs.h"
#include "printing/PrintPages.h"
#include "sky/SkyComputations.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace stelvane;

namespace {

// The same catalog file the list rows are copied from; the print context also reads it.
const QString kCatalog = QStringLiteral(STELVANE_PROGRAM_DIR "/Stelvane.mdb");

struct Rig
{
    QTemporaryDir dir;
    // `dir` is declared before `listPath` so it exists when filePath runs.
    QString listPath = dir.filePath(QStringLiteral("thousand.svl"));
    ProgramState state;
    SilentMessenger messages;
    SkyComputations sky{state, messages};
    // Built after `state`, `messages` and `sky`, which it takes; declaration order decides this.
    PrintContext context{state, messages, sky, kCatalog};

    // `entries` becomes the copy's LIMIT: Rig(0) copies no rows and serves only for its context
    // and sky.
    explicit Rig(int entries)
    {
        // A fixed user date and hour instead of the clock, so the results don't change from run to
        // run.
        state.UserDate = QDateTime(QDate(2026, 10, 15), QTime(22, 0));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-list"));
            db.setDatabaseName(listPath);
            db.open();
            QSqlQuery q(db);
            q.exec(schema::listTable());
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS catalog").arg(kCatalog));
            // For example, entries = 200 copies the catalog's first 200 rows as returned by a
            // plain scan.
            q.exec(QStringLiteral(
                       "INSERT INTO Objects (DisplayOrder, Category, ObjectNum, Name, Type, "
                       "Magnitude, Constellation, RAHour, RAMinute, DecSign, DecDeg, DecMinute, "
                       "Info) SELECT rowid, Category, ObjectNum, Name, Type, Magnitude, "
                       "Constellation, RAHour, RAMinute, DecSign, DecDeg, DecMinute, Info FROM "
                       "catalog.NGCObjects LIMIT %1")
                       .arg(entries));
            db.close();
        }
        // Runs after the block has destroyed every handle to the connection, so Qt can remove it
        // without a warning.
        QSqlDatabase::removeDatabase(QStringLiteral("bench-list"));
    }
};

void AlignmentChartRedraw(benchmark::State& st)
{
    // The alignment window works from the context alone, so the list is left empty.
    Rig rig(0);
    AlignStars window(rig.context);
    for (auto _ : st)
        window.redraw();
    // Read after the last redraw, so each run's time can be set against how many candidates it
    // drew.
    st.counters["candidates"] = static_cast<double>(window.candidates().size());
}
BENCHMARK(AlignmentChartRedraw)->Unit(benchmark::kMillisecond);

// Reads the list and prints one copy in the style to a PDF file.
void printListToPdf(benchmark::State& st, int entries, const QString& style)
{
    Rig rig(entries);
    const QString pdf = rig.dir.filePath(QStringLiteral("out.pdf"));
    for (auto _ : st) {
        // Reading sits inside the loop, so each iteration times reading the list file as well as
        // printing it. The chart flag comes from the style.
        auto data = readListPrintData(rig.listPath, kCatalog, isChartStyle(style));
        // A new target for the same path on every iteration, so each copy is written to its own
        // target.
        auto target = pdfFile(pdf);
        printListCopies(rig.context, *target, data.value(), style, 1);
    }
}

void CompactListOfThousandToPdf(benchmark::State& st)
{
    // 1,000 entries in the compact style.
    printListToPdf(st, 1000, printstyle::Compact);
}
BENCHMARK(CompactListOfThousandToPdf)->Unit(benchmark::kMillisecond);

void ChartPageOfTwoHundredToPdf(benchmark::State& st)
{
    // 200 entries in the chart style.
    printListToPdf(st, 200, printstyle::Chart);
}
BENCHMARK(ChartPageOfTwoHundredToPdf)->Unit(benchmark::kMillisecond);

} // namespace
