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

// The least width of a window about to show for which the window manager's
// title bar holds its whole title beside the window manager's buttons; 0
// for a window without a title. The window manager draws the title in its
// own theme's font, which it does not tell: it is taken as the desktop's
// title font in bold, and as a quarter wider again, for a theme font wider
// than the one the desktop names. Beside it goes room for the window's icon
// and three buttons at the left and right of the title bar, each taken as
// about as wide as the bar is high, with their gaps and padding: six times
// the top of the frame the window manager states for the window, else of a
// title bar of the font's height with a little padding. (Openbox's usual
// theme takes 104 px beside a title for a 20 px frame top.) A small box
// titled with the program's name would otherwise show only its first
// letter.
int widthForTitle(QWidget& window);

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

// Whether a top-level window stands on the screen and can take the keys:
// shown and not minimised.
bool standsOnScreen(const QWidget* window);

// Whether the window manager names another program's window as the active
// one: the user works there, whatever the program has yet to hear of it
// (the news waits in its queue while it is busy). False when it names none,
// or one of the program's own windows, also one the program has just
// destroyed; false off X11, and false under a window manager that does not
// list the active window among what it supports, or none at all (one that
// has exited can leave the name of its last active window behind).
bool anotherProgramIsActive();

} // namespace stelvane
