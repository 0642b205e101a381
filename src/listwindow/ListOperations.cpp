/*
 * Applies the list window's navigation and mark edits to a RecordSet. Each mark goes through
 * edit(), and its Status is passed back to the caller.
 */
#include "listwindow/ListOperations.h"

#include "listwindow/ListRules.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

namespace stelvane::listops {

Step stepNext(RecordSet& list)
{
    if (!list.eof())
        list.moveNext();
    // On the last of three entries, moveNext reaches eof, so the set goes back to the last entry
    // and reports the end. An empty list skips this and reports Moved.
    if (list.eof() && list.recordCount() > 0) {
        list.moveLast();
        return Step::StoppedAtEnd;
    }
    return Step::Moved;
}

Step stepPrevious(RecordSet& list)
{
    if (!list.bof())
        list.movePrevious();
    if (list.bof() && list.recordCount() > 0) {
        list.moveFirst();
        return Step::StoppedAtEnd;
    }
    return Step::Moved;
}

Status markGotoSent(RecordSet& list)
{
    // Without a current entry nothing is written, and the caller gets noCurrentRecord.
    if (!list.hasCurrent())
        return AppError::noCurrentRecord();
    return list.edit({{QStringLiteral("Goto"), QStringLiteral("Y")}});
}

Status toggleObserved(RecordSet& list)
{
    if (!list.hasCurrent())
        return AppError::noCurrentRecord();
    const QString mark = listrules::toggledObserved(list.value(QStringLiteral("Observed")));
    return list.edit({{QStringLiteral("Observed"), mark}});
}

Status clearGotoMarks(RecordSet& list, ClearScope scope)
{
    const QVariantMap cleared{{QStringLiteral("Goto"), QStringLiteral(" ")}};
    if (scope == ClearScope::Current) {
        if (!list.hasCurrent())
            return AppError::noCurrentRecord();
        return list.edit(cleared);
    }
    // The first row whose edit fails ends the loop, and its Status fails the whole transaction.
    const Status failed = inTransaction(list.database()->connection(), [&]() -> Status {
        for (int row = 0; row < list.recordCount(); ++row)
            if (Status s = list.edit(row, cleared))
                return s;
        return std::nullopt;
    });
    if (failed) {
        // The rows in memory may run ahead of the rolled-back file.
        list.requery();
        return failed;
    }
    list.moveFirst();
    return std::nullopt;
}

} // namespace stelvane::listops
