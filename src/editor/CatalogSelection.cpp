/*
 * Keeps the rows a user picks in a catalog grid. pressMoved turns a mouse move made with Shift or
 * Ctrl into addRange or add, and every row goes through add, whose contains test keeps each row
 * once. So m_rows holds the picking order, while m_selected answers contains without a search.
 */
#include "editor/CatalogSelection.h"

namespace stelvane {

void CatalogSelection::pressMoved(Qt::KeyboardModifiers modifiers, int fromRow, int fromColumn,
                                  int toRow, int toColumn)
{
    // A negative toRow means no current cell after the move, and an unchanged cell means the press
    // picked nothing.
    if (toRow < 0 || (fromRow == toRow && fromColumn == toColumn))
        return;
    // Other flags, such as the keypad modifier, are masked off so the exact comparisons below
    // still hold.
    const Qt::KeyboardModifiers keys =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (keys == Qt::ShiftModifier)
        addRange(fromRow < 0 ? toRow : fromRow, toRow);
    else if (keys == Qt::ControlModifier)
        add(toRow);
}

void CatalogSelection::add(int row)
{
    if (row < 0 || contains(row))
        return;
    // The flag vector grows, filled with false, only as far as the highest row added.
    if (static_cast<size_t>(row) >= m_selected.size())
        m_selected.resize(static_cast<size_t>(row) + 1, false);
    m_selected[static_cast<size_t>(row)] = true;
    m_rows.push_back(row);
}

void CatalogSelection::addRange(int first, int last)
{
    const int step = first <= last ? 1 : -1;
    for (int row = first;; row += step) {
        add(row);
        if (row == last)
            break;
    }
}

void CatalogSelection::clear()
{
    m_rows.clear();
    m_selected.clear();
}

bool CatalogSelection::contains(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_selected.size() &&
           m_selected[static_cast<size_t>(row)];
}

} // namespace stelvane
