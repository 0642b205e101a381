#pragma once

#include <Qt>
#include <vector>

namespace stelvane {

// The rows a user has picked in a catalog grid, in the order picked, each
// once. Rows are positions in the grid's current view, so a Shift range is
// walked along what the user sees, whatever the catalog's keys are.
class CatalogSelection
{
public:
    // A mouse press moved the current cell from (fromRow, fromColumn) to
    // (toRow, toColumn). Shift alone adds every row from the old current row
    // to the new one, both included, in walking order; Ctrl alone adds the
    // new row. Nothing is ever removed, and a press that moved no cell, or
    // any other combination of keys, adds nothing.
    void pressMoved(Qt::KeyboardModifiers modifiers, int fromRow, int fromColumn, int toRow,
                    int toColumn);

    // Adds a row at the end unless it is already selected.
    void add(int row);
    // Adds every row from first to last, both included, walking toward last.
    void addRange(int first, int last);
    void clear();

    bool isEmpty() const { return m_rows.empty(); }
    int count() const { return static_cast<int>(m_rows.size()); }
    bool contains(int row) const;
    // In the order they were added.
    const std::vector<int>& rows() const { return m_rows; }

private:
    std::vector<int> m_rows;
    std::vector<bool> m_selected; // indexed by row, for the duplicate test
};

} // namespace stelvane
