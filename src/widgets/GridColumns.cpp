#include "widgets/GridColumns.h"

#include "platform/RecordSetModel.h"
#include "platform/Records.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QTableView>
#include <memory>

namespace stelvane {

void applyGridColumns(QTableView& grid, RecordSetModel& model, std::span<const GridColumn> columns)
{
    model.clearLayout();
    // The widths are the table's, also those narrower than the style's
    // smallest header.
    grid.horizontalHeader()->setMinimumSectionSize(1);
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
