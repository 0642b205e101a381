#pragma once

#include "platform/RecordSetModel.h"
#include "platform/Records.h"

#include <QObject>
#include <QPointer>
#include <QTableView>

class QModelIndex;

namespace stelvane {

// A change of a grid's current cell. Rows are positions in the record set
// (-1: none); the previous row's bookmark is its rowid, -1 without one.
struct CellChange
{
    int row = -1;
    int column = -1;
    int previousRow = -1;
    int previousColumn = -1;
    qint64 previousBookmark = -1;

    bool rowChanged() const { return row != previousRow; }
};

// Binds a grid to a record set, both ways, through the record set's model:
// a click or key in the grid moves the record set, and a move of the record
// set (a button, a find, a requery) moves the grid's current row, keeping
// its column and bringing the cell into view. Every change of the current
// cell is reported once, a change of column within the row included.
class GridBinding : public QObject
{
    Q_OBJECT

public:
    // Shows model in grid, standing on the record set's current row. The grid
    // and the model must outlive the binding (make it a child of the window
    // that holds both).
    GridBinding(QTableView* grid, RecordSetModel* model, QObject* parent);

    QTableView* grid() const { return m_grid; }
    RecordSetModel* model() const { return m_model; }
    // The column the grid's current cell stands in (0 before any).
    int currentColumn() const { return m_column; }
    // Scrolls the current cell into view, for after the columns were laid
    // out anew (a requery resets their widths).
    void showCurrentCell();

Q_SIGNALS:
    void currentCellChanged(const stelvane::CellChange& change);
    // A mouse press anywhere on the grid (cells, row selectors, headers),
    // reported before the change of current cell the press causes.
    void mousePressed(Qt::KeyboardModifiers modifiers);
    // The release that ends such a press, whether or not it moved a cell.
    void mouseReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordsMoved(int row);
    void gridMoved(const QModelIndex& current);
    void report(int row, int column);
    void scrollToRow(int row);

    QPointer<QTableView> m_grid;
    QPointer<RecordSetModel> m_model;
    bool m_syncing = false;
    int m_row = -1;
    int m_column = 0;          // the column the current cell stands in or goes to
    int m_reportedColumn = -1; // the column of the last reported change
    qint64 m_bookmark = -1;
};

} // namespace stelvane
