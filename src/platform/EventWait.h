#pragma once

class QWidget;

namespace stelvane {

// Lets the window system repaint the windows for ms milliseconds, so that
// windows beneath a closed dialog redraw before the work that follows
// blocks. Only the screen's work runs: keys, mouse clicks and close
// requests wait in the window system's queue, and timers wait too, so no
// window the caller holds can go meanwhile.
void letWindowsRepaint(int ms);

// Shows the window and returns once the window system has put it on the
// screen and it is painted there, so that it shows while blocking work
// follows. Like letWindowsRepaint it takes no user input meanwhile; it stops
// waiting after timeoutMs for a window system that never says so.
void paintOnScreen(QWidget* window, int timeoutMs = 2000);

} // namespace stelvane
