#pragma once

#include <QMargins>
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

// The frame a window that is about to show will get: asked of the window
// manager before the window is mapped, waiting at most wait for its answer.
std::optional<QMargins> frameToCome(QWidget& window, std::chrono::milliseconds wait);

// Gives a top-level window no title on the screen when its title is empty.
// (The X platform otherwise titles such a window with the program's name.)
// Call it after the window has been created and before it shows.
void keepTitleEmpty(QWidget& window);

} // namespace stelvane
