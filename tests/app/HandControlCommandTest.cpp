// Ctrl+H, the Tools item and the tool button open one hand control, which
// later presses bring forward.
#include "app/HandControlCommand.h"

#include "app/StelvaneMain.h"
#include "handcontrol/HandControl.h"
#include "sky/SkyChart.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;

namespace {

// Fixture whose main window stands on a temporary program folder holding an empty Messier catalog
// and an empty user catalog, and is shown and active before each test starts.
class HandControlCommandTest : public ::testing::Test
{
protected:
    // The catalog files are written before the window is built and loaded, so they are on disk by
    // the time load() runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeCatalogDatabase(dir.filePath(QStringLiteral("Stelvane.mdb")),
                                   QStringLiteral("MessierObjects"), {});
        // The user catalog: a fixture file with the catalog tables (UserObjects among them).
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
        test::writeCatalogDatabase(dir.filePath(QStringLiteral("Data/StelvaneUserList.mdb")),
                                   QStringLiteral("UserObjects"), {});
        mainWindow = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        // showSetup is replaced by a lambda that does nothing, so a call to it during load() opens
        // no Setup window.
        mainWindow->showSetup = [](QWidget*) {};
        mainWindow->load();
        mainWindow->show();
        mainWindow->activateWindow();
        // The key clicks in the tests are sent to this window, so it must be the active one first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    }

    QTemporaryDir dir;
    ProgramState state;
    test::RecordingMessenger messages;
    // Declared after the folder, state and messenger it is built on, so it is destroyed before any
    // of them.
    std::unique_ptr<StelvaneMain> mainWindow;
};

} // namespace

TEST_F(HandControlCommandTest, CtrlHTwiceGivesOneWindow)
{
    StelvaneMain& window = *mainWindow;
    EXPECT_EQ(window.action(QStringLiteral("mnuHHC"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_H));

    // No hand control exists until one is asked for, so the lookup gives null.
    EXPECT_EQ(openHandControl(window), nullptr);
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    HandControl* first = openHandControl(window);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Ctrl+H again and then the tool button, both after the first window exists: still one
    // HandControl child, the same pointer.
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    window.findChild<QToolButton*>(QStringLiteral("cmdHHC"))->click();
    EXPECT_EQ(window.findChildren<HandControl*>().size(), 1);
    EXPECT_EQ(openHandControl(window), first);

    // A marker colour changed in Setup shows on its chart at once.
    state.Setup.ObjectColor = 0x00FF00;
    // 0x00FF00 is expected to reach the chart as QColor(0, 255, 0), with no reopening in between.
    emit window.setupChanged();
    EXPECT_EQ(first->chart()->style().marker, QColor(0, 255, 0));

    // Closed and opened again, the window counts on from the ticks the
    // closed one had counted since its last rebuild.
    for (int tick = 0; tick < 5; ++tick)
        first->tick();
    ASSERT_EQ(first->refreshCycle().ticks(), 5);
    first->close();
    // Runs any pending deleteLater of the closed window, so the null check below sees it gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openHandControl(window), nullptr);
    window.action(QStringLiteral("mnuHHC"))->trigger();
    HandControl* second = openHandControl(window);
    ASSERT_NE(second, nullptr);
    // The new window shows 5 ticks, not 0, so the tick count outlives the window that counted it.
    EXPECT_EQ(second->refreshCycle().ticks(), 5);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

namespace {

// Under Xvfb with openbox (hand_control_forward_under_window_manager).
class HandControlForwardWindowTest : public HandControlCommandTest
{
protected:
    void SetUp() override
    {
        // Comes before the base SetUp, so the requirement is checked before any window is built.
        STELVANE_REQUIRE_WINDOW_MANAGER();
        HandControlCommandTest::SetUp();
        // Qt can report the window active before the X server sends it keys, so this waits for the
        // keys too.
        ASSERT_TRUE(test::waitForKeys(*mainWindow));
    }

    // Polls the active window for up to 3000 ms; false if it never becomes expected.
    static bool isActiveSoon(QWidget* expected)
    {
        return QTest::qWaitFor([expected] { return QApplication::activeWindow() == expected; },
                               3000);
    }
};

} // namespace

// Every way of asking for the hand control brings it forward as the user
// left it: maximised stays maximised, also after it was minimised.
TEST_F(HandControlForwardWindowTest, AMaximisedHandControlComesForwardMaximised)
{
    test::pressKeys({"ctrl+h"});
    HandControl* hand = openHandControl(*mainWindow);
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(isActiveSoon(hand));
    hand->showMaximized();
    test::settle();
    ASSERT_TRUE(hand->isMaximized());
    // The maximised frame is the reference that every later request must restore exactly.
    const QRect maximised = hand->frameGeometry();

    const struct
    {
        const char* way;
        bool minimisedFirst;
        std::function<void()> ask;
    } ways[] = {
        {"Ctrl+H", false, [] { test::pressKeys({"ctrl+h"}); }},
        {"tool button", false,
         [this] { mainWindow->findChild<QToolButton*>(QStringLiteral("cmdHHC"))->click(); }},
        {"menu item", false, [this] { mainWindow->action(QStringLiteral("mnuHHC"))->trigger(); }},
        {"Ctrl+H on the minimised window", true, [] { test::pressKeys({"ctrl+h"}); }},
    };
    // Each pass first makes the main window active again, so the request comes from there and the
    // hand control has to be brought forward; the last row minimises it first.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        if (w.minimisedFirst) {
            hand->showMinimized();
            test::settle();
        }
        mainWindow->activateWindow();
        ASSERT_TRUE(isActiveSoon(mainWindow.get()));
        ASSERT_TRUE(test::waitForKeys(*mainWindow));
        w.ask();
        EXPECT_TRUE(isActiveSoon(hand));
        test::settle();
        EXPECT_TRUE(hand->isMaximized());
        EXPECT_FALSE(hand->isMinimized());
        EXPECT_EQ(hand->frameGeometry(), maximised);
    }
    // All four requests brought forward the one window and opened no second one.
    EXPECT_EQ(mainWindow->findChildren<HandControl*>().size(), 1);
}
