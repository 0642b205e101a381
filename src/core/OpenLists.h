#pragma once

#include "core/ProgramState.h"

#include <QString>

namespace stelvane {

// The bookkeeping of open list windows and recent lists. Paths are compared
// in their canonical absolute form, so one file never opens twice through
// two spellings (a symbolic link, "./", "..").
namespace openlists {

// The form a list's path is kept and compared in.
QString canonicalPath(const QString& path);

bool isFull(const ProgramState& state);
bool isOpen(const ProgramState& state, const QString& path);

// Enters an opened list: a row at the end of the open lists, and the
// lowest free window slot (1..9), which is returned.
int open(ProgramState& state, const QString& title, const QString& path);

// Takes a closed list out of the open lists and its slot, and puts it first
// in the recent lists without duplicates (at most five). Returns whether it
// was the last open list.
bool close(ProgramState& state, const QString& title, const QString& path);

} // namespace openlists
} // namespace stelvane
