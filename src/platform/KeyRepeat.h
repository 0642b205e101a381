#pragma once

#include <QtGlobal>
#include <bitset>
#include <optional>

namespace stelvane {

// Asks the window system to send the repeats of a held key as presses
// alone. The X server otherwise sends a release before each repeat, at the
// same moment, which a quick second press of the key (or two presses a
// program sends in a row) also gives. True when it does so from now on:
// then a press of a key whose release has not come is a repeat, and a
// press after a release is the user's. False where it cannot be asked: on
// a platform other than X (the offscreen one, Wayland).
bool askForRepeatsWithoutReleases();

// Whether the key of that code (a key event's native scan code) is down
// now, as the X server knows it; nothing where it cannot be asked.
std::optional<bool> keyDownNow(quint32 keyCode);

// Every key down now, by code, as the X server knows it.
std::optional<std::bitset<256>> keysDownNow();

} // namespace stelvane
