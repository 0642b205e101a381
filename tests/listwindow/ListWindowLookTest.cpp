// How the list window looks and follows the user: panel labels above their
// boxes, rows one line high, list numbers whole in the narrow "#" column, the sorted column kept in
// view, a column change counted as a change of the current cell, the chart following the palette.
#include "ListFixture.h"
#include "platform/RecordSet.h"
#include "sky/SkyChart.h"
#include "widgets/GridColumns.h"
#include "widgets/NightPalette.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class ListWindowLook : public ListWindowFixture
{
protected:
    // The declinations 10, 20 and 30 become those altitudes in the fake sky. The long second name
    // tests one-line rows.
    void fill()
    {
        Entry a{1, {}, {}, QStringLiteral("Alpha")};
        a.decDeg = 10;
        Entry b{2, {}, {}, QStringLiteral("A double star with a long name / Double Star")};
        b.decDeg = 20;
        Entry c{3, {}, {}, QStringLiteral("Charlie")};
        c.decDeg = 30;
        insertEntries(listPath, {a, b, c});
    }
};

TEST_F(ListWindowLook, EveryPanelLabelsTextLiesAboveItsBoxInBothLayoutsAndPalettes)
{
    // Label and the box under it, as the panel puts them.
    const std::pair<const char*, const char*> pairs[] = {
        {"Label4", "Text1"},   {"Label5", "Text2"},   {"Label6", "Text3"},  {"Label7", "Text4"},
        {"Label8", "Text5"},   {"Label9", "Text6"},   {"Label10", "Text7"}, {"Label12", "Text9"},
        {"Label13", "Text12"}, {"Label11", "Text13"},
    };
    // The loop drives the palette into each state in turn. The test turns it off at the end so
    // later tests start in the day palette.
    NightPalette night(*qApp);
    for (bool red : {false, true}) {
        if (red != night.isOn())
            night.toggle();
        for (auto kind : {ObservingListWindow::Kind::CurrentList,
                          ObservingListWindow::Kind::CurrentListFixed}) {
            // openInArea drops the previous window before making a new area, so each layout starts
            // fresh.
            openInArea(kind);
            for (const auto& [labelName, boxName] : pairs) {
                SCOPED_TRACE(std::string(labelName) + (red ? " red" : " day"));
                auto* label = window->findChild<QLabel*>(QString::fromLatin1(labelName));
                auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(boxName));
                ASSERT_TRUE(label && box);
                // The ink of the label's text in the window: drawn from the
                // top of the label, the baseline one ascent down.
                const QFontMetrics metrics(label->font());
                // boundingRect is measured from the baseline: its top is negative above it and its
                // bottom reaches below it.
                const QRect ink = metrics.boundingRect(label->text());
                // The baseline is found from the label's top in the window, plus its contents
                // margin, plus the font ascent. For example, y 100, margin 2 and ascent 11 give
                // 113. An ink bottom of 3 then ends the text at 116, which must lie above the box.
                const int baseline = label->y() + label->contentsRect().top() + metrics.ascent();
                const int textBottom = baseline + ink.bottom();
                EXPECT_GE(baseline + ink.top(), label->y()); // nothing cut at the top
                EXPECT_LT(textBottom, box->y())
                    << "text ends at " << textBottom << ", box starts at " << box->y();
            }
        }
    }
    if (night.isOn())
        night.toggle();
}

TEST_F(ListWindowLook, RowsStartOneLineHighWithoutWrapping)
{
    fill();
    open();
    QTableView* grid = window->grdDataGrid();
    EXPECT_FALSE(grid->wordWrap());
    // The font's line height is the unit: each row must be less than two lines high.
    const int line = grid->fontMetrics().height();
    for (int row = 0; row < 3; ++row)
        EXPECT_LT(grid->rowHeight(row), 2 * line) << row;
    // Resizing row 0 to 50 sets every row to 220/15 ≈ 14.67, rounded to 15, rather than 50.
    grid->setRowHeight(0, 50);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->rowHeight(row), std::lround(220 / 15.0)) << row;
}

TEST_F(ListWindowLook, TheNumberColumnShowsThreeDigitNumbersWhole)
{
    Entry one{7, {}, {}, QStringLiteral("One digit")};
    Entry two{42, {}, {}, QStringLiteral("Two digits")};
    Entry three{123, {}, {}, QStringLiteral("Three digits")};
    // The list numbers 7, 42 and 123 give one, two and three digits.
    insertEntries(listPath, {one, two, three});
    for (auto kind :
         {ObservingListWindow::Kind::CurrentList, ObservingListWindow::Kind::CurrentListFixed}) {
        openInArea(kind);
        QTableView* grid = window->grdDataGrid();
        const int column = 0;
        ASSERT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(), "#");
        // The "#" column is 300/15 = 20 pixels wide.
        EXPECT_EQ(grid->columnWidth(column), std::lround(300 / 15.0));
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = grid->model()->index(row, column);
            const QString number = index.data().toString();
            SCOPED_TRACE(number.toStdString());
            // The delegate must be a GridCellDelegate so it can be asked what it would paint.
            auto* cells = qobject_cast<GridCellDelegate*>(grid->itemDelegateForIndex(index));
            ASSERT_NE(cells, nullptr);
            // The cell as the grid paints it (its rectangle less the grid line).
            QStyleOptionViewItem option;
            option.initFrom(grid->viewport());
            option.rect = grid->visualRect(index);
            option.font = grid->font();
            option.fontMetrics = QFontMetrics(option.font);
            option.widget = grid;
            // The shown text must equal the number, so nothing is elided. Its rectangle must fit
            // inside the cell, so nothing is clipped.
            const GridCellDelegate::ShownText shown = cells->shownText(option, index);
            EXPECT_EQ(shown.text, number);
            EXPECT_TRUE(option.rect.contains(shown.rect));
        }
        // The window is destroyed before the next layout's openInArea.
        window.reset();
    }
}

TEST_F(ListWindowLook, HeaderClickKeepsTheSortedColumnInView)
{
    fill();
    openInArea();
    // parentWidget is the MDI frame. It is resized to 10900/15 by 7400/15, about 726 by 493
    // pixels, and layoutControls applies that size.
    window->parentWidget()->resize(10900 / 15, 7400 / 15);
    window->layoutControls();
    QTableView* grid = window->grdDataGrid();
    // Columns 9, 14 and 0 test the middle, the right end and the left end of the grid.
    for (int column : {9, 14, 0}) {
        SCOPED_TRACE(column);
        grid->scrollTo(grid->model()->index(0, column));
        Q_EMIT grid->horizontalHeader()->sectionPressed(column);
        window->headerClicked(column);
        QApplication::processEvents();
        // After the re-sort the whole column must lie in the viewport: its left edge at 0 or more
        // and its right edge within the width.
        const int left = grid->columnViewportPosition(column);
        EXPECT_GE(left, 0);
        EXPECT_LE(left + grid->columnWidth(column), grid->viewport()->width());
    }
}

TEST_F(ListWindowLook, ColumnChangeInTheRowRecomputesAltitudeAndMarker)
{
    fill();
    openInArea();
    QTableView* grid = window->grdDataGrid();
    // Row 1 holds the long-named entry at declination 20.
    grid->setCurrentIndex(grid->model()->index(1, 3));
    const int calls = altitudeCalls;
    // Box 13 is cleared so the test can see it refilled.
    window->panelBox(13)->clear();
    // The right arrow changes only the column. The window still treats it as a new current cell,
    // so it computes altitude once and box 13 shows "20" again.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 4);
    EXPECT_EQ(altitudeCalls, calls + 1);
    EXPECT_EQ(window->panelBox(13)->text(), QStringLiteral("20"));
    // Another column in the same row costs one more altitude call, and the current row stays 1.
    grid->setCurrentIndex(grid->model()->index(1, 7)); // a click in the same row
    EXPECT_EQ(altitudeCalls, calls + 2);
    EXPECT_EQ(window->datPrimary()->currentRow(), 1);
}

TEST_F(ListWindowLook, ChartFollowsTheNightPaletteAtOnce)
{
    fill();
    openInArea();
    // The first label child of the chart is used. If there is none, an invalid colour is returned.
    const auto letterColour = [this] {
        const auto letters = window->sky()->findChildren<QLabel*>();
        return letters.isEmpty() ? QColor()
                                 : letters.first()->palette().color(QPalette::WindowText);
    };
    const QColor day = letterColour();
    NightPalette night(*qApp);
    night.toggle();
    QApplication::processEvents();
    // In the night palette the chart's letters turn pure red at once.
    EXPECT_EQ(letterColour(), QColor(255, 0, 0));
    // The horizon is redrawn red at once too.
    const QImage image = window->sky()->image();
    const double tpp = window->sky()->twipsPerPixel();
    // The point (2000, 200) in chart units is converted to image pixels with twipsPerPixel.
    EXPECT_EQ(image.pixelColor(int(2000 / tpp), int(200 / tpp)), QColor(255, 0, 0));
    night.toggle();
    QApplication::processEvents();
    // Toggling back restores the day colour and leaves the palette off for later tests.
    EXPECT_EQ(letterColour(), day);
}

} // namespace
