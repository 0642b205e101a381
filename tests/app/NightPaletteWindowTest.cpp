// The night palette on what the program draws itself, seen on the screen
// under a real window manager: the title bars and borders of the windows
// inside the main window, a dialog's focused button, a box's text cursor.
#include "listwindow/ObservingListWindow.h"
#include "support/MainWindowOnList.h"
#include "support/ScreenGrab.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <map>

using namespace stelvane;

namespace {

// A child window's title bar and border as the screen shows them, with
// everything else transparent: its contents (the charts follow the clock)
// and whatever other child windows cover.
QImage decoration(QMdiSubWindow* child)
{
    QImage image = test::onScreen(child).convertToFormat(QImage::Format_ARGB32);
    // The style rounds the title bar's top corners off: what shows there is
    // another window's.
    QRegion shown = child->mask().isEmpty() ? QRegion(child->rect()) : child->mask();
    shown -= child->widget()->geometry();
    const QList<QMdiSubWindow*> stack =
        child->mdiArea()->subWindowList(QMdiArea::StackingOrder); // bottom first
    for (qsizetype i = stack.indexOf(child) + 1; i < stack.size(); ++i)
        if (stack[i]->isVisible())
            shown -= stack[i]->geometry().translated(-child->pos());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!shown.contains(QPoint(x, y)))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// The title bar alone: the strip above the window's contents.
QImage titleBar(QMdiSubWindow* child)
{
    return decoration(child).copy(0, 0, child->width(), child->widget()->geometry().top());
}

// The colour most pixels shown have.
QColor commonest(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return counts.empty() ? QColor() : QColor(best->first);
}

// Pixels shown that are neither the red scheme's black and reds nor a blend
// of them: every one has no green and no blue.
int foreignPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qAlpha(p) == 255 && (qGreen(p) != 0 || qBlue(p) != 0);
        }
    return count;
}

int shownPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255;
    return count;
}

class NightPaletteWindow : public test::MainWindowOnList
{
protected:
    // The main window with two lists and the alignment window open, the
    // alignment window active.
    void openThreeChildren()
    {
        ASSERT_NO_FATAL_FAILURE(showMainWindow({test::Entry{1, {}, {}, QStringLiteral("M31")}}));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        const QString second = dir.filePath(QStringLiteral("winter.svl"));
        test::writeListTemplate(second);
        ASSERT_NE(openList(), nullptr);
        listPath = second;
        ASSERT_NE(openList(), nullptr);
        main->action(QStringLiteral("mnuAlignStars"))->trigger();
        test::settle(600);
        children = main->mdiArea()->subWindowList();
        ASSERT_EQ(children.size(), 3);
        // The alignment window in the far corner, where the lists' title
        // bars do not cover its own.
        QMdiSubWindow* align = children.last();
        const QSize area = main->mdiArea()->viewport()->size();
        align->move(area.width() - align->width(), area.height() - align->height());
        test::settle();
    }

    void switchPalette()
    {
        test::pressKeys({QStringLiteral("ctrl+r")});
        test::settle(400);
    }

    QList<QMdiSubWindow*> children;
};

// Every title bar the program draws takes the red scheme's caption colours at
// each switch, the active one and the inactive ones, also after another
// child was activated at night; and two switches leave every title bar and
// border as it was.
TEST_F(NightPaletteWindow, ChildTitleBarsFollowEverySwitch)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(openThreeChildren());
    const QList<QMdiSubWindow*> stacking = main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    std::map<QMdiSubWindow*, QImage> day;
    for (QMdiSubWindow* child : children)
        day[child] = decoration(child);

    const auto checkRed = [this](const char* when) {
        SCOPED_TRACE(when);
        QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        int seen = 0;
        for (QMdiSubWindow* child : children) {
            SCOPED_TRACE(child->windowTitle().toStdString());
            const QImage bar = titleBar(child);
            if (shownPixels(bar) < 200 && child != active)
                continue; // covered by the active child
            ++seen;
            EXPECT_EQ(commonest(bar).name(),
                      (child == active ? QColor(64, 0, 0) : QColor(0, 0, 0)).name());
            EXPECT_EQ(foreignPixels(decoration(child)), 0);
        }
        EXPECT_GE(seen, 2);
    };
    const auto checkAsBefore = [this, &day](const char* when) {
        SCOPED_TRACE(when);
        for (QMdiSubWindow* child : children) {
            SCOPED_TRACE(child->windowTitle().toStdString());
            EXPECT_EQ(test::differentPixels(decoration(child), day[child]), 0);
        }
    };

    switchPalette();
    checkRed("on");
    switchPalette();
    checkAsBefore("off");

    // Another child activated while the palette is on.
    switchPalette();
    main->mdiArea()->setActiveSubWindow(children.first());
    test::settle();
    checkRed("another child active");
    for (QMdiSubWindow* child : stacking) // bottom first, as they were
        main->mdiArea()->setActiveSubWindow(child);
    test::settle();
    switchPalette();
    checkAsBefore("off again");
}

// A dialog opened by a click shows which button has the focus at once, in
// both palettes: the button looks as it does once Tab has moved the focus
// away and back.
TEST_F(NightPaletteWindow, ADialogShowsItsFocusedButtonFromTheStart)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(showMainWindow({test::Entry{1, {}, {}, QStringLiteral("M31")}}));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ObservingListWindow* list = openList();
    ASSERT_NE(list, nullptr);
    auto* clear = list->findChild<QPushButton*>(QStringLiteral("cmdClearGoto"));
    ASSERT_NE(clear, nullptr);

    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        if (night)
            switchPalette();
        QImage atOpen, afterTab, unfocused;
        bool seen = false;
        test::WhenModal<QDialog> look(
            [&](QDialog& dialog) {
                seen = true;
                test::settle();
                auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                if (button && dialog.isAncestorOf(button) && test::waitForKeys(dialog)) {
                    atOpen = test::onScreen(button);
                    test::pressKeys({QStringLiteral("Tab")});
                    unfocused = test::onScreen(button);
                    test::pressKeys({QStringLiteral("shift+Tab")});
                    afterTab = test::onScreen(button);
                }
                dialog.reject();
            },
            50);
        test::clickAt(clear, clear->rect().center());
        test::settle();
        ASSERT_TRUE(seen);
        ASSERT_FALSE(atOpen.isNull()) << "a button of the dialog has the focus";
        EXPECT_GE(test::clearlyDifferent(unfocused, afterTab), 20) << "the focus is marked";
        EXPECT_TRUE(atOpen == afterTab) << "marked from the start";
    }
}

// The text cursor of a box is drawn in the text colour of the red scheme,
// not inverted into light cyan.
TEST_F(NightPaletteWindow, TheTextCursorTakesTheTextColour)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    ASSERT_NO_FATAL_FAILURE(showMainWindow({}));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QLineEdit* box = nullptr;
    for (QLineEdit* candidate : main->findChildren<QLineEdit*>())
        if (candidate->isVisible() && !candidate->isReadOnly() && candidate->isEnabled()) {
            box = candidate;
            break;
        }
    ASSERT_NE(box, nullptr);
    test::clickAt(box, box->rect().center());
    ASSERT_TRUE(box->hasFocus());
    switchPalette();
    const QColor ink = box->palette().color(QPalette::Text);
    const QColor base = box->palette().color(QPalette::Base);
    ASSERT_NE(ink, base);

    // The cursor blinks: pictures over a little more than one period.
    const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    int inkedColumns = 0;
    int cyan = 0;
    for (int shot = 0; shot < 12; ++shot) {
        const QImage image = test::onScreen(box);
        for (int x = std::max(0, cursor.left()); x <= cursor.right() && x < image.width(); ++x) {
            int inked = 0;
            for (int y = cursor.top(); y <= cursor.bottom() && y < image.height(); ++y) {
                const QColor p = image.pixelColor(x, y);
                inked += p == ink;
                cyan += p.green() > 200 && p.blue() > 200;
            }
            // A whole column: the dotted focus frame inks every other pixel.
            inkedColumns += inked >= cursor.height() - 3;
        }
        QTest::qWait(120);
    }
    EXPECT_EQ(cyan, 0);
    EXPECT_GT(inkedColumns, 0) << "the cursor is seen";
    switchPalette();
}

} // namespace
