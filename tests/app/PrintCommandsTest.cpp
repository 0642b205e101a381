#include "app/PrintCommands.h"

#include "app/StelvaneMain.h"
#include "core/OpenLists.h"
#include "printing/AlignStars.h"
#include "printing/PrintDialogs.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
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

TEST_F(PrintCommandsTest, OnePrintDialogAtATimeAlsoAfterTheWindowWasReopened)
{
    window.show();
    QAction* align = window.action(QStringLiteral("mnuAlignStars"));
    align->trigger();
    window.printCommands()->alignStars()->button(QStringLiteral("cmdPrint"))->click();
    AlignPrintOptions* first = window.printCommands()->alignStars()->printDialog();
    ASSERT_NE(first, nullptr);

    // The dialog stays open while its window is closed and opened anew.
    window.printCommands()->alignStars()->button(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    align->trigger();
    AlignStars* second = window.printCommands()->alignStars();
    ASSERT_NE(second, nullptr);
    second->button(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(second->printDialog(), first);
    EXPECT_EQ(window.findChildren<AlignPrintOptions*>().size(), 1);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(PrintCommandsTest, OpeningTheMaximisedAlignmentWindowKeepsItMaximised)
{
    window.resize(1200, 900);
    window.show();
    QToolButton* tool = window.findChild<QToolButton*>(QStringLiteral("cmdAlignStars"));
    tool->click();
    QMdiSubWindow* frame = window.mdiArea()->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    // Another child in front, then the tool button and the menu item.
    window.mdiArea()->addSubWindow(new QWidget)->show();
    for (const auto& open : std::initializer_list<std::function<void()>>{
             [tool] { tool->click(); },
             [this] { window.action(QStringLiteral("mnuAlignStars"))->trigger(); }}) {
        open();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.mdiArea()->activeSubWindow(), frame);
        EXPECT_TRUE(frame->isMaximized());
    }
    frame->showMinimized();
    tool->click();
    EXPECT_FALSE(frame->isMinimized());
}

TEST_F(PrintCommandsTest, TheChartDateDialogOpensCentredOnTheAlignmentWindow)
{
    window.resize(1200, 900);
    window.show();
    window.action(QStringLiteral("mnuAlignStars"))->trigger();
    AlignStars* align = window.printCommands()->alignStars();
    ASSERT_NE(align, nullptr);
    // Away from the middle of the main window, where a dialog centres itself,
    // and where the dialog still fits on the (offscreen: 800 by 600) screen.
    window.mdiArea()->activeSubWindow()->move(100, 50);
    QCoreApplication::processEvents();

    QPoint dialogCentre;
    test::WhenModal<QWidget> look([&](QWidget& dialog) {
        dialogCentre = dialog.mapToGlobal(dialog.rect().center());
        dialog.close();
    });
    align->findChild<QPushButton*>(QStringLiteral("cmdUserDate"))->click();
    ASSERT_TRUE(look.acted());
    const QPoint windowCentre = align->mapToGlobal(align->rect().center());
    EXPECT_LE((dialogCentre - windowCentre).manhattanLength(), 4)
        << dialogCentre.x() << "," << dialogCentre.y() << " against " << windowCentre.x() << ","
        << windowCentre.y();
}

// In a main window smaller than the alignment window, the window opens
// wholly in view at the area's top left, the scroll bars reaching the rest,
// and they go with it when it closes. Offscreen, and once more under a
// window manager.
TEST_F(PrintCommandsTest, WindowManagerTheAlignmentWindowOpensInViewInASmallMainWindow)
{
    window.resize(600, 520);
    window.show();
    test::settle();
    window.action(QStringLiteral("mnuAlignStars"))->trigger();
    test::settle();
    QMdiArea* area = window.mdiArea();
    QMdiSubWindow* frame = area->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->width(), area->viewport()->width());
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    // Closed after the user scrolled to its far corner and back to its top
    // left one.
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        bar->setValue(bar->maximum());
        test::settle(50);
        bar->setValue(bar->minimum());
    }
    test::settle();
    window.printCommands()->alignStars()->button(QStringLiteral("cmdClose"))->click();
    test::settle();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

// "Print Alignment Chart" opens centred on the alignment window whose Print
// button opened it, as the chart date dialog does, though it belongs to the
// main window (it may outlive the alignment window). Offscreen, and once
// more under a window manager, which frames the dialog.
TEST_F(PrintCommandsTest, WindowManagerThePrintDialogOpensCentredOnTheAlignmentWindow)
{
    window.resize(1200, 900);
    window.show();
    // Placed by the window manager first, as a user sees it before clicking.
    test::settle();
    window.action(QStringLiteral("mnuAlignStars"))->trigger();
    AlignStars* align = window.printCommands()->alignStars();
    ASSERT_NE(align, nullptr);
    // Away from the middle of the main window, where a dialog centres itself,
    // and where the dialog still fits on the (offscreen: 800 by 600) screen.
    window.mdiArea()->activeSubWindow()->move(100, 50);
    QCoreApplication::processEvents();

    align->button(QStringLiteral("cmdPrint"))->click();
    AlignPrintOptions* dialog = align->printDialog();
    ASSERT_NE(dialog, nullptr);
    test::settle();
    EXPECT_EQ(dialog->parentWidget(), &window);
    // Frame and all, under a window manager.
    const QPoint dialogCentre = dialog->frameGeometry().center();
    const QPoint windowCentre = align->mapToGlobal(align->rect().center());
    EXPECT_LE((dialogCentre - windowCentre).manhattanLength(), 4)
        << dialogCentre.x() << "," << dialogCentre.y() << " against " << windowCentre.x() << ","
        << windowCentre.y();
    dialog->close();
}

// Alt and a letter through the X server: the alignment window's "&Toggle
// Names" and "&Print" win over the main window's "&Tools" menu and "Get
// Scope &Position" while the alignment window is the active one.
TEST(AlignmentWindowKeysTest, AltTAndAltPPressTheAlignmentWindowsButtons)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir dir;
    test::writeProgramFolderFiles(dir.path());
    ProgramState state;
    test::RecordingMessenger messages;
    StelvaneMain window{state, ProgramFolder(dir.path()), messages};
    window.showSetup = [](QWidget*) {};
    window.load();
    window.resize(1200, 900);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.action(QStringLiteral("mnuAlignStars"))->trigger();
    AlignStars* align = window.printCommands()->alignStars();
    ASSERT_NE(align, nullptr);
    test::settle();
    if (test::underWindowManager()) {
        ASSERT_TRUE(test::waitForKeys(*align));
    }
    ASSERT_TRUE(align->showNames());

    test::pressKeys({QStringLiteral("alt+t")});
    EXPECT_FALSE(align->showNames());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // no Tools menu
    test::pressKeys({QStringLiteral("alt+t")});
    EXPECT_TRUE(align->showNames());

    test::pressKeys({QStringLiteral("alt+p")});
    ASSERT_NE(align->printDialog(), nullptr);
    EXPECT_TRUE(align->printDialog()->isVisible());
    align->printDialog()->close();
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

TEST_F(PrintCommandsTest, NoPdfReplacesAFileTheProgramUses)
{
    const QString list = dir.filePath(QStringLiteral("Six.svl"));
    openlists::open(state, QStringLiteral("Six.svl"), list);
    state.Setup.DataFolder = dir.filePath(QStringLiteral("Data/"));
    const QStringList inUse = window.printCommands()->context().filesInUse();
    const ProgramFolder folder(dir.path());
    for (const QString& used :
         {list, folder.file(QStringLiteral("Stelvane.ini")),
          folder.file(QStringLiteral("Filter.ini")), folder.file(QStringLiteral("STVLMRU.dat")),
          folder.suppliedFile(QStringLiteral("Stelvane.mdb")),
          dir.filePath(QStringLiteral("Data/StelvaneUserList.mdb"))})
        EXPECT_FALSE(fileInUseAt(used, inUse).isEmpty()) << used.toStdString();
    EXPECT_TRUE(fileInUseAt(dir.filePath(QStringLiteral("Six.pdf")), inUse).isEmpty());
}
