#include "app/PrintCommands.h"

#include "app/StelvaneMain.h"
#include "printing/AlignStars.h"
#include "support/RecordingMessenger.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class PrintCommandsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ProgramState state;
    test::RecordingMessenger messages;
    StelvaneMain window{state, ProgramFolder(dir.path()), messages};
};

} // namespace

TEST_F(PrintCommandsTest, PrintWithoutAnActiveListWindowSaysSoAndOpensNothing)
{
    // Print is enabled while a list is open, but the active child may be
    // another window.
    window.setListCommandsEnabled(true);
    window.mdiArea()->addSubWindow(new QWidget)->show();
    window.action(QStringLiteral("mnuPrint"))->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Print"));
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("active list window")));
}

TEST_F(PrintCommandsTest, TheAlignmentWindowOpensOnceAndClosesWithItsButton)
{
    window.show();
    window.findChild<QToolButton*>(QStringLiteral("cmdAlignStars"))->click();
    AlignStars* first = window.printCommands()->alignStars();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Alignment Stars"));
    window.action(QStringLiteral("mnuAlignStars"))->trigger();
    EXPECT_EQ(window.printCommands()->alignStars(), first);
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), first);

    first->button(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.printCommands()->alignStars(), nullptr);
    EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}
