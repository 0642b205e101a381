#pragma once

class QCursor;
class QImage;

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

// The busy pointer of the list editor and the hand control, shown while
// filtered catalogs open: a 32 x 32 image of its own, a dial with a quarter
// swept.
QImage customBusyPointerImage();
QCursor customBusyCursor();

// Shows the custom busy pointer until restoreDefaultCursor() (the windows
// that show it put the default back when they are laid out).
void showCustomBusyCursor();

// Sets the mouse pointer back to the default arrow, whatever was set before.
void restoreDefaultCursor();

// Blocks for ms milliseconds (rounded, halves to even) with the hourglass
// shown, then leaves the default arrow. Nothing repaints meanwhile.
void pauseMs(double ms);

} // namespace stelvane
