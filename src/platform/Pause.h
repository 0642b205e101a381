#pragma once

namespace stelvane {

// Sleeps for ms milliseconds (rounded, halves to even) without touching the
// pointer; nothing repaints meanwhile.
void plainPause(double ms);

} // namespace stelvane
