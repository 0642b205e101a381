#pragma once

#include <QMargins>
#include <QString>
#include <chrono>
#include <optional>

class QWidget;

namespace stelvane {

// The frame the window manager puts around a top-level window, as the
// window manager itself states it (left, top, right, bottom in pixels):
// nothing before it has framed the window, or on a desktop that does not
// say. Qt's own frameGeometry() can lag behind the window manager, and
// while the frame comes it reports stand-ins (1x1, the bare window).
std::optional<QMargins> windowManagerFrame(const QWidget& window);

// The frame around a shown top-level window: as the window manager states
// it, else as Qt knows it while that is a frame at all. Nothing for a
// hidden window or while no frame is known: Qt's own account lags while
// the frame comes, showing stand-ins (the bare window, 1x1, an earlier
// size), where a real frame is a few pixels wide.
std::optional<QMargins> shownFrame(const QWidget& window);

// The frame a window that is about to show will get: asked of the window
// manager before the window is mapped, waiting at most wait for its answer.
std::optional<QMargins> frameToCome(QWidget& window, std::chrono::milliseconds wait);

// Gives a top-level window no title on the screen when its title is empty.
// (The X platform otherwise titles such a window with the program's name.)
// Call it after the window has been created and before it shows.
void keepTitleEmpty(QWidget& window);

// Brings another program's top-level window whose whole title is title to
// the top and makes it active, as a task bar asks the window manager to,
// at the time of the user's last key or click in the program. False when
// there is no such window, or no way to ask: not on X11, or a window
// manager that does not list its windows or take such requests.
bool activateWindowTitled(const QString& title);

} // namespace stelvane
