/*
 * Turns the filter off at once, or on after the dialog ends with OK.
 */
#include "filter/FilterSwitch.h"

namespace stelvane {

FilterSwitch switchFilter(ProgramState& state, const std::function<void()>& showDialog)
{
    // Preset, so a dialog closed without OK stays cancelled.
    state.FilterCancelled = true;
    if (state.FilterOn) {
        state.FilterOn = false;
        state.FilterCancelled = false;
        return FilterSwitch::Off;
    }
    showDialog();
    if (state.FilterCancelled)
        return FilterSwitch::Cancelled;
    state.FilterOn = true;
    return FilterSwitch::On;
}

} // namespace stelvane
