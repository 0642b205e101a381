/*
 * Drives the observing list window through its fixture: opening, sorting by header clicks,
 * stepping by buttons, keys and mouse, and marking entries Observed or GoTo. It also covers
 * clearing marks, sending GoTo and planetarium positions, editing, reactivation and closing.
 * Entries go into the list file before open(). Results are read both from the window (grid, panel
 * boxes, counter) and from the file through storedColumn. That separates what the user sees from
 * what was stored. The fake services record beeps, GoTos and planetarium moves, and messages keeps
 * every message shown.
 */
#include "ListFixture.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "sky/SkyChart.h"
#include "support/FileLimits.h"
#include "support/FillingDisk.h"
#include "support/QtPrinters.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class ListWindowTest : public ListWindowFixture
{
protected:
    // Five entries stored out of list order, with a shared DisplayOrder, mixed
    // magnitudes and declinations on both sides of the equator.
    void fillFive()
    {
        // Alpha and Bravo sit just either side of the equator, at -0°30' and +0°30'. That tests
        // that the sign applies to the minutes.
        Entry a{1, {}, {}, QStringLiteral("Alpha")};
        a.magnitude = QStringLiteral("10.2");
        a.decSign = QStringLiteral("-");
        a.decDeg = 0;
        a.decMinute = 30;
        Entry b{3, {}, {}, QStringLiteral("Bravo")};
        b.magnitude = QStringLiteral("9.1");
        b.decDeg = 0;
        b.decMinute = 30;
        // Charlie and Delta share list number 2. Charlie is inserted first and must stay first in
        // either sort direction.
        Entry c{2, {}, {}, QStringLiteral("Charlie")};
        c.magnitude = QStringLiteral("2.3");
        c.decDeg = 60;
        Entry d{2, {}, {}, QStringLiteral("Delta")};
        d.magnitude = QStringLiteral("12");
        d.decSign = QStringLiteral("-");
        d.decDeg = 20;
        Entry e{5, {}, {}, QStringLiteral("Echo")};
        // The magnitudes are stored as text. By value they run 2.3, 5.5, 9.1, 10.2, 12, but as
        // text "10.2" would come before "9.1".
        e.magnitude = QStringLiteral("5.5");
        e.decDeg = 10;
        insertEntries(listPath, {a, b, c, d, e});
    }
};

TEST_F(ListWindowTest, OpensInListOrderOnTheFirstEntry)
{
    fillFive();
    open();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
    // Charlie and Delta share a place; the one stored first comes first.
    EXPECT_EQ(gridNames(), QStringList({"Alpha", "Charlie", "Delta", "Bravo", "Echo"}));
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 5"));
    // Alpha's box 13 reads 0, because the fake altitude ignores its "-" sign.
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("0"));
    EXPECT_EQ(window->caption(), QStringLiteral("Objects - Messier marathon.svl"));
    EXPECT_EQ(window->windowTitle(), window->caption());
    EXPECT_EQ(window->txtDataSource(), listPath);
    EXPECT_EQ(window->txtStelvaneTitle(), QStringLiteral("Messier marathon.svl"));
    EXPECT_TRUE(window->altitudeTimerEnabled());
    EXPECT_EQ(window->grdDataGrid()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("#"));
    EXPECT_EQ(window->grdDataGrid()->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Category"));
    // Column 12 holds the Dec sign and has an empty header.
    EXPECT_EQ(window->grdDataGrid()->model()->headerData(12, Qt::Horizontal).toString(), QString());
}

struct SortCase
{
    const char* name;
    std::vector<int> clicks;
    QStringList names;
};

class ListWindowSort : public ListWindowTest, public ::testing::WithParamInterface<SortCase>
{};

TEST_P(ListWindowSort, RowsComeInTheNewOrderWithTheFirstCurrent)
{
    fillFive();
    open();
    // The test moves to the last entry first, so it shows that a sort makes row 0 current rather
    // than keeping Echo.
    window->moveToLastEntry();
    for (int column : GetParam().clicks)
        window->headerClicked(column);
    EXPECT_EQ(gridNames(), GetParam().names);
    EXPECT_EQ(currentName(), GetParam().names.first());
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 5"));
    EXPECT_EQ(window->grdDataGrid()->currentIndex().row(), 0);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

// DecAgainSouthFirst clicks 14 and then 12. Both are Dec columns sharing one sort, so the second
// click reverses it.
INSTANTIATE_TEST_SUITE_P(
    Headers, ListWindowSort,
    ::testing::Values(
        // Entries sharing a place keep their stored order in either direction.
        SortCase{"NumberSignDescends", {0}, {"Echo", "Bravo", "Charlie", "Delta", "Alpha"}},
        SortCase{"NumberSignTwiceAscends", {0, 0}, {"Alpha", "Charlie", "Delta", "Bravo", "Echo"}},
        // +0 30' sorts above -0 30'.
        SortCase{"DecNorthFirst", {13}, {"Charlie", "Echo", "Bravo", "Alpha", "Delta"}},
        SortCase{"DecAgainSouthFirst", {14, 12}, {"Delta", "Alpha", "Bravo", "Echo", "Charlie"}},
        // By value: 9.1 before 10.2.
        SortCase{"MagnitudeByValue", {8}, {"Charlie", "Echo", "Bravo", "Alpha", "Delta"}},
        SortCase{"MagnitudeDescending", {8, 8}, {"Delta", "Alpha", "Bravo", "Echo", "Charlie"}},
        SortCase{"NameDescending", {5, 5}, {"Echo", "Delta", "Charlie", "Bravo", "Alpha"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ListWindowTest, EmptyListHasAnEmptyCounterAndDoesNothing)
{
    // Nothing is inserted, so every action below must do nothing: no beep at either end, nothing
    // sent and no message.
    open();
    // With no entries the counter is blank rather than "Object: 0 of 5" style text.
    EXPECT_EQ(counter(), QString());
    window->headerClicked(5);
    EXPECT_EQ(counter(), QString());
    window->moveNext();
    window->movePrevious();
    window->moveToFirstEntry();
    window->moveToLastEntry();
    window->gotoCurrent();
    window->toggleObserved();
    window->clearGoMarks();
    window->planetarium();
    window->altitudeTick();
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(planetarium.empty());
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(ListWindowTest, StepsBeepOnceAtEitherEnd)
{
    fillFive();
    open();
    // Previous on the first entry beeps once and stays on Alpha.
    window->movePrevious();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
    // Four Nexts reach the fifth entry without a beep. A fifth Next beeps and stays on Echo.
    for (int i = 0; i < 4; ++i)
        window->moveNext();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 5 of 5"));
    window->moveNext();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(currentName(), QStringLiteral("Echo"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 5 of 5"));
}

TEST_F(ListWindowTest, OneEntryBeepsBothWays)
{
    insertEntries(listPath, {Entry{1, {}, {}, QStringLiteral("Solo")}});
    open();
    // With a single entry, both directions are at an end, so each step beeps.
    window->moveNext();
    window->movePrevious();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 1"));
}

// In the main window's area, where a control's top-level window is not the
// list window.
TEST_F(ListWindowTest, KeysMoveOnceEachPress)
{
    fillFive();
    openInArea();
    // This checks that the test really runs in the area's case.
    ASSERT_NE(window->window(), window.get());
    QTableView* grid = window->grdDataGrid();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 2 of 5"));
    // PageDown moves one entry, from 2 to 3, not a page.
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 3 of 5"));
    // Ctrl+Shift+Down also moves just one entry.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 4 of 5"));
    // Ctrl+Up jumps to the first entry.
    QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 5"));
    // End typed in the name box goes to the last entry, so the key is handled outside the grid
    // too.
    QTest::keyClick(window->panelBox(3), Qt::Key_End);
    EXPECT_EQ(currentName(), QStringLiteral("Echo"));
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(currentName(), QStringLiteral("Echo"));
    // Down on the last entry beeps once.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(beeps, 1);
    // Home sent to the Next button still goes to the first entry.
    QTest::keyClick(window->findChild<QPushButton*>(QStringLiteral("cmdNext")), Qt::Key_Home);
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
}

TEST_F(ListWindowTest, NextFollowsTheSortedOrder)
{
    fillFive();
    open();
    // Sorted by magnitude, Charlie (2.3) is first. Next must give Echo (5.5), not Delta, which
    // follows Charlie in list order.
    window->headerClicked(8);
    window->moveNext();
    EXPECT_EQ(currentName(), QStringLiteral("Echo"));
}

TEST_F(ListWindowTest, ObservedToggleIsStoredAtOnce)
{
    struct Case
    {
        QVariant before;
        const char* after;
    };
    const std::vector<Case> cases{{QStringLiteral("Y"), " "},
                                  {QStringLiteral(" "), "Y"},
                                  {QVariant(), "Y"},
                                  {QStringLiteral("y"), "Y"}};
    std::vector<Entry> entries;
    for (size_t i = 0; i < cases.size(); ++i)
        entries.push_back(Entry{int(i + 1), {}, cases[i].before, QStringLiteral("E%1").arg(i)});
    insertEntries(listPath, entries);
    open();
    // Each entry is toggled once, then the window steps on to the next.
    for (size_t i = 0; i < cases.size(); ++i) {
        window->toggleObserved();
        window->moveNext();
    }
    QStringList expected;
    for (const Case& c : cases)
        expected << QString::fromLatin1(c.after);
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Observed")), expected);
    // Row 0 began as "Y". The grid shows its new blank without a reload.
    EXPECT_EQ(window->grdDataGrid()->model()->index(0, 2).data().toString(), QStringLiteral(" "));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

// A list marked read-only is still browsed; its Observed button says in
// plain words why nothing is stored, not in the database's.
TEST_F(ListWindowTest, ObservedOnAReadOnlyListIsRefusedInPlainWords)
{
    insertEntries(listPath, {Entry{1, {}, {}, QStringLiteral("Alpha")},
                             Entry{2, {}, {}, QStringLiteral("Bravo")}});
    // Mode 0444 leaves the file readable but not writable.
    setMode(listPath, 0444);
    open();
    // Browsing still works on the read-only list.
    window->moveNext();
    EXPECT_EQ(currentName(), QStringLiteral("Bravo"));
    window->toggleObserved();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("The list file cannot be written - 3000"));
    // Nothing reached the file: both Observed values are still null.
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Observed")),
              (QStringList{"<null>", "<null>"}));
}

class ClearMarksTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // The second Entry field is GoTo: A and C are marked, and B is null.
        insertEntries(listPath, {Entry{1, QStringLiteral("Y"), {}, QStringLiteral("A")},
                                 Entry{2, {}, {}, QStringLiteral("B")},
                                 Entry{3, QStringLiteral("Y"), {}, QStringLiteral("C")}});
        // The fake dialog counts its showings and answers by setting state.ClearGotoChoice to the
        // test's answer.
        services.showClearGoto = [this] {
            // The window must reset the choice to "None" before each dialog, so an earlier answer
            // cannot count as a new one.
            EXPECT_EQ(state.ClearGotoChoice, QStringLiteral("None"));
            ++dialogs;
            state.ClearGotoChoice = answer;
        };
        open();
        // B is current when each test starts.
        window->moveNext();
    }

    int dialogs = 0;
    QString answer;
};

TEST_F(ClearMarksTest, AllClearsEveryEntryAndLandsOnTheFirst)
{
    answer = QStringLiteral("All");
    window->clearGoMarks();
    EXPECT_EQ(dialogs, 1);
    // All writes a blank even to B, which was null, and moves to the first entry.
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")), QStringList({" ", " ", " "}));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 3"));
}

TEST_F(ClearMarksTest, ThisClearsOnlyTheCurrentEntry)
{
    answer = QStringLiteral("This");
    window->clearGoMarks();
    // This clears only B, the current entry. Its null becomes a blank, and A and C keep "Y".
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")), QStringList({"Y", " ", "Y"}));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 2 of 3"));
}

TEST_F(ClearMarksTest, CancelChangesNothingAfterAnEarlierAll)
{
    // A stale "All" from earlier must not act when the dialog answers None.
    state.ClearGotoChoice = QStringLiteral("All");
    answer = QStringLiteral("None");
    window->clearGoMarks();
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")), QStringList({"Y", "<null>", "Y"}));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 2 of 3"));
}

TEST_F(ClearMarksTest, AllThatFailsPartWayLeavesTheFileAsItWas)
{
    {
        auto db = Database::open(listPath, Database::Mode::UserFile);
        ASSERT_TRUE(db.ok());
        QSqlQuery q(db.value()->connection());
        // The trigger aborts the update of C, after A and B have been changed.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Objects WHEN "
                                          "OLD.Name = 'C' BEGIN SELECT RAISE(ABORT, 'locked'); "
                                          "END")));
    }
    answer = QStringLiteral("All");
    window->clearGoMarks();
    // All three values are as stored before, so the whole All change was undone together.
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")), QStringList({"Y", "<null>", "Y"}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    // The grid shows what the file holds.
    EXPECT_EQ(window->grdDataGrid()->model()->index(0, 1).data().toString(), QStringLiteral("Y"));
}

// The list opened on a disk that fills up when the test says so.
class ClearMarksOnAFillingDiskTest : public ClearMarksTest
{
protected:
    FillingDisk disk; // made before the window opens the list
};

// Clearing all marks commits them together; clearing this one is a single
// write that commits itself. Either refused as the changes reach the file
// says why and stores nothing; the grid shows what the file holds.
TEST_F(ClearMarksOnAFillingDiskTest, MarksTheDiskRefusesAtTheCommitStayAndTheUserIsToldWhy)
{
    // refused counts the writes the disk has turned down so far. Each choice must add exactly one.
    int refused = 0;
    for (const char* choice : {"All", "This"}) {
        SCOPED_TRACE(choice);
        window->moveToLastEntry(); // marked, for "This"
        messages.messages.clear();
        answer = QString::fromLatin1(choice);
        // The disk is filled before each attempt, so the clearing's write is the one refused.
        disk.fillUp();
        window->clearGoMarks();
        EXPECT_EQ(disk.refusedWrites(), ++refused);
        EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")),
                  QStringList({"Y", "<null>", "Y"}));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("The disk is full - 3000"));
        // Rows 0 and 2 (A and C) still show "Y" in the grid.
        for (int row : {0, 2})
            EXPECT_EQ(window->grdDataGrid()->model()->index(row, 1).data().toString(),
                      QStringLiteral("Y"));
    }
}

class GotoTest : public ListWindowTest
{
protected:
    void SetUp() override
    {
        ListWindowTest::SetUp();
        // Low reads altitude 15 in the fake sky.
        Entry low{1, {}, {}, QStringLiteral("Low")};
        low.decDeg = 15;
        Entry broken{2, {}, {}, QStringLiteral("Broken")};
        // Broken's RA minutes "12m" are not a number.
        broken.raMinute = QStringLiteral("12m");
        Entry empty{3, {}, {}, QStringLiteral("Empty")};
        // Empty has a null declination.
        empty.decDeg = QVariant();
        insertEntries(listPath, {low, broken, empty});
        open();
    }
};

TEST_F(GotoTest, DeliveredGotoMarksTheEntry)
{
    window->gotoCurrent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].RAHour, QStringLiteral("1"));
    EXPECT_EQ(sent[0].DecDeg, QStringLiteral("15"));
    // One altitude alert is asked. The messenger answers Yes by default, so the GoTo is sent.
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")).first(), QStringLiteral("Y"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 3"));
}

TEST_F(GotoTest, AlertAnsweredNoSendsAndMarksNothing)
{
    // The first question is answered No.
    messages.answers = {false};
    window->gotoCurrent();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")).first(), QStringLiteral("<null>"));
}

TEST_F(GotoTest, UndeliveredGotoMarksNothing)
{
    // The telescope is asked once but reports failure.
    deliver = false;
    window->gotoCurrent();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")).first(), QStringLiteral("<null>"));
}

TEST_F(GotoTest, AlertsOffSendWithoutAsking)
{
    // With UseAltLimit off, no alert is asked.
    state.Setup.UseAltLimit = false;
    window->gotoCurrent();
    EXPECT_EQ(alerts(), 0);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GotoTest, CoordinatesThatAreNotNumbersSendNothing)
{
    // Row 1 has a non-numeric RA minute and row 2 a null declination. Each gives "Invalid
    // Coordinates" before any alert.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        messages.messages.clear();
        // The current row is set on the record set directly, not through the grid.
        window->datPrimary()->setCurrentRow(row);
        window->gotoCurrent();
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(alerts(), 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("Invalid Coordinates"));
    }
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")),
              QStringList({"<null>", "<null>", "<null>"}));
}

TEST_F(ListWindowTest, CommaDecimalInACommaLocaleIsSent)
{
    // The altitude reads the user's number format; the GoTo check must read
    // the panel the same way, or an entry with an altitude could not be sent.
    const QLocale before;
    // The German locale writes decimals with a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Entry comma{1, {}, {}, QStringLiteral("Comma")};
    comma.raMinute = QStringLiteral("42,7");
    insertEntries(listPath, {comma});
    open();
    window->gotoCurrent();
    // The locale is restored before the ASSERT, so a failure that returns early still leaves it as
    // it was.
    QLocale::setDefault(before);
    ASSERT_EQ(sent.size(), 1u);
    // The minutes are sent as they are stored, comma included.
    EXPECT_EQ(sent[0].RAMinute, QStringLiteral("42,7"));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(GotoTest, DoubleClickDoesWhatGotoDoes)
{
    QTableView* grid = window->grdDataGrid();
    // Emitting doubleClicked on Low's row sends it just as gotoCurrent does.
    Q_EMIT grid->doubleClicked(grid->model()->index(0, 5));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(GotoTest, TimerTickLeavesABrokenEntryAlone)
{
    window->datPrimary()->setCurrentRow(1);
    const int calls = altitudeCalls;
    window->panelBox(13)->setText(QStringLiteral("kept"));
    // On Broken, a tick computes no altitude, leaves "kept" in box 13 and shows no message.
    window->altitudeTick();
    EXPECT_EQ(altitudeCalls, calls);
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("kept"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ListWindowTest, MarkerFollowsTheCurrentEntry)
{
    Entry zenith{1, {}, {}, QStringLiteral("Zenith")};
    zenith.decDeg = 90;
    Entry below{2, {}, {}, QStringLiteral("Below")};
    below.decSign = QStringLiteral("-");
    below.decDeg = 0; // the fake sky's altitude 0: on the horizon
    Entry west{3, {}, {}, QStringLiteral("West")};
    west.raHour = 6;
    west.decDeg = 45;
    insertEntries(listPath, {zenith, below, west});
    open();
    // Zenith, at altitude 90 and azimuth 0, puts the marker at (2000, 2000).
    EXPECT_EQ(window->sky()->markerPosition(), QPointF(2000, 2000));
    window->moveNext();
    // Below, on the fake horizon at altitude 0, also reads (2000, 2000).
    EXPECT_EQ(window->sky()->markerPosition(), QPointF(2000, 2000));
    window->moveNext();
    // West has azimuth 6 × 15 = 90 and altitude 45. The marker moves 900 units right of centre at
    // the same height.
    EXPECT_NEAR(window->sky()->markerPosition().x(), 2900, 1e-9);
    EXPECT_NEAR(window->sky()->markerPosition().y(), 2000, 1e-9);
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("45"));
}

TEST_F(ListWindowTest, EditListRunsWithTheTimerOffAndReloads)
{
    fillFive();
    // The flag starts true, so the check fails if the edit service never runs.
    bool timerDuringEdit = true;
    services.editList = [&] {
        timerDuringEdit = window->altitudeTimerEnabled();
        // During the edit a sixth entry, Zulu, with list number 0, is added.
        insertEntries(listPath, {Entry{0, {}, {}, QStringLiteral("Zulu")}});
    };
    open();
    window->headerClicked(5);
    // The list is sorted by name and Echo is current. After the reload the name sort stays and the
    // first entry, Alpha, becomes current.
    window->moveToLastEntry();
    window->editList();
    EXPECT_FALSE(timerDuringEdit);
    EXPECT_TRUE(window->altitudeTimerEnabled());
    // The order stays by name; the new entry is counted.
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 6"));
}

TEST_F(ListWindowTest, EditListThatEmptiesTheListBlanksTheCounter)
{
    fillFive();
    services.editList = [&] {
        auto db = Database::open(listPath, Database::Mode::UserFile);
        ASSERT_TRUE(db.ok());
        // Every row is deleted through a second connection while the edit runs.
        QSqlQuery(db.value()->connection()).exec(QStringLiteral("DELETE FROM Objects"));
    };
    open();
    window->editList();
    EXPECT_EQ(counter(), QString());
    EXPECT_EQ(window->grdDataGrid()->model()->rowCount(), 0);
}

TEST_F(ListWindowTest, ListThatOpenedEmptyShowsItsFirstEntryAtTheNextActivation)
{
    open();
    insertEntries(listPath,
                  {Entry{1, {}, {}, QStringLiteral("A")}, Entry{2, {}, {}, QStringLiteral("B")}});
    // The record set's own requery reports false here. After activate the counter shows the first
    // of the two new entries.
    ASSERT_FALSE(window->datPrimary()->requery());
    window->activate();
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 2"));
}

TEST_F(ListWindowTest, ReactivationKeepsTheEntryAndRecomputesItsAltitude)
{
    fillFive();
    open();
    // Sorted by name, two Nexts lead to Charlie, the third entry.
    window->headerClicked(5);
    window->moveNext();
    window->moveNext();
    const int calls = altitudeCalls;
    window->panelBox(13)->clear();
    window->activate();
    EXPECT_EQ(currentName(), QStringLiteral("Charlie"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 3 of 5"));
    EXPECT_EQ(window->sortKey(), QStringLiteral("Name"));
    // Reactivation keeps Charlie and the name sort, and computes one more altitude, 60, into the
    // cleared box.
    EXPECT_EQ(altitudeCalls, calls + 1);
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("60"));
}

TEST_F(ListWindowTest, GridSelectionMovesTheCurrentEntry)
{
    fillFive();
    open();
    QTableView* grid = window->grdDataGrid();
    // In list order row 3 is Bravo. The column chosen does not matter.
    grid->setCurrentIndex(grid->model()->index(3, 4));
    EXPECT_EQ(currentName(), QStringLiteral("Bravo"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 4 of 5"));
    // Boxes 10 and 11 show Bravo's 0 and 30.
    EXPECT_EQ(window->panelBox(10)->text(), QStringLiteral("0"));
    EXPECT_EQ(window->panelBox(11)->text(), QStringLiteral("30"));
}

// The grid is only read: a typed word jumps to no row that starts with it,
// and only the left button moves the entry or sends a GoTo; a right-button
// double-click once sent the telescope and marked the row.
class ListGridMouseAndLetters : public ListWindowTest,
                                public ::testing::WithParamInterface<ObservingListWindow::Kind>
{};

TEST_P(ListGridMouseAndLetters, OnlyTheLeftButtonPicksAndLettersJumpNowhere)
{
    fillFive();
    openInArea(GetParam());
    QTableView* grid = window->grdDataGrid();
    // The Name column is found by field index, so the clicks hit names in either layout.
    const int nameColumn = window->datPrimary()->fieldIndex(QStringLiteral("Name"));
    const auto at = [&](int row) {
        return grid->visualRect(grid->model()->index(row, nameColumn)).center();
    };
    // Press, release, double-click and release, as the window system sends
    // a double-click.
    const auto doubleClick = [&](Qt::MouseButton button, int row) {
        QTest::mouseClick(grid->viewport(), button, {}, at(row));
        QTest::mouseDClick(grid->viewport(), button, {}, at(row));
        QTest::mouseRelease(grid->viewport(), button, {}, at(row));
    };
    // The Name column is current, where a search by letters would look.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(0));
    ASSERT_EQ(grid->currentIndex().column(), nameColumn);
    // Typing "Echo" and then "d" must leave Alpha current.
    QTest::keyClicks(grid, QStringLiteral("Echo"));
    QTest::keyClicks(grid, QStringLiteral("d"));
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));

    // Each double-click starts with a single click on the row.
    doubleClick(Qt::RightButton, 4);
    doubleClick(Qt::MiddleButton, 3);
    EXPECT_EQ(currentName(), QStringLiteral("Alpha"));
    EXPECT_EQ(counter(), QStringLiteral(" Object: 1 of 5"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(storedColumn(listPath, QStringLiteral("Goto")),
              QStringList(5, QStringLiteral("<null>")));

    // A left double-click on row 1 moves to Charlie and sends its declination of 60.
    doubleClick(Qt::LeftButton, 1);
    EXPECT_EQ(currentName(), QStringLiteral("Charlie"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].DecDeg, QStringLiteral("60"));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ListGridMouseAndLetters,
                         ::testing::Values(ObservingListWindow::Kind::CurrentList,
                                           ObservingListWindow::Kind::CurrentListFixed),
                         [](const auto& row) {
                             // The layout becomes the test name's suffix: Standard or Compact.
                             return row.param == ObservingListWindow::Kind::CurrentList
                                        ? std::string("Standard")
                                        : std::string("Compact");
                         });

TEST_F(ListWindowTest, ResizingOneRowGivesEveryRowTheSameHeight)
{
    fillFive();
    open();
    QTableView* grid = window->grdDataGrid();
    // Setting row 2 to 77 gives every row 220/15, rounded to 15.
    grid->setRowHeight(2, 77);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->rowHeight(row), std::lround(220 / 15.0)) << row;
}

TEST_F(ListWindowTest, TickThatRunsIntoAnotherTickDoesNotNest)
{
    fillFive();
    // depth counts the altitude calls running at once, and deepest keeps the largest count seen.
    int depth = 0;
    int deepest = 0;
    bool ticking = false;
    services.altitudeNow = [&](const SkyPosition&) {
        // A message box's event loop would let the next tick in here.
        ++depth;
        deepest = std::max(deepest, depth);
        // Only the outer call re-enters altitudeTick. ticking stays false during open, so opening
        // does not re-enter. deepest of 1 shows the window refused the nested tick.
        if (ticking && depth == 1)
            window->altitudeTick();
        --depth;
        // Every call returns 12.5, which box 13 must show.
        return 12.5;
    };
    open();
    ticking = true;
    window->altitudeTick();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("12.5"));
}

TEST_F(ListWindowTest, PlanetariumGetsThePanelPosition)
{
    fillFive();
    open();
    // Alpha is current, so its "-" sign and its 30 minutes reach the planetarium.
    window->planetarium();
    ASSERT_EQ(planetarium.size(), 1u);
    EXPECT_EQ(planetarium[0].DecSign, QStringLiteral("-"));
    EXPECT_EQ(planetarium[0].DecMinute, QStringLiteral("30"));
}

TEST_F(ListWindowTest, ClosingStopsTheAltitudeTimer)
{
    // The compact kind is shown as a top-level window here. A second close must be harmless and
    // leave the timer off.
    open(ObservingListWindow::Kind::CurrentListFixed);
    window->show();
    ASSERT_TRUE(window->altitudeTimerEnabled());
    window->close();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->altitudeTimerEnabled());
}

TEST_F(ListWindowTest, MissingListFileIsReported)
{
    // listPath now names a file that was never created, while SetUp's list stays at the old path.
    listPath = dir.filePath(QStringLiteral("gone.svl"));
    open();
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_EQ(counter(), QString());
}

} // namespace
