#pragma once

class QCoreApplication;

namespace stelvane {

// The keys that behave the same in every window and dialog of the program,
// whichever control has the focus and whatever window holds it (a dialog, a
// window of its own, a child window of the main window):
// - Enter on a push button with the focus presses that button; Enter
//   elsewhere is left to the window, whose default button takes it.
// - Alt with a letter (or any other character) that is no access key of
//   the window types nothing, in any box; AltGr characters still type.
// - A key held down acts once: its repeats press no button, answer no box
//   and run no access key, shortcut or key of a window's own, also in a box
//   or window that opened while the key was held. Keys that move (arrows,
//   page and line ends, Tab, with Ctrl or Shift) and typing in a box
//   (characters, Backspace, Delete) go on repeating.
// Installed once on the application, at start-up, before any window opens.
void installInputRules(QCoreApplication& app);

} // namespace stelvane
