#pragma once

#include "core/ProgramState.h"

#include <functional>

namespace stelvane {

// What a press of a Filter button did to the program-wide filter.
enum class FilterSwitch
{
    On,       // the dialog ended with OK: the filter clauses are new
    Off,      // the filter was on and is now off, without a dialog
    Cancelled // the dialog was cancelled or closed: nothing changed
};

// The Filter button of the list editor and of the hand control. While the
// filter is on it switches it off at once. Otherwise it runs the filter
// dialog (showDialog), which sets FilterCancelled to false on a completed
// OK; a dialog that closes any other way counts as cancelled. The caller
// then composes its effective WHERE clauses and re-opens its eight catalogs
// unless the result is Cancelled.
FilterSwitch switchFilter(ProgramState& state, const std::function<void()>& showDialog);

} // namespace stelvane
