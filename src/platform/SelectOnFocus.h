#pragma once

class QLineEdit;

namespace stelvane {

// How much of its text a box selects when it receives the focus.
enum class FocusSelection
{
    FirstHundred, // from the start for 100 characters: the whole of any real entry
    WholeText,
};

// A box that receives the focus, by Tab or by a click, selects its text
// from the start, so that typing replaces the old value. Focus coming back
// from the box's own pop-up (a suggestion list, its right-click menu)
// leaves the text and the caret as the user left them.
void selectTextOnFocus(QLineEdit& box, FocusSelection selection = FocusSelection::FirstHundred);

} // namespace stelvane
