#pragma once

class QWidget;

namespace stelvane {

// Where a window opens, frame and all: the middle of the window with the
// frame the window manager gives it stands on the middle of the place it
// belongs to. The frame is the one the window manager says, before the
// window is mapped, that it will give; a desktop that does not say is
// taken to frame it as it framed the window it opens over. Each places a
// window that has not been shown yet, at the size its layout gives it (a
// box that works its size out only as it shows places itself in its show
// event). Qt's own placing guesses the frames from other windows of the
// program, and over a maximised window without side borders it takes a
// made-up one.

// Centred on the available area of the window's screen; owner, when
// given, is the window whose frame the window's is taken to be like.
void centreOnScreen(QWidget& window, const QWidget* owner = nullptr);

// Centred on over: a window of its own frame and all, a child window
// inside another one (a list window inside the main window) as it shows
// there.
void centreOn(QWidget& window, const QWidget& over);

// Centred over the window of its owner (its parent); on the screen when
// it has none or that one is not shown.
void centreOverOwner(QWidget& dialog);

} // namespace stelvane
