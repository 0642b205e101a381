/*
 * Drives the list editor window, EditList, on a fixture database. It covers the catalog pages with
 * their search boxes, picks and header sorts, the Add command that copies picked catalog rows into
 * the list, the list commands and their confirmations, the record counter, the chart date, and how
 * grids look in the day and night palettes. The messages object records each message box and hands
 * out queued answers, and state holds the query texts that the pages share. Tests set state or the
 * list file before calling open, since the editor reads them when it opens. A later change shows
 * only after a fresh open.
 */
#include "EditorFixture.h"
#include "editor/ListEditing.h"
#include "platform/RecordSet.h"
#include "platform/Twips.h"
#include "sky/SkyChart.h"
#include "support/FillingDisk.h"
#include "support/FrameChecks.h"
#include "support/QtPrinters.h"
#include "widgets/NightPalette.h"
#include "widgets/ReadOnlyGrid.h"
#include "widgets/TabRows.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class EditListTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Fourteen Messier rows (M1 to M12, plus 42 and 81), three double stars and one NGC
        // object. Each object number is right-justified to ten characters.
        std::vector<FixtureObject> messier;
        for (int n = 1; n <= 12; ++n)
            messier.push_back(object("Messier", qPrintable(QString::number(n).rightJustified(10)),
                                     qPrintable(QStringLiteral("M%1").arg(n)), n, "+", 20));
        messier.push_back(object("Messier", "        42", "Orion Nebula", 5.5, "-", 5));
        messier.push_back(object("Messier", "        81", "Bode's Galaxy", 9.9, "+", 69));
        addCatalogRows("MessierObjects", messier);
        addCatalogRows("DoubleStarObjects",
                       {object("Double", "         1", "Albireo, bet Cyg", 19.5, "+", 28),
                        object("Double", "         2", "Almach", 2, "+", 42),
                        object("Double", "         3", "gam Del", 20.8, "+", 16)});
        addCatalogRows("NGCObjects", {object("NGC", "       224", "Andromeda", 0.7, "+", 41)});
    }

    // The editor on a list of 60 entries, more than its grid shows at once.
    void openOnALongList()
    {
        std::vector<Entry> entries;
        for (int n = 1; n <= 60; ++n)
            entries.push_back(Entry{n, " ", " ", QStringLiteral("old %1").arg(n)});
        insertEntries(listPath, entries);
        open();
    }

    void find(Catalog catalog, bool firstOption, const QString& text,
              CatalogPage::Find kind = CatalogPage::Find::First)
    {
        // Sets up a search as a user would: choose the first or second option, type the text, then
        // press the Find button of the given kind.
        CatalogPage& p = page(catalog);
        (firstOption ? p.firstOption() : p.secondOption())->setChecked(true);
        p.searchBox()->setText(text);
        p.find(kind);
    }
};

TEST_F(EditListTest, OpensOnTheListAndGivesTheToolsItemBackHoweverItCloses)
{
    // Opening disables the Edit User Objects item, and both ways of closing, the close box and the
    // Close button, enable it again.
    open();
    EXPECT_EQ(editor->windowTitle(), "Edit - Spring galaxies.svl");
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(editUserObjects.isEnabled());
    EXPECT_EQ(page(Catalog::Messier).addButton()->text(), "&Add <--");
    EXPECT_EQ(page(Catalog::Messier).records()->recordCount(), 14);
    // An empty list shows an empty counter.
    EXPECT_EQ(editor->recordCounter()->text(), "");
    // A catalog grid leads when the editor opens, which reads as 2. After an Add the list grid
    // leads, which reads as 1.
    EXPECT_EQ(editor->selectedGrid(), 2);
    editor->close(); // the close box
    EXPECT_TRUE(editUserObjects.isEnabled());

    list.title = " "; // the list window's caption is "Objects - " and a blank
    open();
    // A blank title leaves nothing after "Edit - ".
    EXPECT_EQ(editor->windowTitle(), "Edit - ");
    QTest::mouseClick(editor->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(editUserObjects.isEnabled());
}

TEST_F(EditListTest, FindsWhatTheSearchBoxSaysAndReportsAMiss)
{
    open();
    struct Case
    {
        Catalog catalog;
        bool number;
        const char* text;
        const char* found; // nullptr: "Not Found."
    };
    const Case cases[] = {
        {Catalog::Messier, true, "42", "Orion Nebula"},
        {Catalog::Messier, true, " 42", nullptr}, // the typed text is not trimmed
        {Catalog::Messier, true, "042", nullptr},
        {Catalog::Messier, false, "bode's", "Bode's Galaxy"},
        {Catalog::Messier, false, "o*neb", "Orion Nebula"}, // typed wildcards stay wildcards
        {Catalog::Messier, false, "[", nullptr},            // a broken pattern is no error
        {Catalog::Doubles, true, " Albireo ", "Albireo, bet Cyg"},
        {Catalog::Doubles, true, "Cyg", "Albireo, bet Cyg"},
        {Catalog::Doubles, true, "Alb", nullptr},
        {Catalog::Doubles, false, "Alb", "Albireo, bet Cyg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.messages.clear();
        // Each find starts with the grid on its last row, so a hit must come from the search
        // itself and not from where the grid already stood.
        page(c.catalog).records()->moveLast();
        find(c.catalog, c.number, QString::fromLatin1(c.text));
        if (c.found) {
            EXPECT_TRUE(messages.messages.empty());
            EXPECT_EQ(currentName(c.catalog), QString::fromUtf8(c.found));
        } else {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, "");
            EXPECT_EQ(messages.messages[0].text, "Not Found.");
        }
        // Hit or miss, Find Next becomes the default button, so Enter continues the search.
        EXPECT_TRUE(page(c.catalog).findNextButton()->isDefault());
    }
}

TEST_F(EditListTest, FindNextAndPrevStopAtTheEnds)
{
    open();
    // "M1" matches M1, M10, M11 and M12 only, so three Find Next presses reach M12 and a fourth
    // runs past the end.
    find(Catalog::Messier, false, "M1"); // M1, M10, M11, M12
    EXPECT_EQ(currentName(Catalog::Messier), "M1");
    find(Catalog::Messier, false, "M1", CatalogPage::Find::Next);
    find(Catalog::Messier, false, "M1", CatalogPage::Find::Next);
    find(Catalog::Messier, false, "M1", CatalogPage::Find::Next);
    EXPECT_EQ(currentName(Catalog::Messier), "M12");
    EXPECT_EQ(beeps, 0);
    // Past the last match the grid stays where it is, one beep sounds, and "Not Found." is shown.
    find(Catalog::Messier, false, "M1", CatalogPage::Find::Next);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages.texts(), QStringList{"Not Found."});
    EXPECT_EQ(currentName(Catalog::Messier), "M12");
    find(Catalog::Messier, false, "M1", CatalogPage::Find::Previous);
    EXPECT_EQ(currentName(Catalog::Messier), "M11");
    // Typing makes Find First the default again; a find empties the picks.
    QTest::keyClick(page(Catalog::Messier).searchBox(), Qt::Key_X);
    EXPECT_TRUE(page(Catalog::Messier).findFirstButton()->isDefault());
    // A Ctrl press that moves the current cell to row 3 picks that row, and the next Find First
    // must empty the picks.
    page(Catalog::Messier).pressMoved(Qt::ControlModifier, 0, 0, 3, 0);
    find(Catalog::Messier, false, "M1");
    EXPECT_TRUE(page(Catalog::Messier).selection().isEmpty());
}

TEST_F(EditListTest, TheAltitudeFilterHidesObjectsFromGridAndSearch)
{
    addCatalogRows("StarObjects", {object("SAO", "       308", "Polaris", 2.5, "+", 89),
                                   object("SAO", "    258149", "Never up", 6, "-", 80)});
    // With the filter on and every catalog's filter text set to "WHERE True", the altitude rule
    // alone decides. Only Polaris of the two SAO stars stays, and a search for the hidden star
    // misses.
    state.FilterOn = true;
    for (const CatalogInfo& info : catalogs())
        state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
    open();
    EXPECT_TRUE(editor->filterLabel()->isVisibleTo(editor.get()));
    EXPECT_EQ(page(Catalog::SAOStars).records()->recordCount(), 1);
    find(Catalog::SAOStars, true, "258149");
    EXPECT_EQ(messages.texts(), QStringList{"Not Found."});
    find(Catalog::SAOStars, true, "308");
    EXPECT_EQ(currentName(Catalog::SAOStars), "Polaris");
}

TEST_F(EditListTest, PickedRowsAreAddedInPickingOrderAfterTheLastEntry)
{
    insertEntries(listPath, {Entry{7, " ", " ", "kept"}});
    open();
    EXPECT_EQ(editor->recordCounter()->text(), " Obj: 1 of 1");
    CatalogPage& messier = page(Catalog::Messier);
    // The plain press only makes row 4 current. The Shift press then picks rows 4 to 8, which are
    // M5 to M9.
    messier.pressMoved(Qt::NoModifier, 0, 0, 4, 0);
    messier.pressMoved(Qt::ShiftModifier, 4, 0, 8, 0); // rows 5..9 of the list
    editor->addFrom(messier);
    messier.pressMoved(Qt::ShiftModifier, 8, 0, 4, 0); // and back again
    // Row 8 is already picked, so this Ctrl press adds nothing. The second Add takes rows 8 down
    // to 4, in picking order.
    messier.pressMoved(Qt::ControlModifier, 4, 0, 8, 0);
    editor->addFrom(messier);
    EXPECT_EQ(listNames(),
              (QStringList{"kept", "M5", "M6", "M7", "M8", "M9", "M9", "M8", "M7", "M6", "M5"}));
    // New entries take the orders after the existing entry's 7, one per row in picking order.
    EXPECT_EQ(storedColumn(listPath, "DisplayOrder"),
              (QStringList{"7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"}));
    EXPECT_TRUE(messier.selection().isEmpty());
    EXPECT_EQ(editor->recordCounter()->text(), " Obj: 11 of 11");
    EXPECT_EQ(editor->selectedGrid(), 1);

    // Nothing picked: the current row; a double-click is the same command.
    messier.records()->setCurrentRow(0);
    // Emitting doubleClicked directly runs the same Add on the current row, M1.
    Q_EMIT messier.grid()->doubleClicked(messier.grid()->currentIndex());
    EXPECT_EQ(listNames().last(), "M1");
}

TEST_F(EditListTest, AfterAddTheLastNewEntryIsCurrentAndInView)
{
    openOnALongList();
    QTableView* grid = editor->listGrid();
    ASSERT_EQ(grid->rowAt(0), 0); // the list opens on its first entry
    CatalogPage& messier = page(Catalog::Messier);
    // Three rows are added to sixty, so the new last entry, row 62, starts out of view and the Add
    // must scroll to it.
    messier.pressMoved(Qt::ShiftModifier, 2, 0, 4, 0);
    editor->addFrom(messier);
    QApplication::processEvents();
    ASSERT_EQ(editor->listRecords()->recordCount(), 63);
    EXPECT_EQ(grid->currentIndex().row(), 62);
    // Both the top and the bottom of the row must fall inside the viewport, so the row is shown
    // whole.
    const int top = grid->rowViewportPosition(62);
    EXPECT_GE(top, 0);
    EXPECT_LE(top + grid->rowHeight(62), grid->viewport()->height());
}

// An Add of many rows moves the list once: one reset of its grid's rows,
// one move of the list (its counter and the chart follow that), one scroll
// to the last new entry. Row by row, 30,000 stars froze the window.
TEST_F(EditListTest, AnAddOfManyRowsRefreshesTheListOnce)
{
    openOnALongList();
    editor->show();
    QApplication::processEvents();
    QTableView* grid = editor->listGrid();
    // Counts three kinds of signal during one Add of all fourteen Messier rows: list model resets,
    // list current-row moves, and vertical scroll bar changes.
    int resets = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    std::vector<int> moves;
    QObject::connect(editor->listRecords(), &Records::currentRowChanged,
                     [&](int row) { moves.push_back(row); });
    int scrolls = 0;
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++scrolls; });

    CatalogPage& messier = page(Catalog::Messier);
    // A plain press from no current cell makes row 0 current, so the Shift press picks rows 0 to
    // 13, and 60 + 14 gives the 74 entries below.
    messier.pressMoved(Qt::NoModifier, -1, -1, 0, 0);
    messier.pressMoved(Qt::ShiftModifier, 0, 0, 13, 0);
    editor->addFrom(messier);
    QApplication::processEvents();
    EXPECT_EQ(editor->listRecords()->recordCount(), 74);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(moves, std::vector<int>{73});
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(grid->currentIndex().row(), 73);
    EXPECT_EQ(editor->recordCounter()->text(), " Obj: 74 of 74");
    EXPECT_EQ(listNames().last(), "Bode's Galaxy");
}

TEST_F(EditListTest, MousePressesPickRowsWithTheKeysOfThatPress)
{
    open();
    QTableView* grid = page(Catalog::Messier).grid();
    // Clicks the centre of a row's Name cell with the given keys, so the press goes through the
    // grid's own mouse handling.
    auto click = [grid](int row, Qt::KeyboardModifiers keys) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell.center());
    };
    click(1, Qt::NoModifier);
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(page(Catalog::Messier).selection().rows(), (std::vector<int>{1, 2, 3, 4}));
    click(4, Qt::ControlModifier); // moves no cell: adds nothing, now or later
    // The Down key moves to row 5, which must stay unpicked, as the expected rows show.
    QTest::keyClick(grid, Qt::Key_Down);
    click(0, Qt::ControlModifier);
    EXPECT_EQ(page(Catalog::Messier).selection().rows(), (std::vector<int>{1, 2, 3, 4, 0}));
    // Drawn as picked: the picks, not the current row or a row passed over.
    const auto* drawn = qobject_cast<ReadOnlyGrid*>(grid);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->isDrawnPicked(3));
    EXPECT_FALSE(drawn->isDrawnPicked(5));
    EXPECT_EQ(editor->selectedGrid(), 2);

    // The right button neither moves the current row nor picks nor adds,
    // with any keys held.
    for (Qt::KeyboardModifiers keys : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier}) {
        const QRect cell = grid->visualRect(grid->model()->index(7, 1));
        QTest::mouseClick(grid->viewport(), Qt::RightButton, keys, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::RightButton, keys, cell.center());
    }
    EXPECT_EQ(page(Catalog::Messier).selection().rows(), (std::vector<int>{1, 2, 3, 4, 0}));
    // Row 0, M1, was made current by the last Ctrl click, and the right clicks on row 7 leave it
    // there.
    EXPECT_EQ(currentName(Catalog::Messier), "M1");
    // No right double-click reached Add, so the list stays empty.
    EXPECT_TRUE(listNames().isEmpty());
}

// What Add takes must be plain to see: one row drawn plain, picked and
// current gives three different pictures, in the day colours and in the red
// night colours alike; and every grid stands on a row from the start.
// Every page's search frame holds its caption, its options and its buttons
// clear of its lines and stays above the grid and the Add button, also in
// another style, whose captions take another height.
TEST_F(EditListTest, SearchFramesKeepTheirControlsBelowTheirCaptions)
{
    open();
    const auto check = [&](const char* style) {
        SCOPED_TRACE(style);
        for (const CatalogInfo& info : catalogs()) {
            SCOPED_TRACE(info.caption);
            const CatalogPage& p = page(info.id);
            // This checks the controls within each frame. The three checks below place the frame
            // itself between the page's top and both the grid and the Add button.
            expectControlsInsideTheirFrames(p);
            // FindDirectChildrenOnly takes the page's own search frame, not a group box nested
            // deeper.
            const auto* frame = p.findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(frame, nullptr);
            EXPECT_GE(frame->y(), 0);
            EXPECT_LT(frame->geometry().bottom(), p.grid()->y());
            EXPECT_LT(frame->geometry().bottom(), p.addButton()->y());
        }
    };
    check(qPrintable(editor->style()->name()));
    // QStyleFactory::create returns a style the caller owns. unique_ptr deletes it at the end of
    // the test, after setStyle(nullptr) has run.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(windows, nullptr);
    editor->setStyle(windows.get());
    QApplication::processEvents();
    check("windows");
    editor->setStyle(nullptr);
}

// The counter shows the whole text of a list at its limit of 32767 entries,
// clear of the title beside it and of the tab control.
TEST_F(EditListTest, TheCounterShowsItsWholeTextUpToTheListsLimit)
{
    open();
    QLineEdit* counter = editor->recordCounter();
    const QLabel* title = nullptr;
    for (const QLabel* label : editor->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->text() == QStringLiteral("Your Object List:"))
            title = label;
    ASSERT_NE(title, nullptr);
    for (const int count : {9999, 30000, 32767}) {
        // The counter text for the last entry of lists of these sizes, up to the 32767 limit.
        const QString text = listedit::recordCounterText(count - 1, count);
        SCOPED_TRACE(text.toStdString());
        // setText leaves the box scrolled to the text's end; a text that
        // fits looks the same from its start.
        counter->setText(text);
        const QImage fromEnd = counter->grab().toImage();
        counter->setCursorPosition(0);
        // Equal pictures from the end and from the start mean no part of the text is scrolled out
        // of view.
        EXPECT_EQ(counter->grab().toImage(), fromEnd);
    }
    // The counter starts where the title's text ends and ends before the tab control begins.
    EXPECT_GE(counter->x(), title->x() + title->fontMetrics().horizontalAdvance(title->text()));
    EXPECT_LT(counter->geometry().right(), editor->tabs()->x());
}

TEST_F(EditListTest, TheCurrentRowLooksUnlikeAPickedRowInBothPalettes)
{
    open();
    for (Catalog catalog : {Catalog::Messier, Catalog::NGC, Catalog::Doubles}) {
        SCOPED_TRACE(catalogInfo(catalog).caption);
        editor->tabs()->setCurrentIndex(indexOf(catalog));
        // Each grid stands on row 0 as soon as its tab is shown.
        EXPECT_EQ(page(catalog).grid()->currentIndex().row(), 0);
    }
    editor->tabs()->setCurrentIndex(indexOf(Catalog::Messier));
    CatalogPage& messier = page(Catalog::Messier);
    QTableView* grid = messier.grid();
    const int row = 4;
    auto picture = [&](bool picked, bool current) {
        // Paints the Name cell of row 4 in one of four states. The picks are cleared first, and a
        // Ctrl press from row 0 picks row 4 alone. When row 4 is not meant to be current, row 0 is
        // made current instead.
        messier.clearSelection();
        if (picked)
            messier.pressMoved(Qt::ControlModifier, 0, 0, row, 0);
        messier.records()->setCurrentRow(current ? row : 0);
        const QRect name = grid->visualRect(grid->model()->index(row, 1));
        return grid->viewport()->grab(name).toImage();
    };
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            grid->setPalette(NightPalette::redPalette(grid->palette()));
        const QImage plain = picture(false, false);
        const QImage picked = picture(true, false);
        const QImage current = picture(false, true);
        EXPECT_NE(picked, plain);
        EXPECT_NE(current, plain);
        EXPECT_NE(current, picked);
        // The current row keeps the plain background (right in the cell,
        // clear of its short text); only picked rows are filled.
        const QPoint clear(plain.width() - 4, plain.height() / 2);
        EXPECT_EQ(current.pixelColor(clear), plain.pixelColor(clear));
        // A row that is both picked and current shows the picked fill at that point.
        EXPECT_EQ(picture(true, true).pixelColor(clear), picked.pixelColor(clear));
    }
}

TEST_F(EditListTest, TabsCycleWithCtrlTabAndAltAAddsFromTheShownTab)
{
    open();
    QWidget* anywhere = page(Catalog::Doubles).searchBox();
    editor->tabs()->setCurrentIndex(7);
    // Index 7 is the last of eight tabs. Ctrl+Tab wraps to the first, Messier, and
    // Ctrl+Shift+Backtab from there wraps back to Double Stars. Eight more presses come back to
    // index 7.
    QTest::keyClick(anywhere, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->tabs()->tabText(editor->tabs()->currentIndex()), "Messier");
    QTest::keyClick(editor->listGrid(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->tabs()->tabText(editor->tabs()->currentIndex()), "Double Stars");
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(anywhere, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor->tabs()->currentIndex(), 7);

    editor->tabs()->setCurrentIndex(2);
    // Only the shown page's Add button carries the & access key, so Alt+A adds from the NGC tab,
    // whose current row is Andromeda.
    EXPECT_EQ(page(Catalog::NGC).addButton()->text(), "&Add <--");
    EXPECT_EQ(page(Catalog::Messier).addButton()->text(), "Add <--");
    EXPECT_EQ(editor->selectedGrid(), 2);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    QTest::keyClick(editor.get(), Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300); // an access key presses its button as a click would, after a moment
    EXPECT_EQ(listNames(), QStringList{"Andromeda"});
    // The activation after a dialog keeps the shown page's access key.
    editor->activate();
    EXPECT_EQ(page(Catalog::Messier).addButton()->text(), "Add <--");
}

TEST_F(EditListTest, HeaderSortIsSharedAndKeptForLaterQueries)
{
    open();
    CatalogPage& messier = page(Catalog::Messier);
    // Column 0 toggles from the starting ObjectNum order to descending. The order is stored in the
    // shared query state, both as ORDER BY text and as a sort key.
    messier.headerClicked(0);
    EXPECT_EQ(state.query(Catalog::Messier).OrderBy, "ORDER BY ObjectNum DESC");
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, "ObjectNumDesc");
    EXPECT_EQ(currentName(Catalog::Messier), "Bode's Galaxy");
    // Magnitude as a value; a header without a sort keeps the order.
    messier.headerClicked(11);
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, "ObjectNumDesc");

    // The hand control's page on the same state continues the toggle.
    CatalogPage handControl(
        Catalog::Messier, CatalogPageOptions{false, false, false}, state.query(Catalog::Messier),
        [](const QString& orderBy) {
            return catalogQueryText(Catalog::Messier, unfilteredWhere(), orderBy);
        },
        messages);
    ASSERT_FALSE(handControl.open(messier.records()->database()));
    handControl.headerClicked(0);
    EXPECT_EQ(state.query(Catalog::Messier).OrderBy, "ORDER BY ObjectNum");

    editor->close();
    // After reopening, the editor runs the stored order, so the first row by Name DESC is Orion
    // Nebula.
    state.query(Catalog::Messier) = {"ORDER BY Name DESC", "", "NameDesc"};
    open();
    EXPECT_EQ(currentName(Catalog::Messier), "Orion Nebula");
}

TEST_F(EditListTest, ARefusedSortKeepsTheRowsAndTheOrderThatRan)
{
    open();
    for (Catalog catalog : {Catalog::NGC, Catalog::User}) {
        SCOPED_TRACE(catalogInfo(catalog).caption);
        // A copy of the catalog's start queries. The page below keeps and updates this copy, so
        // the test can read the sort key after each click.
        CatalogQueryTexts shared = startCatalogQueries()[static_cast<size_t>(indexOf(catalog))];
        CatalogPage refusing(
            catalog, CatalogPageOptions{}, shared,
            [catalog](const QString& orderBy) {
                // Any order that mentions Name gets a query naming a field that does not exist, so
                // a Name header click fails when that query runs.
                return orderBy.contains("Name")
                           ? QStringLiteral("SELECT NoSuchField From NGCObjects")
                           : catalogQueryText(catalog, unfilteredWhere(), orderBy);
            },
            messages);
        ASSERT_FALSE(refusing.open(page(Catalog::NGC).records()->database()));
        messages.messages.clear();
        // The Name column is 2 on pages that put the category first, and 1 otherwise.
        refusing.headerClicked(catalogInfo(catalog).categoryFirst() ? 2 : 1); // Name
        ASSERT_EQ(messages.messages.size(), 1u);
        // The user catalog's failure asks the user to update the list, while the other catalogs
        // show a plain message under the program title.
        if (catalog == Catalog::User) {
            EXPECT_EQ(messages.messages[0].title, "Alert!");
            EXPECT_TRUE(messages.messages[0].text.startsWith(
                "Your User List needs to be updated in order to sort on RA.\rPlease send an "
                "email to "));
        } else {
            EXPECT_EQ(messages.messages[0].title, "Stelvane");
        }
        // The failed click leaves the key at ObjectNum, and the next click on column 0 toggles it
        // as usual.
        EXPECT_EQ(shared.SortKey, "ObjectNum");
        refusing.headerClicked(0); // the next click still works
        EXPECT_EQ(shared.SortKey, "ObjectNumDesc");
    }
}

TEST_F(EditListTest, ListCommandsAskFirstAndKeepTheCounter)
{
    insertEntries(listPath,
                  {Entry{1, " ", " ", "a"}, Entry{3, " ", " ", "b"}, Entry{7, " ", " ", "c"}});
    open();
    editor->listRecords()->setCurrentRow(1);
    // answers queues the replies to confirm boxes. false refuses the delete, so the list stays the
    // same.
    messages.answers = {false};
    editor->deleteEntry();
    EXPECT_EQ(listNames(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(messages.messages.back().title, "Confirm");
    EXPECT_EQ(messages.messages.back().text, "Delete this object?");
    EXPECT_EQ(messages.messages.back().icon, Messenger::Icon::None);
    // Moving b below c changes the order but not the count.
    editor->moveDown();
    EXPECT_EQ(listNames(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(editor->recordCounter()->text(), " Obj: 3 of 3");
    // The queued answer is used up, and this delete goes ahead.
    editor->deleteEntry();
    EXPECT_EQ(listNames(), (QStringList{"a", "c"}));
    messages.answers = {false};
    // The refused AutoSort keeps the stored orders 1 and 3, and the accepted one that follows
    // keeps both entries.
    editor->autoSort();
    EXPECT_EQ(messages.messages.back().text, "Permanently re-sort the list?");
    EXPECT_EQ(storedColumn(listPath, "DisplayOrder"), (QStringList{"1", "3"}));
    editor->autoSort();
    EXPECT_EQ(storedColumn(listPath, "DisplayOrder").size(), 2);
    editor->deleteEntry();
    editor->deleteEntry();
    // Deleting both entries empties the counter, as on an empty list.
    EXPECT_EQ(editor->recordCounter()->text(), "");
}

// A disk that fills up as a command's changes reach the list file fails the
// command at its commit: the user reads the plain reason, nothing is stored,
// and the grid and its counter show the list as the file holds it, on the
// entry the command started from.
TEST_F(EditListTest, ACommandTheDiskRefusesAtItsCommitStoresNothingAndSaysWhy)
{
    const struct
    {
        const char* command;
        std::function<void(EditList&, CatalogPage&)> run;
    } cases[] = {
        {"Add",
         [](EditList& e, CatalogPage& messier) {
             messier.pressMoved(Qt::NoModifier, -1, -1, 0, 0);
             messier.pressMoved(Qt::ShiftModifier, 0, 0, 13, 0);
             e.addFrom(messier);
         }},
        {"Move Down", [](EditList& e, CatalogPage&) { e.moveDown(); }},
        {"AutoSort", [](EditList& e, CatalogPage&) { e.autoSort(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Each case starts from a closed editor with its own list file of five entries.
        editor.reset();
        listPath = dir.filePath(QString::fromLatin1(c.command) + QStringLiteral(".svl"));
        list.path = listPath;
        writeListTemplate(listPath);
        std::vector<Entry> entries;
        for (int n = 1; n <= 5; ++n) {
            Entry entry{n, " ", " ", QStringLiteral("old %1").arg(n)};
            // RA hours 16, 12, 8, 4 and 0 fall as the order rises, so AutoSort would have to
            // reorder them and write.
            entry.raHour = 20 - 4 * n; // AutoSort would turn them round
            entries.push_back(entry);
        }
        insertEntries(listPath, entries);
        const QStringList stored = storedColumn(listPath, "DisplayOrder");
        // The disk is made before open, and fillUp runs just before the command, so the editor
        // opens normally and only the command's write is refused.
        FillingDisk disk;
        open();
        // Row 2 is the third entry, which the counter must show again after the failure.
        editor->listRecords()->setCurrentRow(2);
        messages.messages.clear();

        disk.fillUp();
        c.run(*editor, page(Catalog::Messier));
        QApplication::processEvents();
        EXPECT_EQ(disk.refusedWrites(), 1);
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_EQ(messages.messages.back().title, "Stelvane");
        EXPECT_EQ(messages.messages.back().text, "The disk is full - 3000");
        EXPECT_EQ(storedColumn(listPath, "DisplayOrder"), stored);
        EXPECT_EQ(listNames(), (QStringList{"old 1", "old 2", "old 3", "old 4", "old 5"}));
        EXPECT_EQ(editor->listGrid()->model()->rowCount(), 5);
        EXPECT_EQ(editor->recordCounter()->text(), " Obj: 3 of 5");
    }
}

// The chart date label is written in the button-highlight colour, which the
// red scheme makes bright red: the chart's own grey label colour is not it.
TEST_F(EditListTest, TheChartDateTakesTheButtonHighlightInBothPalettes)
{
    // Made first, as the program makes it before its windows.
    NightPalette palette(*qApp);
    open();
    QLabel* date = editor->userDateLabel();
    const auto colours = [date] {
        // Converts the grab to RGB32 and masks off alpha, so colours compare by their red, green
        // and blue alone.
        const QImage image = date->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y) & 0xffffff);
        return seen;
    };
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night) {
            palette.toggle();
            QApplication::processEvents(); // the windows take the palette
        }
        const QColor light = QApplication::palette().color(QPalette::Light);
        // In both schemes the label's text colour is the application palette's Light role.
        EXPECT_EQ(date->palette().color(date->foregroundRole()), light);
        if (night) {
            EXPECT_EQ(light, QColor(255, 0, 0));
        }
        const QSet<QRgb> seen = colours();
        EXPECT_TRUE(seen.contains(light.rgb() & 0xffffff)) << "the text in that colour";
        EXPECT_FALSE(seen.contains(0xe0e0e0)) << "not the chart's grey";
    }
    palette.restore();
}

TEST_F(EditListTest, AChartDateChangeRelabelsAndReFiltersOnlyWhenChanged)
{
    // On the meridian at the chart date, at its lowest twelve hours later.
    const double onMeridian = sky->SiderealTimeAtUserDate() / 15;
    addCatalogRows("StarObjects",
                   {object("SAO", "         1", "Evening star", onMeridian, "+", 10)});
    state.FilterOn = true;
    for (const CatalogInfo& info : catalogs())
        state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
    open();
    const QString label = editor->userDateLabel()->text();
    EXPECT_TRUE(label.contains("22"));
    EXPECT_EQ(page(Catalog::SAOStars).records()->recordCount(), 1);

    // chooseChartDate replaces the date dialog. Returning false acts as Cancel, which must leave
    // the label and the date unchanged.
    editor->chooseChartDate = [](QDateTime&, QWidget*) { return false; }; // Cancel
    editor->changeChartDate();
    EXPECT_EQ(editor->userDateLabel()->text(), label);
    EXPECT_EQ(state.UserDate, QDateTime(QDate(2026, 3, 20), QTime(22, 0)));

    // Accepting a date twelve hours later puts the star at its lowest, and the re-run filter hides
    // it.
    editor->chooseChartDate = [](QDateTime& date, QWidget*) {
        date = date.addSecs(12 * 3600);
        return true;
    };
    editor->changeChartDate();
    EXPECT_NE(editor->userDateLabel()->text(), label);
    EXPECT_EQ(page(Catalog::SAOStars).records()->recordCount(), 0);
}

TEST_F(EditListTest, AResizedRowSetsEveryRowToTheFixedHeight)
{
    insertEntries(listPath, {Entry{1, " ", " ", "a"}, Entry{2, " ", " ", "b"}});
    open();
    // 220 twips in this editor's pixels is the fixed row height. Resizing row 0 to 40 pixels must
    // bring every row of both grids to that height.
    const int height = twips::toPixels(220, editor.get());
    for (QTableView* grid : {editor->listGrid(), page(Catalog::Messier).grid()}) {
        grid->verticalHeader()->resizeSection(0, 40);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            EXPECT_EQ(grid->verticalHeader()->sectionSize(row), height) << row;
    }
}

TEST_F(EditListTest, AHeaderClickSortsWithoutTouchingTheCounterOrTheChart)
{
    insertEntries(listPath, {Entry{1, " ", " ", "a"}, Entry{2, " ", " ", "b"}});
    open();
    editor->show();
    CatalogPage& messier = page(Catalog::Messier);
    // Row 5 is made current in Messier and then the list is made current, so the header click must
    // not hand the lead back to the catalog grid.
    messier.records()->setCurrentRow(5);
    editor->listRecords()->setCurrentRow(1); // the chart follows the list
    ASSERT_EQ(editor->selectedGrid(), 1);
    const QString counter = editor->recordCounter()->text();
    const bool marked = editor->chart()->markerVisible();
    const QPointF marker = editor->chart()->markerPosition();

    // A click as the mouse makes it, on the Messier grid's Name header.
    QHeaderView* header = messier.grid()->horizontalHeader();
    // Clicks the middle of the Name section in the header's viewport. The sort makes row 0
    // current, while the list keeps the lead, the counter text and the chart marker.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        {header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2});
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, "Name");
    EXPECT_EQ(messier.records()->currentRow(), 0);
    EXPECT_EQ(editor->selectedGrid(), 1);
    EXPECT_EQ(editor->recordCounter()->text(), counter);
    EXPECT_EQ(editor->chart()->markerVisible(), marked);
    EXPECT_EQ(editor->chart()->markerPosition(), marker);
}

} // namespace
