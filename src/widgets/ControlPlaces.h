#pragma once

#include <QRect>
#include <functional>
#include <optional>
#include <span>

class QWidget;

namespace stelvane {

// Where a control of a window stands: its object name and its rectangle in
// twips (left, top, width, height), as a window's design table gives it.
struct ControlPlace
{
    const char* name;
    QRect twips;
};

// Puts each named control of window at its place. adjust, when given, may
// change a place first (a top that follows the window's height, say) and
// returns nullopt to leave the control where it is. A name without a control
// is skipped. Labels get at least the width their text needs, so a font
// wider than the one the table was measured for cuts no letters.
using PlaceAdjust = std::function<std::optional<QRect>(const ControlPlace& place)>;
void placeControls(QWidget& window, std::span<const ControlPlace> places,
                   const PlaceAdjust& adjust = {});

// The least width that shows a control's caption whole (0 for a control
// without one): a label's text, a push button's text inside its bevel.
int captionWidth(const QWidget& control);

// A rule drawn across rows of controls: it reaches this far (twips) past
// the rows' last control, wherever that one ends up.
struct RowRule
{
    const char* name;
    int pastLastControl;
};

// Puts the named controls of container at their places (twips, from the
// container's top left) in rows. Only a control whose caption would not
// show whole is widened, and the controls right of it in its row move
// along by as much. Returns the width the shown controls take (the rule
// left out).
int placeControlRows(QWidget& container, std::span<const ControlPlace> places,
                     std::optional<RowRule> rule = std::nullopt);

} // namespace stelvane
