#pragma once

#include <QTableView>
#include <functional>

namespace stelvane {

// A grid the user reads and moves about in but never types into.
// - Tab and Shift+Tab go on to the next or previous control of the window,
//   as in any dialog; the arrow keys move the current cell.
// - Typed letters do nothing: they do not jump to a row that starts with
//   them (after a find the focus is in the grid, and a word typed there
//   would silently move what Add or GoTo takes).
// - Only the left button acts on cells: a press or double-click of another
//   button neither moves the current cell nor picks nor adds.
// - The current row is framed whether or not the grid has the focus, so it
//   can be told apart from rows drawn as picked; with the focus a dotted
//   line runs inside the frame, in the day and in the red colours.
class ReadOnlyGrid : public QTableView
{
    Q_OBJECT

public:
    explicit ReadOnlyGrid(QWidget* parent = nullptr);

    // The rows drawn highlighted are those the predicate names, and the grid
    // keeps no selection of its own (a window that keeps its own picks).
    // Unset, the grid's selection is drawn.
    using RowPredicate = std::function<bool(int row)>;
    void setPickedRows(RowPredicate picked);
    bool isDrawnPicked(int row) const;

    void keyboardSearch(const QString& search) override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void dropOwnSelection();

    RowPredicate m_picked;
};

} // namespace stelvane
