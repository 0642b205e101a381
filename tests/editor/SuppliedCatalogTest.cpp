// The editor on the supplied catalog database with the altitude filter on.
// With STELVANE_SHOW_MS set, the window stays on screen that long, so that a
// person can look at it under a real display.
#include "EditorFixture.h"
#include "platform/RecordSet.h"
#include "platform/Records.h"
#include "widgets/TabRows.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace stelvane;
using namespace stelvane::test;

namespace {

// A fresh list beside the supplied catalogs, and the editor on it.
class EditListOnSuppliedCatalog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list.path = dir.filePath("Summer doubles.svl");
        list.title = "Summer doubles.svl";
        ASSERT_TRUE(QFile::copy(program.filePath("StelvaneTemplate.tmp"), list.path));
        QFile::setPermissions(list.path, QFile::ReadOwner | QFile::WriteOwner);
        state.UserDate = QDateTime(QDate(2026, 7, 15), QTime(22, 0));
    }

    // Opens the editor (after the state is set) on the SAO Stars page.
    void open()
    {
        sky = std::make_unique<SkyComputations>(state, messages);
        editor = std::make_unique<EditList>(EditListContext{
            list, state, *sky, messages, program.filePath("Stelvane.mdb"),
            program.filePath("StelvaneUserList.mdb"), nullptr, dir.filePath("Filter.ini")});
        editor->show();
        editor->tabs()->setCurrentIndex(indexOf(Catalog::SAOStars));
    }

    const QDir program{QStringLiteral(STELVANE_PROGRAM_DIR)};
    QTemporaryDir dir;
    FakeListWindow list;
    ProgramState state;
    RecordingMessenger messages;
    std::unique_ptr<SkyComputations> sky;
    std::unique_ptr<EditList> editor;
};

} // namespace

TEST_F(EditListOnSuppliedCatalog, TheFilteredSaoTabShowsOnlyStarsAboveTheLimit)
{
    state.FilterOn = true;
    for (const CatalogInfo& info : catalogs())
        state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
    open();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();

    const Records& stars = *editor->page(Catalog::SAOStars)->records();
    QSqlQuery all(stars.database()->connection());
    ASSERT_TRUE(all.exec("SELECT count(*) FROM StarObjects") && all.next());
    EXPECT_GT(stars.recordCount(), 1000);
    EXPECT_LT(stars.recordCount(), all.value(0).toInt() / 2);
    for (int row = 0; row < stars.recordCount(); row += 97) {
        const SkyPosition at{stars.value(row, "RAHour"), stars.value(row, "RAMinute"),
                             stars.value(row, "DecSign"), stars.value(row, "DecDeg"),
                             stars.value(row, "DecMinute")};
        // The query's constants differ from the chart's in the fifth digit.
        EXPECT_GE(sky->AltitudeAtUserDate(at), 19.9) << row;
    }
    if (const int ms = qEnvironmentVariableIntValue("STELVANE_SHOW_MS"))
        QTest::qWait(ms);
}

// A Shift range over tens of thousands of stars is drawn from the picks
// themselves, and Add refuses it before it reads a row: the list stays
// empty, and the picks and the catalog's current row stay as they were.
TEST_F(EditListOnSuppliedCatalog, AnAddOfTooManyPickedStarsIsRefusedAndKeepsThePicks)
{
    open();
    CatalogPage& sao = *editor->page(Catalog::SAOStars);
    ASSERT_GT(sao.records()->recordCount(), 40000);
    sao.pressMoved(Qt::ShiftModifier, 0, 0, 40000, 0);
    sao.records()->setCurrentRow(40000);
    EXPECT_EQ(sao.selection().count(), 40001);

    messages.messages.clear();
    editor->addFrom(sao);
    EXPECT_EQ(messages.texts(), QStringList{"Overflow - 6"});
    EXPECT_EQ(editor->listRecords()->recordCount(), 0);
    EXPECT_EQ(sao.selection().count(), 40001);
    EXPECT_EQ(sao.records()->currentRow(), 40000);
}
