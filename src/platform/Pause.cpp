/*
 * Blocks the calling thread; roundHalfEven turns 2.5 ms into 2, and a zero or negative result
 * skips sleeping.
 */
#include "platform/Pause.h"

#include "platform/NumberRules.h"

#include <chrono>
#include <thread>

namespace stelvane {

void plainPause(double ms)
{
    const double rounded = numbers::roundHalfEven(ms);
    if (rounded > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(rounded)));
}

} // namespace stelvane
