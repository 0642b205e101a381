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
//   and run no access key, shortcut or key of a window's own. Keys that
//   move (arrows, page and line ends, Tab, with Ctrl or Shift) and typing
//   in a box (characters, Backspace, Delete) go on repeating, in the window
//   where the key went down only: a window or box the key opens, or that
//   comes forward while it is held, takes none of its repeats (no typing,
//   no moving, no acting) until the key has been let up. (A moving key goes
//   on from one child window of the main window into the next: it took the
//   focus there itself.)
// - Every press the user makes of an access key, a shortcut or Enter acts
//   once, however close to the one before and however busy the program
//   was when it came (the presses that waited meanwhile act afterwards, in
//   turn).
// - A shortcut or access key of a window a box blocks does nothing, also
//   in the moment the box opens, before it is the active window.
// Where the X server can be asked to, it sends a held key's repeats as
// presses without releases, and a press of a key that is down is a repeat;
// elsewhere a repeat is known by Qt's flag and by a release at the same
// moment as the press.
// Installed once on the application, at start-up, before any window opens.
void installInputRules(QCoreApplication& app);

} // namespace stelvane
