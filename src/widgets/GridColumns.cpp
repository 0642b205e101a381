#include "widgets/GridColumns.h"

#include "platform/RecordSetModel.h"
#include "platform/Records.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <memory>

namespace stelvane {

namespace {

// The text of a cell whose option is filled in, within the cell's narrow
// margins, and where it goes.
GridCellDelegate::ShownText fitText(const QStyleOptionViewItem& item)
{
    const int room = item.rect.width();
    const int needed = item.fontMetrics.horizontalAdvance(item.text);
    const int margin = std::clamp((room - needed) / 2, 0, GridCellDelegate::kTextMargin);
    const QRect rect = item.rect.adjusted(margin, 0, -margin, 0);
    return {item.fontMetrics.elidedText(item.text, item.textElideMode, rect.width()), rect};
}

} // namespace

GridCellDelegate::ShownText GridCellDelegate::shownText(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    return fitText(item);
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const ShownText shown = fitText(item);
    // The style draws the cell without its text: background, selection,
    // focus; the text follows in its narrower margins.
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->drawText(shown.rect, static_cast<int>(item.displayAlignment), shown.text);
    painter->restore();
}

void applyGridColumns(QTableView& grid, RecordSetModel& model, std::span<const GridColumn> columns)
{
    model.clearLayout();
    // The widths are the table's, also those narrower than the style's
    // smallest header.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    if (grid.itemDelegate() &&
        grid.itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
        grid.setItemDelegate(new GridCellDelegate(&grid));
    for (const GridColumn& column : columns) {
        const int c = model.fieldIndex(column.field);
        if (c < 0)
            continue;
        if (column.caption)
            model.setCaption(c, *column.caption);
        if (column.alignment)
            model.setAlignment(c, *column.alignment);
        grid.setColumnHidden(c, column.hidden);
        if (!column.hidden)
            grid.setColumnWidth(c, twips::toPixels(column.widthTwips, &grid));
    }
}

void keepRowsOneLineHigh(QTableView& grid)
{
    QHeaderView* rows = grid.verticalHeader();
    grid.setWordWrap(false);
    rows->setSectionResizeMode(QHeaderView::Interactive);
    rows->setMinimumSectionSize(1);
    // One line of the grid's text with a pixel of room above and below.
    rows->setDefaultSectionSize(grid.fontMetrics().height() + 2);

    auto resizing = std::make_shared<bool>(false);
    QObject::connect(rows, &QHeaderView::sectionResized, &grid, [&grid, rows, resizing] {
        if (*resizing)
            return;
        *resizing = true;
        const int height = twips::toPixels(kResizedRowTwips, &grid);
        // Qt gives every section the new default size at once, the one the
        // user dragged included; a row-by-row loop over a 100,000-star
        // catalog would hold the window for seconds.
        rows->setDefaultSectionSize(height);
        *resizing = false;
    });
}

} // namespace stelvane
