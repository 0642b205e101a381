// Where the keys go when a dialog of the main window closes, under a real
// window manager: back to the main window while the user works in the
// program, and nowhere of the program's while the user works in another.
#include "app/SetupDialog.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "support/MainWindowOnList.h"
#include "support/StandInWindow.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "widgets/ActiveAfterClose.h"

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <QTimer>

using namespace stelvane;

namespace {

class KeysAfterCloseWindowTest : public test::MainWindowOnList
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        std::vector<test::Entry> entries;
        for (int i = 1; i <= 3; ++i)
            entries.push_back(test::Entry{i, {}, {}, QStringLiteral("Object %1").arg(i)});
        ASSERT_NO_FATAL_FAILURE(showMainWindow(entries));
        main->showSetup = [this](QWidget* owner) {
            runSetupDialog(state.Setup, iniPath("Stelvane.ini"), true, messages, owner);
        };
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        list = openList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    }

    // Tools > Setup as the menu opens it; act runs inside it once it has
    // the keys. Returns once Setup has closed.
    ::testing::AssertionResult runSetup(const std::function<void(SetupDialog&)>& act)
    {
        test::WhenModal<SetupDialog> setup(act);
        setup.ready = [](SetupDialog& dialog) {
            return dialog.isActiveWindow() && test::keysGoTo(dialog);
        };
        main->showSetup(main.get());
        return setup.acted() ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "Setup never had the keys";
    }

    // Another program's window, active: the user works there.
    bool standInActive(const test::StandInWindow& standIn) const
    {
        return standIn.id() != 0 &&
               test::rootWindows("_NET_ACTIVE_WINDOW").value(0) == standIn.id();
    }

    // The main window active again after another program's window showed.
    bool backToTheMainWindow() const
    {
        return test::activateOnScreen(main->winId()) &&
               QTest::qWaitFor([this] { return main->isActiveWindow(); }, 3000) &&
               test::waitForKeys(*main);
    }

    int position() const { return list->datPrimary()->currentRow() + 1; }

    ActiveAfterClose* watcher() const { return main->findChild<ActiveAfterClose*>(); }

    ObservingListWindow* list = nullptr;
};

// Setup closed by Escape while the user works in the program: the main
// window is active again and the list window takes the next key.
TEST_F(KeysAfterCloseWindowTest, SetupClosedByEscapeGivesTheKeysBackToTheMainWindow)
{
    ASSERT_TRUE(runSetup([](SetupDialog&) { test::pressKeys({QStringLiteral("Escape")}); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow(); }, 3000));
    ASSERT_TRUE(test::waitForKeys(*main));
    const int before = position();
    test::pressKeys({QStringLiteral("alt+n")});
    EXPECT_EQ(position(), before + 1) << "Alt+N reaches the list window";
}

// Setup hidden by the program while the user works in another program: the
// other program keeps the keys, and a box raised next has no opener to go
// to.
TEST_F(KeysAfterCloseWindowTest, ADialogHiddenWhileTheProgramIsInactiveLeavesTheOtherProgramActive)
{
    test::StandInWindow standIn(QStringLiteral("Another program"), QRect(700, 500, 300, 200));
    ASSERT_NE(standIn.id(), 0u);
    ASSERT_TRUE(backToTheMainWindow());
    ASSERT_TRUE(runSetup([&](SetupDialog& setup) {
        ASSERT_TRUE(test::activateOnScreen(standIn.id()));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));
        ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        setup.reject();
        EXPECT_EQ(watcher()->openerOfClosed(), nullptr);
    }));
    test::settle(1000);
    EXPECT_TRUE(standInActive(standIn));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// The program busy for a moment; meanwhile the user presses Escape in Setup
// and clicks another program's window. Setup closes once the program runs
// on, before it has heard that the user left: the other program keeps the
// keys all the same.
TEST_F(KeysAfterCloseWindowTest, ADialogClosedAfterTheUserLeftWhileTheProgramWasBusyStaysLeft)
{
    test::StandInWindow standIn(QStringLiteral("Another program"), QRect(700, 500, 300, 200));
    ASSERT_NE(standIn.id(), 0u);
    ASSERT_TRUE(backToTheMainWindow());
    ASSERT_TRUE(runSetup([&](SetupDialog&) {
        // The user's key and click, from another process, while the
        // program is busy.
        QProcess::startDetached(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("sleep 0.2; xdotool key Escape; sleep 0.2; "
                                                  "xdotool windowactivate --sync %1")
                                       .arg(standIn.id())});
        QThread::msleep(1500);
        EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive)
            << "the program has not yet heard that the user left";
    }));
    test::settle(1000);
    EXPECT_TRUE(standInActive(standIn));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

} // namespace
