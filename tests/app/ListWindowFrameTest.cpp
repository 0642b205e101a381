// List windows as the main window frames them: the compact frame, Ctrl+F4,
// the active list window and the Edit hook. Run offscreen by CTest, and once
// more under a real X server with a window manager (ctrl_f4_under_wm.sh),
// where the key comes through the window system as a user presses it.
#include "app/SetupDialog.h"
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "sky/SkyChart.h"
#include "support/FixtureDatabase.h"
#include "support/ModalClicker.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

class ListWindowFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeProgramFolderFiles(dir.path());
        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        realSetup = window->showSetup;
        window->showSetup = [](QWidget*) {};
        window->load();
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return nextPick; };
        startSize = window->size();
        window->resize(1000, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    ObservingListWindow* open(const QString& name, int screenHeightTwips)
    {
        nextPick = dir.filePath(name);
        test::writeListTemplate(nextPick);
        test::insertEntries(nextPick, {test::Entry{1, {}, {}, QStringLiteral("M31")}});
        window->screenHeightTwips = [screenHeightTwips] { return screenHeightTwips; };
        window->openExistingList();
        QApplication::processEvents();
        QMdiSubWindow* active = window->mdiArea()->activeSubWindow();
        return active ? qobject_cast<ObservingListWindow*>(active->widget()) : nullptr;
    }

    // Four lists: more than the area shows at once when tiled.
    void openFourLists()
    {
        for (const QString& name : {QStringLiteral("a.svl"), QStringLiteral("b.svl"),
                                    QStringLiteral("c.svl"), QStringLiteral("d.svl")})
            ASSERT_NE(open(name, 12000), nullptr);
    }

    // Window > Tile.
    void tileLists()
    {
        window->findChild<QAction*>(QStringLiteral("mnuTile"))->trigger();
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<StelvaneMain> window;
    QString nextPick;
    QSize startSize; // the main window's restored size when it opens
    std::function<void(QWidget*)> realSetup;
};

QList<QMdiSubWindow*> frames(const StelvaneMain& window)
{
    return window.mdiArea()->subWindowList(QMdiArea::CreationOrder);
}

TEST_F(ListWindowFrameTest, CompactFrameHasNoMinMaxButtonNorSizingBorderAndStillStretches)
{
    ObservingListWindow* compact = open(QStringLiteral("low.svl"), 9000);
    ASSERT_NE(compact, nullptr);
    ASSERT_EQ(compact->kind(), ObservingListWindow::Kind::CurrentListFixed);
    auto* frame = qobject_cast<QMdiSubWindow*>(compact->parentWidget());
    const Qt::WindowFlags flags = frame->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint); // no sizing border
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    ObservingListWindow* standard = open(QStringLiteral("high.svl"), 12000);
    ASSERT_NE(standard, nullptr);
    auto* standardFrame = qobject_cast<QMdiSubWindow*>(standard->parentWidget());
    EXPECT_TRUE(standardFrame->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Maximised (as the area maximises a child), the compact window
    // stretches: its grid takes the width less the panel and the chart.
    window->resize(1200, 800);
    frame->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->width(), window->mdiArea()->viewport()->width());
    EXPECT_NEAR(compact->grdDataGrid()->width(), (frame->width() * 15 - 8205) / 15.0, 1.0);
    EXPECT_NEAR(compact->sky()->x(), (frame->width() * 15 - 4140) / 15.0, 1.0);
}

// Each new list window opens at the left edge below the title bars of those
// already open, so none of them is hidden: the title bar of every window
// stays clear of every window opened after it. A freed top below the others
// is taken again.
TEST_F(ListWindowFrameTest, NewListWindowsOpenAtTheLeftBelowTheOpenOnes)
{
    for (const QString& name :
         {QStringLiteral("one.svl"), QStringLiteral("two.svl"), QStringLiteral("three.svl")}) {
        ASSERT_NE(open(name, 12000), nullptr);
        const QList<QMdiSubWindow*> opened = frames(*window);
        for (qsizetype i = 0; i < opened.size(); ++i) {
            SCOPED_TRACE(opened[i]->windowTitle().toStdString());
            EXPECT_EQ(opened[i]->x(), 0);
            const QRect titleBar(opened[i]->x(), opened[i]->y(), opened[i]->width(),
                                 opened[i]->widget()->y());
            for (qsizetype later = i + 1; later < opened.size(); ++later)
                EXPECT_FALSE(opened[later]->geometry().intersects(titleBar))
                    << opened[later]->windowTitle().toStdString();
        }
    }
    const QList<QMdiSubWindow*> opened = frames(*window);
    const int lowestTop = opened[2]->y();
    ASSERT_TRUE(opened[2]->close());
    ASSERT_NE(open(QStringLiteral("four.svl"), 12000), nullptr);
    EXPECT_EQ(frames(*window).last()->pos(), QPoint(0, lowestTop));
}

// Window > Tile puts the lists one below the other, as wide as the area and
// never lower than their minimum height; the area scrolls to the ones past
// its edge, also in the small window the program starts with.
TEST_F(ListWindowFrameTest, TileKeepsEveryListAtItsMinimumHeightAndScrollsToTheRest)
{
    ASSERT_NO_FATAL_FAILURE(openFourLists());
    QAction* tile = window->findChild<QAction*>(QStringLiteral("mnuTile"));
    ASSERT_NE(tile, nullptr);
    QMdiArea* area = window->mdiArea();
    for (const QSize size : {startSize, QSize(1000, 800)}) {
        SCOPED_TRACE(size.height());
        window->resize(size);
        QApplication::processEvents();
        tile->trigger();
        QApplication::processEvents();

        const QList<QMdiSubWindow*> tiled = frames(*window);
        int top = 0;
        for (QMdiSubWindow* frame : tiled) {
            SCOPED_TRACE(frame->windowTitle().toStdString());
            EXPECT_EQ(frame->pos(), QPoint(0, top));
            EXPECT_GE(frame->height(), frame->minimumHeight());
            EXPECT_EQ(frame->width(), std::max(area->viewport()->width(), frame->minimumWidth()));
            top = frame->geometry().bottom() + 1;
        }
        ASSERT_GT(top, area->viewport()->height());
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_LE(tiled.last()->geometry().bottom(), area->viewport()->height() - 1);
    }
}

// Window > Cascade stacks the lists from the area's visible top left corner,
// also when Tile left the area scrolled down to its last list.
TEST_F(ListWindowFrameTest, CascadeStartsAtTheVisibleTopLeftCornerAlsoWhenScrolled)
{
    ASSERT_NO_FATAL_FAILURE(openFourLists());
    QMdiArea* area = window->mdiArea();
    tileLists();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(area->verticalScrollBar()->value(), 0);

    window->findChild<QAction*>(QStringLiteral("mnuCascade"))->trigger();
    QApplication::processEvents();
    QPoint corner(area->viewport()->width(), area->viewport()->height());
    for (const QMdiSubWindow* frame : frames(*window)) {
        SCOPED_TRACE(frame->windowTitle().toStdString());
        // Every title bar in view.
        EXPECT_GE(frame->y(), 0);
        EXPECT_GE(frame->x(), 0);
        EXPECT_LE(frame->y() + frame->widget()->y(), area->viewport()->height());
        corner = QPoint(std::min(corner.x(), frame->x()), std::min(corner.y(), frame->y()));
    }
    EXPECT_EQ(corner, QPoint(0, 0));
}

// Window > Cascade shows every list's title bar, with the active list in
// front, also after an earlier list was clicked and so stacked over a later
// one: no title bar lies under a window further down the stack.
TEST_F(ListWindowFrameTest, CascadeShowsEveryTitleBarWithTheActiveListInFront)
{
    QMdiArea* area = window->mdiArea();
    const auto titleBar = [](const QMdiSubWindow* frame) {
        return QRect(frame->x(), frame->y(), frame->width(), frame->widget()->y());
    };
    const auto clickTitleBar = [&](QMdiSubWindow* frame) {
        QTest::mouseClick(frame, Qt::LeftButton, {},
                          QPoint(frame->width() / 2, frame->widget()->y() / 2));
        QApplication::processEvents();
    };
    // Every point along the middle of each title bar shows that window.
    const auto everyTitleBarShows = [&] {
        for (QMdiSubWindow* frame : frames(*window)) {
            SCOPED_TRACE(frame->windowTitle().toStdString());
            const QRect bar = titleBar(frame);
            ASSERT_GT(bar.height(), 0);
            EXPECT_GE(bar.top(), 0);
            EXPECT_LE(bar.bottom(), area->viewport()->height() - 1);
            for (int x = bar.left() + 2; x < bar.right() - 2; x += 8) {
                const QPoint at(x, bar.center().y());
                QWidget* shown = area->viewport()->childAt(at);
                while (shown && !qobject_cast<QMdiSubWindow*>(shown))
                    shown = shown->parentWidget();
                ASSERT_EQ(shown, frame) << "covered at " << x << "," << at.y() << " by "
                                        << (shown ? shown->windowTitle().toStdString() : "none");
            }
        }
    };

    ObservingListWindow* first = open(QStringLiteral("first.svl"), 12000);
    ObservingListWindow* second = open(QStringLiteral("second.svl"), 12000);
    ASSERT_TRUE(first && second);
    QMdiSubWindow* firstFrame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    clickTitleBar(firstFrame);
    ASSERT_EQ(area->activeSubWindow(), firstFrame);
    ASSERT_NE(open(QStringLiteral("third.svl"), 12000), nullptr);
    QAction* cascade = window->findChild<QAction*>(QStringLiteral("mnuCascade"));

    // Then the second list, in the middle, is made active and cascaded again.
    for (const int activeIndex : {2, 1}) {
        SCOPED_TRACE(activeIndex);
        QMdiSubWindow* active = frames(*window)[activeIndex];
        if (area->activeSubWindow() != active)
            clickTitleBar(active);
        ASSERT_EQ(area->activeSubWindow(), active);
        cascade->trigger();
        QApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), active);
        EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), active);
        ASSERT_NO_FATAL_FAILURE(everyTitleBarShows());
        // The active window, in front, is also last in the cascade.
        for (const QMdiSubWindow* frame : frames(*window))
            EXPECT_LE(frame->y(), active->y()) << frame->windowTitle().toStdString();
        // Still a cascade: no two lists at one place.
        const QList<QMdiSubWindow*> all = frames(*window);
        for (qsizetype i = 0; i < all.size(); ++i)
            for (qsizetype j = i + 1; j < all.size(); ++j)
                EXPECT_NE(all[i]->pos(), all[j]->pos());
    }
}

// With the lists tiled, one title bar below the lowest would be out of view:
// a new list opens at the visible top instead, never exactly on an open one.
TEST_F(ListWindowFrameTest, ANewListThatWouldOpenOutOfViewOpensAtTheTop)
{
    ASSERT_NO_FATAL_FAILURE(openFourLists());
    QMdiArea* area = window->mdiArea();
    tileLists();
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled to the last list" : "at the top");
        if (scrolled)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QApplication::processEvents();
        const QList<QMdiSubWindow*> before = frames(*window);
        ASSERT_NE(open(scrolled ? QStringLiteral("f.svl") : QStringLiteral("e.svl"), 12000),
                  nullptr);
        const QMdiSubWindow* added = frames(*window).last();
        EXPECT_EQ(added->x(), 0);
        EXPECT_GE(added->y(), 0);
        EXPECT_LE(added->y() + added->widget()->y(), area->viewport()->height());
        for (const QMdiSubWindow* other : before)
            EXPECT_NE(added->pos(), other->pos()) << other->windowTitle().toStdString();
    }
}

// A marker colour chosen in Setup shows on the open lists' charts at once,
// while Setup is still open, not at the chart's next minute tick.
TEST_F(ListWindowFrameTest, AMarkerColourChosenInSetupShowsOnTheOpenChartsAtOnce)
{
    ObservingListWindow* first = open(QStringLiteral("first.svl"), 12000);
    ObservingListWindow* second = open(QStringLiteral("second.svl"), 9000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QColor chosen(20, 200, 90);
    ASSERT_NE(first->sky()->style().marker, chosen);

    std::vector<QColor> whileOpen;
    test::ModalClicker clicker;
    clicker.answer(QStringLiteral("SetupDialog"), [&](QDialog& dialog) {
        auto& setup = static_cast<SetupDialog&>(dialog);
        setup.setColorPicker([&](const QColor&, QWidget*) { return chosen; });
        setup.findChild<QPushButton*>(QStringLiteral("cmdColor"))->click();
        whileOpen = {first->sky()->style().marker, second->sky()->style().marker};
        setup.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    window->showSetup = realSetup;
    window->findChild<QAction*>(QStringLiteral("mnuSetup"))->trigger();

    EXPECT_EQ(whileOpen, (std::vector<QColor>{chosen, chosen}));
    EXPECT_EQ(colorFromSetting(state.Setup.ObjectColor), chosen);
}

TEST_F(ListWindowFrameTest, ActiveChildIsTheListWindowAndEditOpensTheEditorOnIt)
{
    EXPECT_EQ(window->activeListWindow(), nullptr);
    ObservingListWindow* list = open(QStringLiteral("a.svl"), 12000);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window->activeListWindow(), list);
    QString edited;
    bool timerOff = false;
    window->showListEditor = [&](ListWindow& l) {
        edited = l.txtDataSource();
        timerOff = !l.altitudeTimerEnabled();
    };
    list->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->click();
    EXPECT_EQ(edited, list->txtDataSource());
    EXPECT_TRUE(timerOff);
    EXPECT_TRUE(list->altitudeTimerEnabled());
}

// Presses Ctrl+F4 as the user does: through the X server when one runs (the
// window manager sees the key first), else straight to the focused control.
void pressCtrlF4(QWidget* focused)
{
    if (test::underWindowManager()) {
        test::pressKeys({QStringLiteral("ctrl+F4")});
        return;
    }
    QTest::keyClick(focused, Qt::Key_F4, Qt::ControlModifier);
}

TEST_F(ListWindowFrameTest, CtrlF4ClosesTheActiveListWindowIntoTheRecentLists)
{
    ObservingListWindow* first = open(QStringLiteral("first.svl"), 12000);
    ObservingListWindow* second = open(QStringLiteral("second.svl"), 12000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QString path = second->txtDataSource();
    window->activateWindow();
    second->grdDataGrid()->setFocus();
    if (test::underWindowManager()) {
        ASSERT_TRUE(test::waitForKeys(*window));
    }
    pressCtrlF4(second->grdDataGrid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    ASSERT_FALSE(state.MRUList.empty());
    EXPECT_EQ(state.MRUList[0].path, path);
    QFile mru(dir.filePath(QStringLiteral("STVLMRU.dat")));
    ASSERT_TRUE(mru.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mru.readAll().contains("second.svl"));
    EXPECT_EQ(state.OpenListCount, 1);
}

} // namespace
