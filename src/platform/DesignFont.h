#pragma once

#include <QFont>

namespace stelvane {

// The font the window layouts are measured for: every control is placed in
// twips on a layout drawn for an 8-point dialog font at 96 dots per inch.
// Liberation Sans has Arial's metrics, so captions fit where they were drawn.
QFont designFont();

// Makes the design font the application's font. The program and the test
// main call it once at start-up, before any window is built, so tests see
// the program's own layout. A control that names another font keeps it.
void useDesignFont();

} // namespace stelvane
