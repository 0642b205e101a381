#pragma once

#include "platform/AppError.h"
#include "sky/SkyMath.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace stelvane {
class RecordSet;
struct SkyPosition;
} // namespace stelvane

// What the list editor does to the edited list. Every command writes its
// rows in one transaction, so a failure never leaves the list half renumbered.
namespace stelvane::listedit {

// The whole table Objects in list order. Entries may share a DisplayOrder;
// rowid keeps them in the order they were added.
QString editorListQuery();

// Catalog rows as an Add reads them: the values of the named fields, in the
// fields' order, one row after another.
struct CatalogRows
{
    QStringList fields;
    std::vector<std::vector<QVariant>> rows;
};

// The DisplayOrder the next added entry gets: one after the list's last
// entry (the largest number), 1 for an empty list.
qint64 nextDisplayOrder(const RecordSet& list);

// Appends one entry per catalog row, in the given order, numbered on from
// the last entry; the last new entry is current afterwards. Of the twelve
// catalog fields, one that shows empty text (null included) is stored as
// " " (texts), 0 (coordinates) or "+" (the sign); anything else, one blank
// included, is copied unchanged. The rows are written in one transaction
// and the list's grid hears of them once; when one fails, those before it
// stay in the list (as a row-by-row add would leave them) and the failure
// is returned. A write the file refuses whole (a full disk) stores none:
// the list is read again and the entry current before stays current. More
// than 32767 rows fail before anything is written.
Status addEntries(RecordSet& list, const CatalogRows& catalogRows);
// The same with each catalog row's fields by name.
Status addEntries(RecordSet& list, const std::vector<QVariantMap>& catalogRows);
// The overflow of more than 32767 rows for one Add, which the editor checks
// before it reads a single row.
Status checkAddCount(size_t rows);

// Deletes the current entry; the next one becomes current (the new last one
// after deleting the last). An empty list is left alone.
Status deleteCurrent(RecordSet& list);

enum class Direction
{
    Up,
    Down,
};

// Exchanges the current entry's DisplayOrder with its neighbour's, reads the
// list anew and stands on the moved entry's new place. At either end nothing
// changes and the entry stays current.
Status moveEntry(RecordSet& list, Direction direction);

// The place of an entry on the sky for AutoSort, from its altitude and its
// azimuth (degrees from south toward west): 30-degree sectors from the south
// by west and north to east, rising in altitude within the sectors up to
// azimuth 180 and falling beyond; everything above 65 degrees between the
// sectors at 150 and 180.
double skySortKey(double altitude, double azimuth);

// Renumbers the list 1..n in skySortKey order (equal keys keep their list
// order) and stands on the first entry. place gives an entry's altitude and
// azimuth at the chart date. Lists above 32767 entries fail before anything
// is written; an empty list fails as there is no current entry.
using PlaceOf = std::function<sky::Horizontal(const SkyPosition&)>;
Status autoSort(RecordSet& list, const PlaceOf& place);

// The editor's record counter: " Obj: ", the 1-based position, " of ", the
// count; empty for an empty list.
QString recordCounterText(int row, int count);
// The most entries a list holds, so the longest counter text.
constexpr int kMaxListEntries = 32767;

} // namespace stelvane::listedit
