#pragma once

class QLineEdit;

namespace stelvane {

// A box that receives the focus, by Tab or by a click, selects its text from
// the start for 100 characters (the whole of any real entry), so that typing
// replaces the old value.
void selectTextOnFocus(QLineEdit& box);

} // namespace stelvane
