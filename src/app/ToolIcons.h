#pragma once

#include <QIcon>

namespace stelvane::icons {

// The pictures of the tool buttons and the program, drawn rather than
// shipped so they stay crisp at any scale.
QIcon newList();
QIcon openList();
QIcon print();
QIcon handControl();
QIcon alignmentStars();
QIcon redScreen();
QIcon program();

} // namespace stelvane::icons
