#include "widgets/ReadOnlyGrid.h"

#include "widgets/GridColumns.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace stelvane {

namespace {

// Draws a cell as picked when its row is, whatever the selection model says,
// in the grids' narrow text margins.
class PickedRowsDelegate : public GridCellDelegate
{
public:
    explicit PickedRowsDelegate(ReadOnlyGrid* grid) : GridCellDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        GridCellDelegate::initStyleOption(option, index);
        option->state.setFlag(QStyle::State_Selected, m_grid->isDrawnPicked(index.row()));
    }

private:
    const ReadOnlyGrid* m_grid;
};

// The selection of a grid whose window draws its own picks: it stays empty,
// so no row is drawn selected behind the picks' back (the current row is
// still current).
class EmptySelection : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;
    void select(const QModelIndex&, QItemSelectionModel::SelectionFlags) override {}
    void select(const QItemSelection&, QItemSelectionModel::SelectionFlags) override {}
};

bool leftButtonOnly(const QMouseEvent* event)
{
    return event->button() == Qt::LeftButton;
}

} // namespace

ReadOnlyGrid::ReadOnlyGrid(QWidget* parent) : QTableView(parent)
{
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ReadOnlyGrid::setPickedRows(RowPredicate picked)
{
    m_picked = std::move(picked);
    setItemDelegate(new PickedRowsDelegate(this));
    dropOwnSelection();
    viewport()->update();
}

void ReadOnlyGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    dropOwnSelection();
}

void ReadOnlyGrid::dropOwnSelection()
{
    QItemSelectionModel* own = selectionModel();
    if (!m_picked || !model() || dynamic_cast<EmptySelection*>(own))
        return;
    setSelectionModel(new EmptySelection(model(), this));
    delete own;
}

bool ReadOnlyGrid::isDrawnPicked(int row) const
{
    if (m_picked)
        return m_picked(row);
    return selectionModel() && selectionModel()->isRowSelected(row, rootIndex());
}

void ReadOnlyGrid::keyboardSearch(const QString&) {}

void ReadOnlyGrid::mousePressEvent(QMouseEvent* event)
{
    if (leftButtonOnly(event))
        QTableView::mousePressEvent(event);
}

void ReadOnlyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (leftButtonOnly(event))
        QTableView::mouseReleaseEvent(event);
}

void ReadOnlyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (leftButtonOnly(event))
        QTableView::mouseDoubleClickEvent(event);
}

void ReadOnlyGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update(); // the focus line runs the whole row
}

void ReadOnlyGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ReadOnlyGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int top = rowViewportPosition(current.row());
    const int height = rowHeight(current.row());
    const int width = horizontalHeader()->length() - horizontalOffset();
    if (top + height < 0 || top > viewport()->height() || width <= 0)
        return;
    // A frame two pixels wide in the text colour: it shows on a plain row and
    // on a picked one alike, in the day colours and in the red ones.
    QPainter painter(viewport());
    const QColor text = palette().color(QPalette::Text);
    QPen pen(text, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, top + 1, width - 2, height - 2));
    // The keyboard focus: a dotted line inside the frame, in the same colour
    // (the style's own focus mark is a shade of the highlight, which the
    // selection and the red colours hide).
    if (hasFocus() && height > 8) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.drawRect(QRect(3, top + 3, width - 7, height - 7));
    }
}

} // namespace stelvane
