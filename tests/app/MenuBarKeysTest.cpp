// The main window's menu bar while it holds the keys after a menu was left
// with Escape, seen under a real window manager with the keys typed through
// the X server: its current title is marked, in both palettes, until the bar
// gives the keys back. When the main window is left meanwhile, the keys are
// back in the list window once it comes back.
#include "app/HandControlCommand.h"
#include "handcontrol/HandControl.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "support/MainWindowOnList.h"
#include "support/ScreenGrab.h"
#include "support/StandInWindow.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QTableView>
#include <cstdlib>
#include <optional>
#include <ostream>

using namespace stelvane;

namespace {

// Moves the real pointer to a point of a widget, clicking nothing.
void movePointerTo(QWidget* widget, QPoint local)
{
    const QPoint global = widget->mapToGlobal(local);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(global.x()),
                                 QString::number(global.y())}),
              0);
    test::settle();
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Whether the bar draws the title highlighted, as an open menu's title: most
// of it in the highlight colour, its caption in the highlighted-text colour
// (pixels nearer that colour than the highlight's, the caption's edges
// blended). At night the highlight colour is the bar's own, and only the
// caption tells. Read from the screen, so a bar that was not painted again
// shows what it showed before.
::testing::AssertionResult drawnHighlighted(QMenuBar* bar, QAction* title)
{
    const QImage image = test::onScreen(bar);
    const qreal ratio = image.devicePixelRatio();
    const QRect geometry = bar->actionGeometry(title);
    const QRect r(geometry.topLeft() * ratio, geometry.size() * ratio);
    const QRgb face = bar->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb ink = bar->palette().color(QPalette::Active, QPalette::HighlightedText).rgb();
    int faced = 0;
    int inked = 0;
    for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            faced += p == face;
            inked += distance(p, ink) < distance(p, face);
        }
    const bool highlighted = faced * 2 >= r.width() * r.height() && inked >= 15;
    return (highlighted ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << faced << " of " << r.width() * r.height() << " pixels in the highlight colour, "
           << inked << " nearer the highlighted-text colour";
}

enum class GiveBack
{
    Escape,
    Click,
};

struct HeldCase
{
    const char* name;
    QStringList keys; // typed from the list window's grid
    GiveBack giveBack;
};

void PrintTo(const HeldCase& row, std::ostream* out)
{
    *out << row.name;
}

class MenuBarOnList : public test::MainWindowOnList
{
protected:
    void open()
    {
        std::vector<test::Entry> entries;
        for (int i = 1; i <= 4; ++i)
            entries.push_back(test::Entry{i, {}, {}, QStringLiteral("Object %1").arg(i)});
        ASSERT_NO_FATAL_FAILURE(showMainWindow(entries));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        list = openList();
        ASSERT_NE(list, nullptr);
        bar = main->menuBar();
        file = bar->actions().value(0);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->text(), QStringLiteral("&File"));
    }

    // A round of a case starts in the list window's grid, by day or with the
    // night palette on.
    void startRound(bool night)
    {
        ASSERT_TRUE(test::focusOn(grid()));
        if (night) {
            test::pressKeys({QStringLiteral("ctrl+r")});
            ASSERT_TRUE(main->action(QStringLiteral("mnuRedScreen"))->isChecked());
        }
    }

    // Another program's window shows and becomes active, as the user's click
    // on it makes it; other holds it.
    static void leaveForAnotherProgram(std::optional<test::StandInWindow>& other)
    {
        other.emplace(QStringLiteral("Another program"), QRect(100, 100, 400, 300));
        ASSERT_NE(other->id(), 0u);
        ASSERT_TRUE(test::activateOnScreen(other->id()));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeWindow(); }, 5000))
            << "the other program never became active";
    }

    int position() const { return list->datPrimary()->currentRow() + 1; }
    QTableView* grid() const { return list->grdDataGrid(); }
    QPoint currentCell() const
    {
        const int row = grid()->currentIndex().row();
        return {grid()->viewport()->width() / 2,
                grid()->rowViewportPosition(row) + grid()->rowHeight(row) / 2};
    }

    ObservingListWindow* list = nullptr;
    QMenuBar* bar = nullptr;
    QAction* file = nullptr;
};

class MenuBarKeys : public MenuBarOnList, public ::testing::WithParamInterface<HeldCase>
{};

// The pointer over a title makes it current without marking it. Alt+F and
// Escape (also by way of a submenu) leave the bar holding the keys with File
// marked; Escape or a click gives them back, unmarks it, and the list
// window's Alt+N moves to the next entry again. Day and night alike.
TEST_P(MenuBarKeys, TheTitleIsMarkedWhileTheBarHoldsTheKeys)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(open());
    const HeldCase& row = GetParam();

    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        ASSERT_NO_FATAL_FAILURE(startRound(night));

        movePointerTo(bar, bar->actionGeometry(file).center());
        ASSERT_EQ(bar->activeAction(), file) << "the pointer makes the title current";
        EXPECT_FALSE(drawnHighlighted(bar, file)) << "under the pointer";
        movePointerTo(grid()->viewport(), currentCell());

        test::pressKeys(row.keys);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(bar->hasFocus()) << "the bar holds the keys";
        ASSERT_EQ(bar->activeAction(), file);
        EXPECT_TRUE(drawnHighlighted(bar, file)) << "holding the keys";

        if (row.giveBack == GiveBack::Escape)
            test::pressKeys({QStringLiteral("Escape")});
        else
            test::clickAt(grid()->viewport(), currentCell());
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_FALSE(drawnHighlighted(bar, file)) << "the keys given back";
        const int before = position();
        test::pressKeys({QStringLiteral("alt+n")});
        EXPECT_EQ(position(), before + 1) << "Alt+N reaches the list window";

        if (night)
            test::pressKeys({QStringLiteral("ctrl+r")});
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MenusLeft, MenuBarKeys,
    ::testing::Values(
        HeldCase{"FileThenEscape", {"alt+f", "Escape"}, GiveBack::Escape},
        HeldCase{"ExportSubmenuThenEscapes", {"alt+f", "e", "Escape", "Escape"}, GiveBack::Escape},
        HeldCase{"FileThenEscapeThenClick", {"alt+f", "Escape"}, GiveBack::Click}),
    [](const auto& row) { return std::string(row.param.name); });

// How the main window is left while the bar holds the keys.
enum class Leave
{
    AnotherProgram, // another program's window, made active by the window manager
    HandControl,    // Ctrl+H brings the hand control forward
};

struct LeaveCase
{
    const char* name;
    Leave leave;
};

void PrintTo(const LeaveCase& row, std::ostream* out)
{
    *out << row.name;
}

class MenuBarKeysLeft : public MenuBarOnList, public ::testing::WithParamInterface<LeaveCase>
{};

// Alt+F and Escape leave the bar holding the keys with File marked; then
// another window becomes active, and the main window again. Back in it, the
// list window has the keys at once, as after a second Escape: no title is
// marked, Alt+N moves to the next entry, and the pointer over a title marks
// nothing. Day and night alike.
TEST_P(MenuBarKeysLeft, TheListWindowHasTheKeysWhenTheMainWindowComesBack)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(open());

    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        ASSERT_NO_FATAL_FAILURE(startRound(night));
        movePointerTo(grid()->viewport(), currentCell());

        test::pressKeys({QStringLiteral("alt+f"), QStringLiteral("Escape")});
        ASSERT_TRUE(bar->hasFocus()) << "the bar holds the keys";
        ASSERT_EQ(bar->activeAction(), file);

        std::optional<test::StandInWindow> other;
        switch (GetParam().leave) {
        case Leave::AnotherProgram:
            ASSERT_NO_FATAL_FAILURE(leaveForAnotherProgram(other));
            break;
        case Leave::HandControl:
            test::pressKeys({QStringLiteral("ctrl+h")});
            ASSERT_TRUE(QTest::qWaitFor(
                [this] {
                    HandControl* hand = openHandControl(*main);
                    return hand && QApplication::activeWindow() == hand;
                },
                5000))
                << "the hand control never became active";
            break;
        }
        test::settle();

        ASSERT_TRUE(test::activateOnScreen(*main));
        ASSERT_TRUE(test::waitForKeys(*main));
        test::settle();
        EXPECT_FALSE(bar->hasFocus()) << "the bar holds no keys";
        EXPECT_FALSE(drawnHighlighted(bar, file)) << "back in the main window";
        const int before = position();
        test::pressKeys({QStringLiteral("alt+n")});
        EXPECT_EQ(position(), before + 1) << "Alt+N reaches the list window";

        movePointerTo(bar, bar->actionGeometry(file).center());
        EXPECT_FALSE(drawnHighlighted(bar, file)) << "under the pointer";
        movePointerTo(grid()->viewport(), currentCell());
        EXPECT_FALSE(drawnHighlighted(bar, file)) << "the pointer gone";

        if (night)
            test::pressKeys({QStringLiteral("ctrl+r")});
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowLeft, MenuBarKeysLeft,
                         ::testing::Values(LeaveCase{"ForAnotherProgram", Leave::AnotherProgram},
                                           LeaveCase{"ForTheHandControl", Leave::HandControl}),
                         [](const auto& row) { return std::string(row.param.name); });

class MenuBarKeysFromNoControl : public MenuBarOnList
{};

// Alt pressed while no control of the main window has the focus: the bar
// takes the keys from none. A control the bar took them from earlier is no
// longer the user's, and leaving the window does not give it the focus.
TEST_F(MenuBarKeysFromNoControl, LeavingTheWindowGivesTheFocusToNoEarlierControl)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(startRound(false));
    test::pressKeys({QStringLiteral("alt+f"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    ASSERT_TRUE(grid()->hasFocus()) << "the bar gave the keys back to the list";

    grid()->clearFocus();
    ASSERT_EQ(main->focusWidget(), nullptr);
    ASSERT_TRUE(main->isActiveWindow());
    test::pressKeys({QStringLiteral("alt+f"), QStringLiteral("Escape")});
    ASSERT_TRUE(bar->hasFocus()) << "the bar holds the keys";

    std::optional<test::StandInWindow> other;
    ASSERT_NO_FATAL_FAILURE(leaveForAnotherProgram(other));
    test::settle();
    EXPECT_NE(main->focusWidget(), grid()) << "the list's grid had the focus before, not now";
    EXPECT_FALSE(bar->hasFocus());

    ASSERT_TRUE(test::activateOnScreen(*main));
    test::settle();
    EXPECT_FALSE(bar->hasFocus()) << "the bar holds no keys";
    EXPECT_FALSE(drawnHighlighted(bar, file)) << "back in the main window";
}

} // namespace
