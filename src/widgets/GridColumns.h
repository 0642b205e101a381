#pragma once

#include <QString>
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

// Lays the grid's columns out by the table: captions, widths, alignments and
// hidden columns, each found by its field. Captions and alignments set
// before are dropped first; a field the record set lacks is skipped, and
// columns the table does not name keep what they have.
void applyGridColumns(QTableView& grid, RecordSetModel& model, std::span<const GridColumn> columns);

// Rows one text line high without word wrap; when the user resizes a row,
// every row becomes kResizedRowTwips high, whatever height was dragged to.
void keepRowsOneLineHigh(QTableView& grid);

} // namespace stelvane
