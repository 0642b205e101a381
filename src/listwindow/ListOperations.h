#pragma once

#include "platform/AppError.h"

namespace stelvane {
class RecordSet;
}

// What the list window's buttons do to its record set; each change is
// written to the list file before it returns.
namespace stelvane::listops {

// A step that ran past either end comes back to the end entry and says so,
// so the window can beep. An empty list never moves and never reports it.
enum class Step
{
    Moved,
    StoppedAtEnd,
};

Step stepNext(RecordSet& list);
Step stepPrevious(RecordSet& list);

// Marks the current entry as sent to the telescope ("Y" in Goto).
Status markGotoSent(RecordSet& list);
// Toggles the current entry's observed mark.
Status toggleObserved(RecordSet& list);

enum class ClearScope
{
    Current,
    All,
};

// Clears Goto (to " "). All entries are written in one transaction and the
// list then stands on its first entry; a failure leaves the file unchanged
// and the rows read anew.
Status clearGotoMarks(RecordSet& list, ClearScope scope);

} // namespace stelvane::listops
