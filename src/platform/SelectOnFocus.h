#pragma once

class QLineEdit;

namespace stelvane {

// A box that receives the focus, by Tab or by a click, selects its text from
// the start for 100 characters (the whole of any real entry), so that typing
// replaces the old value. Focus coming back from the box's own pop-up (a
// suggestion list) leaves the text as the user is typing it.
void selectTextOnFocus(QLineEdit& box);

} // namespace stelvane
