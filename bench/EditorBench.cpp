// The list editor on the supplied catalog database: opening with all eight
// catalogs filtered by altitude, finds by name over the SAO stars, a header
// sort of the SAO tab, adding 100, 1,000 and 30,000 picked SAO rows, a Shift
// range over 100,000 SAO rows with the Add that refuses it, AutoSort of 1,000
// entries, and the Filter button with OK in the filter dialog.
#include "core/ProgramState.h"
#include "editor/CatalogPage.h"
#include "editor/EditList.h"
#include "editor/ListEditing.h"
#include "platform/Database.h"
#include "platform/Messenger.h"
#include "platform/RecordSet.h"
#include "platform/Schema.h"
#include "sky/SkyComputations.h"
#include "support/FakeListWindow.h"
#include "support/RecordingMessenger.h"
#include "widgets/TabRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace stelvane;

namespace {

QString programFile(const char* name)
{
    return QDir(QStringLiteral(STELVANE_PROGRAM_DIR)).filePath(QString::fromLatin1(name));
}

// An editor on a fresh list with the altitude filter on, as after the
// filter dialog's OK with its default values.
struct EditorWorld
{
    EditorWorld()
    {
        list.path = dir.filePath(QStringLiteral("bench.svl"));
        QFile::copy(programFile("StelvaneTemplate.tmp"), list.path);
        QFile::setPermissions(list.path, QFile::ReadOwner | QFile::WriteOwner);
        userCatalog = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
        QFile::copy(programFile("StelvaneUserList.mdb"), userCatalog);
        QFile::setPermissions(userCatalog, QFile::ReadOwner | QFile::WriteOwner);
        state.UserDate = QDateTime(QDate(2026, 3, 20), QTime(22, 0));
        state.FilterOn = true;
        for (const CatalogInfo& info : catalogs())
            state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
        sky = std::make_unique<SkyComputations>(state, messages);
    }

    std::unique_ptr<EditList> open()
    {
        auto editor = std::make_unique<EditList>(
            EditListContext{list, state, *sky, messages, programFile("Stelvane.mdb"), userCatalog,
                            nullptr, dir.filePath(QStringLiteral("Filter.ini"))});
        editor->activate();
        return editor;
    }

    QTemporaryDir dir;
    test::FakeListWindow list;
    QString userCatalog;
    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<SkyComputations> sky;
};

void BM_EditorOpensFiltered(benchmark::State& bench)
{
    EditorWorld world;
    for (auto _ : bench) {
        auto editor = world.open();
        benchmark::DoNotOptimize(editor->page(Catalog::SAOStars)->records()->recordCount());
    }
    auto editor = world.open();
    bench.counters["saoShown"] = editor->page(Catalog::SAOStars)->records()->recordCount();
}
BENCHMARK(BM_EditorOpensFiltered)->Unit(benchmark::kMillisecond);

// Unfiltered, so the finds walk all the stars.
void BM_SaoFindByName(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = false;
    auto editor = world.open();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    sao.secondOption()->setChecked(true);
    sao.searchBox()->setText(QStringLiteral("Cyg"));
    const bool next = bench.range(0) == 1;
    sao.find(CatalogPage::Find::First);
    for (auto _ : bench) {
        sao.find(next ? CatalogPage::Find::Next : CatalogPage::Find::First);
        if (next && !world.messages.messages.empty()) {
            bench.PauseTiming();
            sao.find(CatalogPage::Find::First);
            world.messages.messages.clear();
            bench.ResumeTiming();
        }
    }
    bench.SetLabel(next ? "Find Next" : "Find First");
}
BENCHMARK(BM_SaoFindByName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaoHeaderSort(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = bench.range(0) == 1;
    auto editor = world.open();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    int column = 0;
    for (auto _ : bench) {
        sao.headerClicked(column); // Number, Name, Type, Constellation, Magnitude in turn
        column = (column + 1) % 5;
    }
    bench.SetLabel(world.state.FilterOn ? "altitude filter on" : "whole catalog");
}
BENCHMARK(BM_SaoHeaderSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Alt+A on a Shift range of N SAO stars, into an empty list each time: the
// rows read from the catalog, written in one transaction, the grid, its
// counter and the chart brought up to date, the last entry scrolled to.
void BM_AddSaoRows(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = false;
    auto editor = world.open();
    editor->show();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    RecordSet& list = *editor->listRecords();
    const int count = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        bench.PauseTiming();
        QSqlQuery(list.database()->connection()).exec(QStringLiteral("DELETE FROM Objects"));
        list.requery();
        sao.clearSelection();
        sao.pressMoved(Qt::NoModifier, -1, -1, 1000, 0);
        sao.pressMoved(Qt::ShiftModifier, 1000, 0, 1000 + count - 1, 0);
        QApplication::processEvents();
        bench.ResumeTiming();
        editor->addFrom(sao);
        QApplication::processEvents();
    }
    if (list.recordCount() != count)
        bench.SkipWithError("the rows were not all added");
    bench.counters["entries"] = list.recordCount();
}
BENCHMARK(BM_AddSaoRows)->Arg(100)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// A Shift range from the first SAO star to row N on the shown page, drawn,
// then Alt+A's Add, which refuses more than 32767 rows with "Overflow".
void BM_SaoShiftRangeThenAdd(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = false;
    auto editor = world.open();
    editor->show();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    editor->tabs()->setCurrentIndex(indexOf(Catalog::SAOStars));
    QApplication::processEvents();
    const int last = static_cast<int>(bench.range(0)) - 1;
    const bool add = bench.range(1) == 1;
    for (auto _ : bench) {
        bench.PauseTiming();
        sao.clearSelection();
        sao.pressMoved(Qt::NoModifier, -1, -1, 0, 0);
        QApplication::processEvents();
        if (add) {
            sao.pressMoved(Qt::ShiftModifier, 0, 0, last, 0);
            sao.grid()->repaint();
            world.messages.messages.clear();
            bench.ResumeTiming();
            editor->addFrom(sao);
        } else {
            bench.ResumeTiming();
            sao.pressMoved(Qt::ShiftModifier, 0, 0, last, 0);
            sao.grid()->repaint();
            QApplication::processEvents();
        }
    }
    if (add && world.messages.texts() != QStringList{QStringLiteral("Overflow - 6")})
        bench.SkipWithError("no Overflow box");
    bench.counters["picked"] = sao.selection().count();
    bench.SetLabel(add ? "Add refused" : "range shown");
}
BENCHMARK(BM_SaoShiftRangeThenAdd)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_AutoSort1000(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = false;
    auto editor = world.open();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    // 1,000 stars from all over the catalog.
    const int step = sao.records()->recordCount() / 1000;
    sao.pressMoved(Qt::NoModifier, -1, -1, 0, 0);
    for (int i = 0; i < 1000; ++i)
        sao.pressMoved(Qt::ControlModifier, -1, -1, i * step, 0);
    editor->addFrom(sao);
    RecordSet& list = *editor->listRecords();
    const listedit::PlaceOf place = [&](const SkyPosition& p) {
        return sky::Horizontal{world.sky->AltitudeAtUserDate(p), world.sky->AzimuthAtUserDate(p)};
    };
    for (auto _ : bench)
        if (Status failed = listedit::autoSort(list, place))
            bench.SkipWithError(failed->description.toStdString().c_str());
    bench.counters["entries"] = list.recordCount();
}
BENCHMARK(BM_AutoSort1000)->Unit(benchmark::kMillisecond);

// The Filter button with OK in the filter dialog (its default values, the
// altitude filter on): the clauses built, Filter.ini written, the eight
// catalogs opened again and the editor activated. Switching off again is
// not timed.
void BM_FilterOkReopensEightCatalogs(benchmark::State& bench)
{
    EditorWorld world;
    world.state.FilterOn = false;
    auto editor = world.open();
    for (auto _ : bench) {
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        editor->toggleFilter();
        if (!world.state.FilterOn) {
            bench.SkipWithError("the filter did not go on");
            return;
        }
        bench.PauseTiming();
        editor->toggleFilter();
        bench.ResumeTiming();
    }
    int rows = 0;
    for (const CatalogInfo& info : catalogs())
        rows += editor->page(info.id)->records()->recordCount();
    bench.counters["rows_unfiltered"] = rows;
}
BENCHMARK(BM_FilterOkReopensEightCatalogs)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
