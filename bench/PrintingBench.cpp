// The alignment window's redraw (chart and pairs), a 1,000-entry list
// printed compact to a PDF file, and one chart-style page, over the
// supplied catalog.
#include "core/ProgramState.h"
#include "platform/Messenger.h"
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

class SilentMessenger : public Messenger
{
public:
    void inform(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return true; }
};

const QString kCatalog = QStringLiteral(STELVANE_PROGRAM_DIR "/Stelvane.mdb");

struct Rig
{
    QTemporaryDir dir;
    QString listPath = dir.filePath(QStringLiteral("thousand.svl"));
    ProgramState state;
    SilentMessenger messages;
    SkyComputations sky{state, messages};
    PrintContext context{state, messages, sky, kCatalog};

    explicit Rig(int entries)
    {
        state.UserDate = QDateTime(QDate(2026, 10, 15), QTime(22, 0));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-list"));
            db.setDatabaseName(listPath);
            db.open();
            QSqlQuery q(db);
            q.exec(schema::listTable());
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS catalog").arg(kCatalog));
            q.exec(QStringLiteral(
                       "INSERT INTO Objects (DisplayOrder, Category, ObjectNum, Name, Type, "
                       "Magnitude, Constellation, RAHour, RAMinute, DecSign, DecDeg, DecMinute, "
                       "Info) SELECT rowid, Category, ObjectNum, Name, Type, Magnitude, "
                       "Constellation, RAHour, RAMinute, DecSign, DecDeg, DecMinute, Info FROM "
                       "catalog.NGCObjects LIMIT %1")
                       .arg(entries));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-list"));
    }
};

void AlignmentChartRedraw(benchmark::State& st)
{
    Rig rig(0);
    AlignStars window(rig.context);
    for (auto _ : st)
        window.redraw();
    st.counters["candidates"] = static_cast<double>(window.candidates().size());
}
BENCHMARK(AlignmentChartRedraw)->Unit(benchmark::kMillisecond);

void CompactListOfThousandToPdf(benchmark::State& st)
{
    Rig rig(1000);
    const QString pdf = rig.dir.filePath(QStringLiteral("list.pdf"));
    for (auto _ : st) {
        auto data = readListPrintData(rig.listPath, kCatalog, false);
        auto target = pdfFile(pdf);
        printListCopies(rig.context, *target, data.value(), printstyle::Compact, 1);
    }
}
BENCHMARK(CompactListOfThousandToPdf)->Unit(benchmark::kMillisecond);

void ChartPageToPdf(benchmark::State& st)
{
    Rig rig(200);
    const QString pdf = rig.dir.filePath(QStringLiteral("chart.pdf"));
    for (auto _ : st) {
        auto data = readListPrintData(rig.listPath, kCatalog, true);
        auto target = pdfFile(pdf);
        printListCopies(rig.context, *target, data.value(), printstyle::Chart, 1);
    }
}
BENCHMARK(ChartPageToPdf)->Unit(benchmark::kMillisecond);

} // namespace
