/*
 * Builds the column layouts of the list grid and the catalog grids as tables of GridColumn
 * entries, made through the shown and hidden helpers. Each table is a function-local static, built
 * once on its first call and returned by reference, so callers share one copy that lives to the
 * end of the program. catalogGrid picks among four prepared layouts by kind and, for CategoryFirst
 * only, by the hand-control flag.
 */
#include "editor/EditorLayouts.h"

namespace stelvane::editorlayout {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// A visible column; a caption or alignment left as nullopt keeps the grid's default for that
// property.
GridColumn shown(const char* field, int width, std::optional<QString> caption = std::nullopt,
                 std::optional<Qt::Alignment> alignment = std::nullopt)
{
    return {QString::fromLatin1(field), std::move(caption), width, alignment, false};
}

// The same entry with the hidden flag set; width defaults to 0 since a hidden column takes no
// room.
GridColumn hidden(const char* field, int width = 0, std::optional<QString> caption = std::nullopt,
                  std::optional<Qt::Alignment> alignment = std::nullopt)
{
    return {QString::fromLatin1(field), std::move(caption), width, alignment, true};
}

const QString kNumber = QStringLiteral("Number");
const QString kRa = QStringLiteral("RA");
const QString kDec = QStringLiteral("Dec");
// A caption that is set but holds no text, so the sign column does not fall back to its field name
// as a nullopt caption would.
const QString kNone;

// The eleven catalog fields after ObjectNum, in SELECT order. The sign is
// right-aligned in the catalog grids (centred in the list grid).
std::vector<GridColumn> fieldsAfterNumber(int nameWidth)
{
    return {shown("Name", nameWidth),     shown("Type", 1650),
            shown("Constellation", 1250), shown("Magnitude", 1350),
            shown("Info", 2500),          shown("RAHour", 600, kRa),
            shown("RAMinute", 600, kRa),  shown("DecSign", 300, kNone, kRight),
            shown("DecDeg", 600, kDec),   shown("DecMinute", 600, kDec)};
}

std::vector<GridColumn> categoryLast(bool doubleStars)
{
    // The double stars keep their number column, hidden.
    std::vector<GridColumn> columns{doubleStars ? hidden("ObjectNum", 1000, kNumber, kRight)
                                                : shown("ObjectNum", 1000, kNumber, kRight)};
    // Double stars hide the number, and their Name column takes 3300 twips instead of 2300.
    for (GridColumn& c : fieldsAfterNumber(doubleStars ? 3300 : 2300))
        columns.push_back(std::move(c));
    // Category stays in the layout but hidden, after the eleven shown fields.
    columns.push_back(hidden("Category"));
    return columns;
}

std::vector<GridColumn> categoryFirst(int nameWidth)
{
    std::vector<GridColumn> columns{shown("Category", 1050),
                                    shown("ObjectNum", 1000, kNumber, kRight)};
    for (GridColumn& c : fieldsAfterNumber(nameWidth))
        columns.push_back(std::move(c));
    return columns;
}

} // namespace

const std::vector<GridColumn>& listGrid()
{
    // The list grid's own order: Magnitude comes before Constellation and Info comes last, unlike
    // the catalog layouts.
    static const std::vector<GridColumn> columns = {
        hidden("DisplayOrder"),
        hidden("Goto"),
        shown("Category", 1050),
        shown("ObjectNum", 1000, kNumber, kRight),
        shown("Name", 2300),
        shown("Type", 1650),
        shown("Magnitude", 1350),
        shown("Constellation", 1250),
        shown("RAHour", 600, kRa),
        shown("RAMinute", 600, kRa),
        shown("DecSign", 300, kNone, kCentre),
        shown("DecDeg", 600, kDec),
        shown("DecMinute", 600, kDec),
        shown("Info", 2500),
        hidden("Observed"),
    };
    return columns;
}

const std::vector<GridColumn>& catalogGrid(GridLayoutKind kind, bool handControl)
{
    // Catalog grids use width 2300 and hand-control grids use 2200, the only difference between
    // first and firstHandControl.
    static const std::vector<GridColumn> last = categoryLast(false);
    static const std::vector<GridColumn> doubles = categoryLast(true);
    static const std::vector<GridColumn> first = categoryFirst(2300);
    static const std::vector<GridColumn> firstHandControl = categoryFirst(2200);
    switch (kind) {
    case GridLayoutKind::CategoryLast:
        return last;
    case GridLayoutKind::DoubleStars:
        return doubles;
    case GridLayoutKind::CategoryFirst:
        // handControl only matters here; CategoryLast and DoubleStars return the same layout
        // either way.
        break;
    }
    return handControl ? firstHandControl : first;
}

} // namespace stelvane::editorlayout
