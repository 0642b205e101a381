#include "widgets/GridBinding.h"

#include "platform/RecordSetModel.h"
#include "platform/Records.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

namespace stelvane {

GridBinding::GridBinding(QTableView* grid, RecordSetModel* model, QObject* parent)
    : QObject(parent), m_grid(grid), m_model(model)
{
    grid->setModel(model);
    auto* records = model->records();
    connect(records, &Records::currentRowChanged, this, &GridBinding::recordsMoved);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { gridMoved(current); });
    // A header press sorts the program's grids; it never moves the current
    // row by itself. Qt's own answer to it, selecting the column, would first
    // make the top visible row current, so the grid drops it.
    QObject::disconnect(grid->horizontalHeader(), &QHeaderView::sectionPressed, grid, nullptr);
    QObject::disconnect(grid->horizontalHeader(), &QHeaderView::sectionEntered, grid, nullptr);
    // A header click names the column the user looks at: the rows that come
    // back after it keep that column in view.
    connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { m_column = column; });
    // A header's presses arrive at its viewport, not at the header itself.
    for (QWidget* part : {grid->viewport(), grid->horizontalHeader()->viewport(),
                          grid->verticalHeader()->viewport()})
        part->installEventFilter(this);
    // Rows added, removed or read anew reset the model; the grid lays itself
    // out at once rather than at its next paint, so the move that follows
    // scrolls within the new rows (a new last row comes fully into view).
    connect(model, &QAbstractItemModel::modelReset, grid, [grid] { grid->doItemsLayout(); });
    // A record set opened before the binding: the grid shows its current row
    // from the start.
    if (records->hasCurrent())
        recordsMoved(records->currentRow());
}

bool GridBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        Q_EMIT mousePressed(static_cast<QMouseEvent*>(event)->modifiers());
    else if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT mouseReleased();
    return QObject::eventFilter(watched, event);
}

void GridBinding::recordsMoved(int row)
{
    auto* records = m_model ? m_model->records() : nullptr;
    if (!records || !m_grid)
        return;
    if (records->hasCurrent()) {
        m_syncing = true;
        const QModelIndex cell = m_model->index(row, std::max(m_column, 0));
        m_grid->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        scrollToRow(row);
        m_syncing = false;
    }
    report(records->hasCurrent() ? row : -1, m_column);
}

void GridBinding::gridMoved(const QModelIndex& current)
{
    auto* records = m_model ? m_model->records() : nullptr;
    if (m_syncing || !records || !current.isValid())
        return;
    if (current.row() != records->currentRow()) {
        m_column = current.column();
        records->setCurrentRow(current.row()); // reported through recordsMoved
        return;
    }
    if (current.column() != m_column)
        report(current.row(), current.column());
}

void GridBinding::report(int row, int column)
{
    CellChange change{row, column, m_row, m_reportedColumn, m_bookmark};
    auto* records = m_model->records();
    m_row = row;
    m_column = column;
    m_reportedColumn = column;
    m_bookmark = row >= 0 ? records->bookmark(row) : -1;
    Q_EMIT currentCellChanged(change);
}

void GridBinding::scrollToRow(int row)
{
    // The grid passes over a cell in a hidden column (a list's DisplayOrder):
    // the first shown column brings the row into view instead.
    int column = std::max(m_column, 0);
    if (m_grid->isColumnHidden(column))
        column =
            m_grid->horizontalHeader()->logicalIndex(m_grid->horizontalHeader()->visualIndexAt(0));
    m_grid->scrollTo(m_model->index(row, std::max(column, 0)));
}

void GridBinding::showCurrentCell()
{
    if (m_grid && m_grid->currentIndex().isValid())
        scrollToRow(m_grid->currentIndex().row());
}

} // namespace stelvane
