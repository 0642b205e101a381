#pragma once

#include "widgets/ControlPlaces.h"
#include "widgets/MdiChildSizing.h"

#include <QRect>
#include <optional>
#include <vector>

// Where the controls of the two list window layouts stand, in twips.
namespace stelvane::listlayout {

enum class Kind
{
    CurrentList,      // the standard, sizeable window
    CurrentListFixed, // the compact window for low screens
};

using Rules = MdiSizeRules;

const Rules& rules(Kind kind);

// The row a control's top follows when the window is sized.
enum class Row
{
    Fixed,      // keeps its top
    Navigation, // the buttons and counter under the grid
    Lower,      // Clear Go Marks, Edit List, Close
};

// Where a control stands in each of the two layouts.
struct LayoutPlace
{
    const char* name; // the control's object name
    Row row;
    // Left, top, width and height; the top of a moving row and the sky
    // chart's left in the compact window come from layoutFor(). Unset: the
    // layout has no such control.
    std::optional<QRect> standard;
    std::optional<QRect> compact;
};

const std::vector<LayoutPlace>& controlPlaces();

// The parts of the geometry that follow the window's size.
struct Computed
{
    int skyLeft;
    QRect grid; // width or height may be negative for a minimised window
    int navigationTop;
    int lowerTop;
};

Computed layoutFor(Kind kind, int outerWidth, int innerHeight);

// Every control's place (twips) in a window of the given size: the moving
// rows and the compact sky chart put where the size puts them. The grid is
// left out while the size gives it no room (a minimised window).
std::vector<ControlPlace> placesFor(Kind kind, int outerWidth, int innerHeight);

// Whether a maximised window must be put back into the normal state.
bool mustLeaveMaximised(Kind kind, int areaWidth, int areaHeight);

} // namespace stelvane::listlayout
