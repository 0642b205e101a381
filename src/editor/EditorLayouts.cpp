#include "editor/EditorLayouts.h"

namespace stelvane::editorlayout {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

Column shown(const char* field, int width, std::optional<QString> caption = std::nullopt,
             std::optional<Qt::Alignment> alignment = std::nullopt)
{
    return {QString::fromLatin1(field), std::move(caption), width, alignment, true};
}

Column hidden(const char* field)
{
    return {QString::fromLatin1(field), std::nullopt, std::nullopt, std::nullopt, false};
}

const QString kNumber = QStringLiteral("Number");
const QString kRa = QStringLiteral("RA");
const QString kDec = QStringLiteral("Dec");
const QString kNone;

// The eleven catalog fields after ObjectNum, in SELECT order. The sign is
// right-aligned in the catalog grids (centred in the list grid).
std::vector<Column> fieldsAfterNumber(int nameWidth)
{
    return {shown("Name", nameWidth),     shown("Type", 1650),
            shown("Constellation", 1250), shown("Magnitude", 1350),
            shown("Info", 2500),          shown("RAHour", 600, kRa),
            shown("RAMinute", 600, kRa),  shown("DecSign", 300, kNone, kRight),
            shown("DecDeg", 600, kDec),   shown("DecMinute", 600, kDec)};
}

std::vector<Column> categoryLast(bool doubleStars)
{
    Column number = shown("ObjectNum", 1000, kNumber, kRight);
    number.visible = !doubleStars;
    std::vector<Column> columns{number};
    for (Column& c : fieldsAfterNumber(doubleStars ? 3300 : 2300))
        columns.push_back(std::move(c));
    columns.push_back(hidden("Category"));
    return columns;
}

std::vector<Column> categoryFirst(int nameWidth)
{
    std::vector<Column> columns{shown("Category", 1050), shown("ObjectNum", 1000, kNumber, kRight)};
    for (Column& c : fieldsAfterNumber(nameWidth))
        columns.push_back(std::move(c));
    return columns;
}

} // namespace

const std::vector<Column>& listGrid()
{
    static const std::vector<Column> columns = {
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

const std::vector<Column>& catalogGrid(GridLayoutKind kind, bool handControl)
{
    static const std::vector<Column> last = categoryLast(false);
    static const std::vector<Column> doubles = categoryLast(true);
    static const std::vector<Column> first = categoryFirst(2300);
    static const std::vector<Column> firstHandControl = categoryFirst(2200);
    switch (kind) {
    case GridLayoutKind::CategoryLast:
        return last;
    case GridLayoutKind::DoubleStars:
        return doubles;
    case GridLayoutKind::CategoryFirst:
        break;
    }
    return handControl ? firstHandControl : first;
}

} // namespace stelvane::editorlayout
