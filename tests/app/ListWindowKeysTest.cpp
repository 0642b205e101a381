// A list window's keys where the window lives: inside the main window's
// area, under a real window manager, with the keys and clicks coming through
// the X server as a user's do. The GoTo goes through the serial layer to the
// telescope simulator.
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "support/FixtureDatabase.h"
#include "support/ListOnTelescope.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// The bytes a GT telescope gets for RA 5h 34.5m, Dec +22°: only the last
// entry of the list stands there.
const QByteArray kLastEntryGoTo("R3B77,0FA4");

class ListWindowInMainWindow : public test::ListOnTelescope
{
protected:
    void open(bool compact)
    {
        std::vector<test::Entry> entries;
        for (int i = 1; i <= 4; ++i) {
            test::Entry entry;
            entry.displayOrder = i;
            entry.name = QStringLiteral("Object %1").arg(i);
            entry.raHour = i;
            entry.decDeg = 10 * i;
            entries.push_back(entry);
        }
        entries.back().raHour = 5;
        entries.back().raMinute = 34.5;
        entries.back().decDeg = 22;
        ASSERT_NO_FATAL_FAILURE(loadMainWindow(entries));
        window->beep = [this] { ++beeps; };
        window->showListEditor = [this](ListWindow&) { ++edits; };
        window->screenHeightTwips = [compact] { return compact ? 9000 : 12000; };
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (test::underWindowManager()) {
            ASSERT_TRUE(test::waitForKeys(*window));
        }
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_NE(list->window(), list); // inside the main window
        test::settle();
    }

    QTableView* grid() const { return list->grdDataGrid(); }
    // The middle of a row in the grid's view (the compact grid shows only a
    // few of the columns).
    QPoint cell(int row) const
    {
        return {grid()->viewport()->width() / 2,
                grid()->rowViewportPosition(row) + grid()->rowHeight(row) / 2};
    }
    int position() const { return list->datPrimary()->currentRow() + 1; }
    QString counter() const { return list->txtRecordCounter()->text(); }
    bool focusInList() const
    {
        QWidget* focused = QApplication::focusWidget();
        return focused && list->isAncestorOf(focused);
    }

    int beeps = 0;
    int edits = 0;
};

enum class Focus
{
    Grid,
    PanelBox,
    Button,
};

struct KeysCase
{
    const char* name;
    bool compact;
    Focus focus;
};

class ListWindowKeys : public ListWindowInMainWindow, public ::testing::WithParamInterface<KeysCase>
{};

// The window's keys move its entry from whichever of its controls has the
// focus, one entry a press, with a beep at either end; the focus stays.
TEST_P(ListWindowKeys, MoveTheEntryFromEveryControlAndGoToSendsIt)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    open(GetParam().compact);
    // A left click on the first row keeps the first entry current.
    test::clickAt(grid()->viewport(), cell(0));
    switch (GetParam().focus) {
    case Focus::Grid:
        break;
    case Focus::PanelBox:
        test::clickAt(list->panelBox(3), list->panelBox(3)->rect().center());
        break;
    case Focus::Button:
        test::pressKeys({QStringLiteral("Tab")});
        break;
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focusInList());
    switch (GetParam().focus) {
    case Focus::Grid:
        ASSERT_EQ(focused, grid());
        break;
    case Focus::PanelBox:
        ASSERT_EQ(focused, list->panelBox(3));
        break;
    case Focus::Button:
        ASSERT_NE(qobject_cast<QPushButton*>(focused), nullptr)
            << focused->objectName().toStdString();
        break;
    }
    ASSERT_EQ(position(), 1);

    test::pressKeys({QStringLiteral("End")});
    EXPECT_EQ(position(), 4);
    test::pressKeys({QStringLiteral("Down")});
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(counter(), QStringLiteral(" Object: 4 of 4"));
    test::pressKeys({QStringLiteral("alt+g")});
    ASSERT_TRUE(simulator.waitForReceived(kLastEntryGoTo.size(), std::chrono::seconds(2)));
    EXPECT_EQ(simulator.receivedBytes(), kLastEntryGoTo);
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Goto")),
              QStringList({"<null>", "<null>", "<null>", "Y"}));

    const struct
    {
        const char* key;
        int position;
        int beeps;
    } steps[] = {
        {"Home", 1, 1},
        {"Up", 1, 2},
        {"Page_Up", 1, 3},
        {"Page_Down", 2, 3},
        {"Down", 3, 3},
        {"Page_Up", 2, 3},
        {"ctrl+Down", 4, 3},
        {"ctrl+Page_Up", 1, 3},
        {"ctrl+Page_Down", 4, 3},
        {"ctrl+Up", 1, 3},
        {"ctrl+shift+Down", 2, 3},
        {"ctrl+End", 4, 3},
        {"Page_Down", 4, 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        test::pressKeys({QString::fromLatin1(step.key)});
        EXPECT_EQ(position(), step.position);
        EXPECT_EQ(grid()->currentIndex().row(), step.position - 1);
        EXPECT_EQ(counter(), QStringLiteral(" Object: %1 of 4").arg(step.position));
        EXPECT_EQ(beeps, step.beeps);
    }
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FromEachControl, ListWindowKeys,
                         ::testing::Values(KeysCase{"Grid", false, Focus::Grid},
                                           KeysCase{"PanelBox", false, Focus::PanelBox},
                                           KeysCase{"Button", false, Focus::Button},
                                           KeysCase{"CompactGrid", true, Focus::Grid},
                                           KeysCase{"CompactPanelBox", true, Focus::PanelBox},
                                           KeysCase{"CompactButton", true, Focus::Button}),
                         [](const auto& row) { return std::string(row.param.name); });

// Double-clicks with the real pointer: xdotool's button number (1 left,
// 2 middle, 3 right).
void doubleClickAt(QWidget* widget, QPoint local, int button)
{
    test::settle();
    const QPoint global = widget->mapToGlobal(local);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(global.x()),
                                 QString::number(global.y()), QStringLiteral("click"),
                                 QStringLiteral("--repeat"), QStringLiteral("2"),
                                 QStringLiteral("--delay"), QStringLiteral("80"),
                                 QString::number(button)}),
              0);
    test::settle();
}

class ListWindowGrid : public ListWindowInMainWindow, public ::testing::WithParamInterface<bool>
{};

// The grid is a control to read and move in: Tab leaves it and reaches every
// button, typed letters jump to no row, and only the left button picks or
// sends a GoTo. The two buttons without a letter of their own got one.
TEST_P(ListWindowGrid, TabLeavesLettersStayAndOnlyTheLeftButtonPicks)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    open(GetParam());
    test::clickAt(grid()->viewport(), cell(0));
    ASSERT_EQ(QApplication::focusWidget(), grid());

    test::pressKeys({QStringLiteral("o"), QStringLiteral("shift+o"), QStringLiteral("4")});
    EXPECT_EQ(position(), 1);

    // Tab walks the window's controls once round: no cell-by-cell walk that
    // moves the entry, and every button on the way.
    QSet<QWidget*> reached;
    const auto connection = QObject::connect(qApp, &QApplication::focusChanged,
                                             [&](QWidget*, QWidget* now) { reached.insert(now); });
    test::pressKeys(QStringList(50, QStringLiteral("Tab")));
    QObject::disconnect(connection);
    EXPECT_EQ(position(), 1);
    for (QPushButton* button : list->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(reached.contains(button));
    }
    test::clickAt(grid()->viewport(), cell(0));
    test::pressKeys({QStringLiteral("Tab")});
    EXPECT_NE(QApplication::focusWidget(), grid());
    test::pressKeys({QStringLiteral("shift+Tab")});
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(position(), 1);

    test::clickAt(grid()->viewport(), cell(2), 3);
    test::clickAt(grid()->viewport(), cell(1), 2);
    doubleClickAt(grid()->viewport(), cell(3), 3);
    EXPECT_EQ(position(), 1);
    EXPECT_TRUE(simulator.receivedBytes().isEmpty());
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Goto")), QStringList(4, "<null>"));
    doubleClickAt(grid()->viewport(), cell(3), 1);
    EXPECT_EQ(position(), 4);
    ASSERT_TRUE(simulator.waitForReceived(kLastEntryGoTo.size(), std::chrono::seconds(2)));
    EXPECT_EQ(simulator.receivedBytes(), kLastEntryGoTo);

    // Alt+M asks which marks to clear; Alt+E opens the editor. The keys
    // typed in the box the window owns are the box's: the list stays.
    QStringList asked;
    int positionWhileAsked = 0;
    const auto answer = [&](QDialog& box) {
        asked << box.objectName();
        EXPECT_TRUE(test::waitForKeys(box));
        test::pressKeys({QStringLiteral("Home"), QStringLiteral("Up")});
        positionWhileAsked = position();
        box.reject();
    };
    {
        test::WhenModal<QDialog> user(answer, 50);
        test::pressKeys({QStringLiteral("alt+m")});
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("ClearGoto")});
    EXPECT_EQ(positionWhileAsked, 4);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(edits, 0);
    // The box has closed: the keys go to the list's window again.
    ASSERT_TRUE(test::waitForKeys(*list));
    test::WhenModal<QDialog> noBox(answer, 50);
    test::pressKeys({QStringLiteral("alt+e")});
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ListWindowGrid, ::testing::Values(false, true),
                         [](const auto& row) {
                             return std::string(row.param ? "Compact" : "Standard");
                         });

} // namespace
