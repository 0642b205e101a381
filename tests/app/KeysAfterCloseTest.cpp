// Where the keys go when a dialog of the main window closes, under a real
// window manager: back to the main window while the user works in the
// program, and nowhere of the program's while the user works in another.
#include "app/SetupDialog.h"
#include "listwindow/ClearGoto.h"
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
#include <optional>

using namespace stelvane;

namespace {

// A dialog is acted in once it has the keys.
bool hasTheKeys(const QWidget& dialog)
{
    return dialog.isActiveWindow() && test::keysGoTo(dialog);
}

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
        test::WhenModal<SetupDialog> setup([&act](SetupDialog& dialog) {
            act(dialog);
            // A step that failed inside leaves Setup open: closed, the case
            // ends and reports it.
            if (::testing::Test::HasFatalFailure() && dialog.isVisible())
                dialog.reject();
        });
        setup.ready = hasTheKeys;
        main->showSetup(main.get());
        return setup.acted() ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "Setup never had the keys";
    }

    // Another program's window on the screen, then the main window active
    // again.
    void openAnotherProgram()
    {
        standIn.emplace(QStringLiteral("Another program"), QRect(700, 500, 300, 200));
        ASSERT_NE(standIn->id(), 0u);
        ASSERT_TRUE(backToTheMainWindow());
    }

    // The other program's window, active: the user works there.
    bool standInActive() const
    {
        return standIn && standIn->id() != 0 &&
               test::rootWindows("_NET_ACTIVE_WINDOW").value(0) == standIn->id();
    }

    // Back in the main window, the list window takes the next key.
    void expectKeysBackInTheList()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->isActiveWindow(); }, 3000));
        ASSERT_TRUE(test::waitForKeys(*main));
        const int before = position();
        test::pressKeys({QStringLiteral("alt+n")});
        EXPECT_EQ(position(), before + 1) << "Alt+N reaches the list window";
    }

    // A second later, the other program still has the keys and no window of
    // the program is active.
    void expectLeftWithTheOtherProgram()
    {
        test::settle(1000);
        EXPECT_TRUE(standInActive());
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
    }

    // The main window active again after another program's window showed.
    bool backToTheMainWindow() const
    {
        return test::activateOnScreen(*main, 3000) && test::waitForKeys(*main);
    }

    // Clear Go Marks, ALL Objects, typed by the user: the dialog closes and
    // the program goes on clearing the mark of every entry, which takes a
    // while on a long list (here half a second an entry). meanwhile runs in
    // another process after the key; atTheEnd, as the last mark is cleared.
    void clearAllGoMarksSlowly(const QString& meanwhile, const std::function<void()>& atTheEnd)
    {
        const int entries = list->datPrimary()->recordCount();
        int cleared = 0;
        QObject slowClearing;
        QObject::connect(list->datPrimary(), &Records::rowEdited, &slowClearing, [&](int) {
            QThread::msleep(500);
            if (++cleared == entries && atTheEnd)
                atTheEnd();
        });
        test::WhenModal<ClearGoto> confirm([&](ClearGoto& dialog) {
            QString typed = QStringLiteral("xdotool key alt+a");
            if (!meanwhile.isEmpty())
                typed += QStringLiteral("; ") + meanwhile;
            QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), typed});
            // Should the key never come, the dialog closes all the same and
            // the case reports it.
            QTimer::singleShot(5000, &dialog, [&dialog] { dialog.reject(); });
        });
        confirm.ready = hasTheKeys;
        test::pressKeys({QStringLiteral("alt+m")});
        ASSERT_TRUE(confirm.waitUntilDone());
        ASSERT_TRUE(confirm.acted()) << "Clear Go Marks never asked";
        ASSERT_TRUE(QTest::qWaitFor([&] { return cleared == entries; }, 5000));
        EXPECT_EQ(state.ClearGotoChoice, QStringLiteral("All"));
    }

    int position() const { return list->datPrimary()->currentRow() + 1; }

    ActiveAfterClose* watcher() const { return main->findChild<ActiveAfterClose*>(); }

    ObservingListWindow* list = nullptr;
    std::optional<test::StandInWindow> standIn;
};

// Setup closed by Escape while the user works in the program: the main
// window is active again and the list window takes the next key.
TEST_F(KeysAfterCloseWindowTest, SetupClosedByEscapeGivesTheKeysBackToTheMainWindow)
{
    ASSERT_TRUE(runSetup([](SetupDialog&) { test::pressKeys({QStringLiteral("Escape")}); }));
    expectKeysBackInTheList();
}

// Setup hidden by the program while the user works in another program: the
// other program keeps the keys, and a box raised next has no opener to go
// to.
TEST_F(KeysAfterCloseWindowTest, ADialogHiddenWhileTheProgramIsInactiveLeavesTheOtherProgramActive)
{
    ASSERT_NO_FATAL_FAILURE(openAnotherProgram());
    ASSERT_TRUE(runSetup([&](SetupDialog& setup) {
        ASSERT_TRUE(test::activateOnScreen(standIn->id()));
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));
        ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationInactive);
        setup.reject();
        EXPECT_EQ(watcher()->openerOfClosed(), nullptr);
    }));
    expectLeftWithTheOtherProgram();
}

// The program busy for a moment; meanwhile the user presses Escape in Setup
// and clicks another program's window. Setup closes once the program runs
// on, before it has heard that the user left: the other program keeps the
// keys all the same.
TEST_F(KeysAfterCloseWindowTest, ADialogClosedAfterTheUserLeftWhileTheProgramWasBusyStaysLeft)
{
    ASSERT_NO_FATAL_FAILURE(openAnotherProgram());
    ASSERT_TRUE(runSetup([&](SetupDialog&) {
        // The user's key and click, from another process, while the
        // program is busy.
        QProcess::startDetached(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("sleep 0.2; xdotool key Escape; sleep 0.2; "
                                                  "xdotool windowactivate --sync %1")
                                       .arg(standIn->id())});
        QThread::msleep(1500);
        EXPECT_TRUE(standInActive()) << "the user left while the program was busy";
        EXPECT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive)
            << "the program has not yet heard that the user left";
    }));
    expectLeftWithTheOtherProgram();
}

// Clear Go Marks, ALL Objects, the user leaving for another program while
// the marks are cleared: once they are, the other program keeps the keys.
TEST_F(KeysAfterCloseWindowTest, ACommandRunningOnAfterItsDialogClosedLeavesTheUserWhereTheyWent)
{
    ASSERT_NO_FATAL_FAILURE(openAnotherProgram());
    ASSERT_TRUE(test::focusOn(list->grdDataGrid()));

    bool leftWhileBusy = false;
    ASSERT_NO_FATAL_FAILURE(clearAllGoMarksSlowly(
        QStringLiteral("sleep 0.3; xdotool windowactivate --sync %1").arg(standIn->id()),
        [&] { leftWhileBusy = standInActive(); }));
    EXPECT_TRUE(leftWhileBusy) << "the user left while the marks were cleared";
    expectLeftWithTheOtherProgram();
}

// The same with the user staying in the program: the main window takes the
// next key once the marks are cleared.
TEST_F(KeysAfterCloseWindowTest, ACommandRunningOnAfterItsDialogClosedGivesTheKeysBack)
{
    ASSERT_NO_FATAL_FAILURE(clearAllGoMarksSlowly({}, {}));
    expectKeysBackInTheList();
}

} // namespace
