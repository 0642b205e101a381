#pragma once

namespace stelvane {

// Lets the window system process pending events (repaints above all) until
// ms milliseconds have passed, so windows beneath a closed dialog redraw
// before the work that follows blocks.
void waitProcessingEvents(int ms);

} // namespace stelvane
