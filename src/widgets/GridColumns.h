#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <Qt>
#include <optional>
#include <span>

class QTableView;

namespace stelvane {

class RecordSetModel;

// One column of a grid's layout, found by the record set's field name.
struct GridColumn
{
    QString field;
    std::optional<QString> caption; // unset: the field's name
    int widthTwips = 0;
    std::optional<Qt::Alignment> alignment; // unset: the grid's default
    bool hidden = false;
};

// The height every row takes after the user resizes one.
constexpr int kResizedRowTwips = 220;

// Draws a grid's cells with a narrow text margin, as the grids the layouts
// were measured on do: the style's margin of three pixels a side would cut
// "123" in the list's 300-twip "#" column. A text that would still be cut
// takes the margin too, before it is elided.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kTextMargin = 2; // pixels, each side

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The text a cell shows within its rectangle (option.rect), and where.
    struct ShownText
    {
        QString text;
        QRect rect;
    };
    ShownText shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// Lays the grid's columns out by the table: captions, widths, alignments and
// hidden columns, each found by its field. Captions and alignments set
// before are dropped first; a field the record set lacks is skipped, and
// columns the table does not name keep what they have. A grid with the
// default cell drawing gets the narrow margins of GridCellDelegate.
void applyGridColumns(QTableView& grid, RecordSetModel& model, std::span<const GridColumn> columns);

// Rows one text line high without word wrap; when the user resizes a row,
// every row becomes kResizedRowTwips high, whatever height was dragged to.
void keepRowsOneLineHigh(QTableView& grid);

} // namespace stelvane
