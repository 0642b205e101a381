#pragma once

#include "widgets/GridColumns.h"

#include <QString>
#include <QVariant>
#include <Qt>
#include <array>
#include <optional>

// The list window's rules that need no window: the list query, the sort
// clauses of the column headers, the grid's column layout, the marks.
namespace stelvane::listrules {

constexpr int kColumnCount = 15;

// The columns of the list query, in grid order.
enum Column : int
{
    DisplayOrder,
    Goto,
    Observed,
    Category,
    ObjectNum,
    Name,
    Type,
    Constellation,
    Magnitude,
    Info,
    RAHour,
    RAMinute,
    DecSign,
    DecDeg,
    DecMinute,
};

// The query without its ORDER BY clause.
QString listQueryText();
// The query in the given order. Rows with the same sort values keep the
// order they were stored in.
QString listQuery(const QString& sortOrder);

struct Sort
{
    QString order; // the ORDER BY clause
    QString key;   // names the sort and its direction
};

// The order a window opens in.
Sort initialSort();

// The sort after a click on a column header: the column's first sort, or its
// second when the current key already is the first one. The clauses come
// from a fixed table; nothing of the data enters them. nullopt for a column
// outside the grid.
std::optional<Sort> sortAfterHeaderClick(int column, const QString& currentKey);

// The fifteen columns' captions, widths and alignments, by field.
const std::array<GridColumn, kColumnCount>& listGridLayout();

// The observed mark after a toggle: "Y" (exactly) becomes " ", anything else
// (" ", empty, "y") becomes "Y".
QString toggledObserved(const QVariant& current);

// The record counter for the row'th (0-based) of count entries.
QString recordCounterText(int row, int count);

} // namespace stelvane::listrules
