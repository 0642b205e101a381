// Ctrl+H, the Tools item and the tool button open one hand control, which
// later presses bring forward.
#include "app/HandControlCommand.h"

#include "app/StelvaneMain.h"
#include "handcontrol/HandControl.h"
#include "sky/SkyChart.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace stelvane;

TEST(HandControlCommandTest, CtrlHTwiceGivesOneWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeCatalogDatabase(dir.filePath(QStringLiteral("Stelvane.mdb")),
                               QStringLiteral("MessierObjects"), {});
    // The user catalog: a fixture file with the catalog tables (UserObjects among them).
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
    test::writeCatalogDatabase(dir.filePath(QStringLiteral("Data/StelvaneUserList.mdb")),
                               QStringLiteral("UserObjects"), {});
    ProgramState state;
    test::RecordingMessenger messages;
    StelvaneMain window(state, ProgramFolder(dir.path()), messages);
    window.showSetup = [](QWidget*) {};
    window.load();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.action(QStringLiteral("mnuHHC"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_H));

    EXPECT_EQ(openHandControl(window), nullptr);
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    HandControl* first = openHandControl(window);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
    window.findChild<QToolButton*>(QStringLiteral("cmdHHC"))->click();
    EXPECT_EQ(window.findChildren<HandControl*>().size(), 1);
    EXPECT_EQ(openHandControl(window), first);

    // A marker colour changed in Setup shows on its chart at once.
    state.Setup.ObjectColor = 0x00FF00;
    emit window.setupChanged();
    EXPECT_EQ(first->chart()->style().marker, QColor(0, 255, 0));

    // Closed and opened again, the window counts on from the ticks the
    // closed one had counted since its last rebuild.
    for (int tick = 0; tick < 5; ++tick)
        first->tick();
    ASSERT_EQ(first->refreshCycle().ticks(), 5);
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openHandControl(window), nullptr);
    window.action(QStringLiteral("mnuHHC"))->trigger();
    HandControl* second = openHandControl(window);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->refreshCycle().ticks(), 5);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}
