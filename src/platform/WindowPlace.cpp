#include "platform/WindowPlace.h"

#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace stelvane {

namespace {

// The frame around a shown window (none offscreen, none for no window).
QMargins frameOf(const QWidget* window)
{
    return window ? shownFrame(*window).value_or(QMargins()) : QMargins();
}

// Puts a window about to show so that the middle of it and the frame it
// will get stands at centre. The frame is asked of the window manager once
// the window has its size, as fixed or free as it shows: the window
// manager frames a window it may resize otherwise (openbox gives it a
// taller bottom edge). A desktop that does not answer is taken to frame it
// as it framed likeWindow. The window itself is placed, not its frame: it
// lands where it is put whether or not the window manager has told Qt of
// the frame (Qt places a frame it does not know yet as if it had none).
void centreFramed(QWidget& window, QPoint centre, const QWidget* likeWindow)
{
    // A window laid out to its contents takes that size as it shows, in
    // the fonts and margins its style gives it then.
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    const QMargins frame = frameToCome(window, std::chrono::milliseconds(100))
                               .value_or(frameOf(likeWindow ? likeWindow->window() : nullptr));
    const QSize outer = window.size().grownBy(frame);
    QRect framed(centre - QPoint(outer.width() / 2, outer.height() / 2), outer);
    // Over a window near the edge of the screen, or partly off it, the box
    // stays whole on the screen; one larger than the screen keeps its title
    // bar and top left corner on it.
    const QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = window.screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        framed.moveRight(std::min(framed.right(), area.right()));
        framed.moveBottom(std::min(framed.bottom(), area.bottom()));
        framed.moveLeft(std::max(framed.left(), area.left()));
        framed.moveTop(std::max(framed.top(), area.top()));
    }
    window.setGeometry(QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

} // namespace

void centreOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    centreFramed(window, area.center(), owner);
}

void centreOn(QWidget& window, const QWidget& over)
{
    const QRect shown(over.mapToGlobal(QPoint(0, 0)), over.size());
    // A window of its own counts with its frame; a child window inside
    // another window is taken as it shows there.
    const QRect outer = over.isWindow() ? shown.marginsAdded(frameOf(&over)) : shown;
    centreFramed(window, outer.center(), &over);
}

void centreOverOwner(QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) {
        centreOnScreen(dialog);
        return;
    }
    centreOn(dialog, *owner);
}

} // namespace stelvane
