#pragma once

#include "core/Catalogs.h"

#include <QString>
#include <Qt>
#include <optional>
#include <vector>

// The column layouts of the list editor's grids (and of the hand control's
// catalog grids, which share them). A property left unset keeps the grid's
// default: the field's name as caption, the default width and alignment.
namespace stelvane::editorlayout {

struct Column
{
    QString field; // the column's field; the layout finds it by name
    std::optional<QString> caption;
    std::optional<int> widthTwips;
    std::optional<Qt::Alignment> alignment;
    bool visible = true;
};

// The list grid: the twelve object fields shown, DisplayOrder, Goto and
// Observed hidden. By field name, so a list file that stores its fields in
// another order is laid out alike.
const std::vector<Column>& listGrid();

// A catalog grid, in the order of the catalog's SELECT. The hand control's
// deep-sky and user grids have a narrower Name column (2200 twips, 2300 in
// the editor).
const std::vector<Column>& catalogGrid(GridLayoutKind kind, bool handControl = false);

} // namespace stelvane::editorlayout
