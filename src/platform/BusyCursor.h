#pragma once

namespace stelvane {

// Shows the hourglass while it lives.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Sets the mouse pointer back to the default arrow, whatever was set before.
void restoreDefaultCursor();

// Blocks for ms milliseconds (rounded, halves to even) with the hourglass
// shown, then leaves the default arrow. Nothing repaints meanwhile.
void pauseMs(double ms);

} // namespace stelvane
