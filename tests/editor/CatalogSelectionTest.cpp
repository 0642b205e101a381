/*
 * Checks CatalogSelection, the ordered set of picked rows in a catalog grid. pressMoved takes the
 * keys held during a press, plus the cell the current cell moved from and the cell it moved to,
 * and adds rows by the rule for those keys. The parameterised cases pin one rule each. The last
 * test shows that rows stay in picking order, that a row already picked is not added twice, and
 * that clear empties the set.
 */
#include "editor/CatalogSelection.h"

#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// One press. name becomes the test name, fromRow is -1 when no row was current, and selected is
// the expected rows() in order.
struct PressCase
{
    const char* name;
    Qt::KeyboardModifiers keys;
    int fromRow, fromColumn, toRow, toColumn;
    std::vector<int> selected;
};

class PressOnCatalogGrid : public ::testing::TestWithParam<PressCase>
{};

TEST_P(PressOnCatalogGrid, AddsTheRowsOfItsRule)
{
    const PressCase& c = GetParam();
    CatalogSelection selection;
    selection.pressMoved(c.keys, c.fromRow, c.fromColumn, c.toRow, c.toColumn);
    EXPECT_EQ(selection.rows(), c.selected);
}

// Shift walks from the old row to the new one in either direction, so 9 to 5 yields 9, 8, 7, 6, 5.
// The lambda turns each case's name into its test name, so every name must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Rules, PressOnCatalogGrid,
    ::testing::Values(
        PressCase{"ShiftDownwardWalksForward", Qt::ShiftModifier, 5, 0, 9, 0, {5, 6, 7, 8, 9}},
        PressCase{"ShiftUpwardWalksBackward", Qt::ShiftModifier, 9, 0, 5, 3, {9, 8, 7, 6, 5}},
        PressCase{"ShiftOnAnotherColumnOfTheRowAddsIt", Qt::ShiftModifier, 4, 0, 4, 2, {4}},
        PressCase{"CtrlAddsTheNewRowOnly", Qt::ControlModifier, 2, 0, 7, 1, {7}},
        PressCase{"PlainClickAddsNothing", Qt::NoModifier, 2, 0, 7, 1, {}},
        PressCase{"ShiftAndCtrlTogetherAddNothing",
                  Qt::ShiftModifier | Qt::ControlModifier,
                  2,
                  0,
                  7,
                  1,
                  {}},
        PressCase{"AltSpoilsEitherRule", Qt::ControlModifier | Qt::AltModifier, 2, 0, 7, 1, {}},
        // A press that moves no cell leaves nothing behind for a later move
        // (the old grids kept the key and applied it to the next row reached
        // by the keyboard, even on another tab).
        PressCase{"CtrlOnTheCurrentCellAddsNothing", Qt::ControlModifier, 3, 1, 3, 1, {}},
        PressCase{"ShiftWithNoCurrentRowStartsAtTheNewRow", Qt::ShiftModifier, -1, -1, 4, 0, {4}}),
    [](const auto& row) { return std::string(row.param.name); });

// Ctrl adds 8. Shift from 8 to 6 adds 7 and 6, walking backward. Ctrl on 7 finds it already
// picked. Ctrl on 2 adds it. The result is 8, 7, 6, 2.
TEST(CatalogSelection, KeepsTheOrderOfPickingAndEachRowOnce)
{
    CatalogSelection selection;
    selection.pressMoved(Qt::ControlModifier, 0, 0, 8, 0);
    selection.pressMoved(Qt::ShiftModifier, 8, 0, 6, 0);
    selection.pressMoved(Qt::ControlModifier, 6, 0, 7, 0); // already selected
    selection.pressMoved(Qt::ControlModifier, 7, 0, 2, 0);
    EXPECT_EQ(selection.rows(), (std::vector<int>{8, 7, 6, 2}));
    EXPECT_TRUE(selection.contains(7));
    EXPECT_FALSE(selection.contains(3));

    selection.clear();
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_FALSE(selection.contains(8));
    // add appends a row directly, without any press.
    selection.add(8);
    EXPECT_EQ(selection.rows(), (std::vector<int>{8}));
}

} // namespace
