#pragma once

#include "core/Catalogs.h"
#include "widgets/GridColumns.h"

#include <vector>

// The column layouts of the list editor's grids (and of the hand control's
// catalog grids, which share them), by field name. A property left unset
// keeps the grid's default: the field's name as caption and the default
// alignment.
namespace stelvane::editorlayout {

// The list grid: the twelve object fields shown, DisplayOrder, Goto and
// Observed hidden, whatever order a list file stores its fields in.
const std::vector<GridColumn>& listGrid();

// A catalog grid of the given kind. The hand control's deep-sky and user
// grids have a narrower Name column (2200 twips, 2300 in the editor).
const std::vector<GridColumn>& catalogGrid(GridLayoutKind kind, bool handControl = false);

} // namespace stelvane::editorlayout
