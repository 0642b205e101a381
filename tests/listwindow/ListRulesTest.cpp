/*
 * Checks the list window's rules without a window: sort changes from header clicks, the list
 * query, the Observed toggle, the counter text, reading coordinates from panel texts, and layout
 * geometry. The header tests start from initialSort and pass each click only the previous sort's
 * key. A case's result therefore follows from the whole click sequence, not from the last click
 * alone.
 */
#include "listwindow/ListRules.h"

#include "sky/SkyComputations.h"
#include "listwindow/ListLayout.h"

#include <array>
#include <gtest/gtest.h>

using namespace stelvane;
using namespace stelvane::listrules;

namespace {

// A position as the list window's panel holds it: five texts.
std::optional<sky::Equatorial> panelCoordinates(const std::array<const char*, 5>& texts)
{
    SkyPosition p;
    // The texts fill the fields in this order: RA hour, RA minute, Dec sign, Dec degrees, Dec
    // minutes.
    QVariant* fields[] = {&p.RAHour, &p.RAMinute, &p.DecSign, &p.DecDeg, &p.DecMinute};
    for (size_t i = 0; i < texts.size(); ++i)
        *fields[i] = QString::fromLatin1(texts[i]);
    // sky::coordinates gives nothing when any field is not a number, which NumbersOnly relies on.
    return sky::coordinates(p);
}

struct ClickCase
{
    const char* name;
    std::vector<int> clicks;
    const char* order; // after the last click
    const char* key;
};

class HeaderClickSequence : public ::testing::TestWithParam<ClickCase>
{};

TEST_P(HeaderClickSequence, EndsInTheExpectedSort)
{
    const ClickCase& c = GetParam();
    Sort sort = initialSort();
    // Each step's order string is replaced by the next. Only the key carries over between clicks.
    for (int column : c.clicks) {
        const auto next = sortAfterHeaderClick(column, sort.key);
        // A click on a column outside the grid gives nothing. The failure message names the column
        // that did.
        ASSERT_TRUE(next.has_value()) << column;
        sort = *next;
    }
    EXPECT_EQ(sort.order, QString::fromLatin1(c.order));
    EXPECT_EQ(sort.key, QString::fromLatin1(c.key));
}

// Compare CategoryThenNumberToggle with NameInBetweenResetsNumber. The last click is on column 4
// in both, yet it descends after column 3 and ascends after Name (5), because only the previous
// key decides. Each case's name becomes the test's suffix through the lambda.
INSTANTIATE_TEST_SUITE_P(
    ListSort, HeaderClickSequence,
    ::testing::Values(
        // The window opens in list order, so "#" first sorts descending.
        ClickCase{
            "NumberSignFirstClickDescends", {0}, "ORDER BY DisplayOrder Desc", "DisplayOrderDesc"},
        ClickCase{"NumberSignSecondClickAscends", {0, 0}, "ORDER BY DisplayOrder", "DisplayOrder"},
        ClickCase{"CategoryThenNumberToggle",
                  {3, 4},
                  "ORDER BY Category Desc, ObjectNum DESC",
                  "ObjectNumDesc"},
        ClickCase{
            "NameInBetweenResetsNumber", {3, 5, 4}, "ORDER BY Category, ObjectNum", "ObjectNum"},
        ClickCase{
            "RaColumnsShareOneSort", {10, 11}, "ORDER BY RAHour DESC, RAMinute DESC", "RADesc"},
        ClickCase{"DecFirstClickNorthFirst",
                  {13},
                  "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) DESC",
                  "DEC"},
        ClickCase{"SignThenMinutesSouthFirst",
                  {12, 14},
                  "ORDER BY (val(DecSign & '1') * (DecDeg + DecMinute/60)) ",
                  "DECDesc"},
        ClickCase{"TypeDescendingKeepsMagnitudeAscending",
                  {6, 6},
                  "ORDER BY Type DESC, Magnitude",
                  "TypeDesc"},
        ClickCase{"ConstellationOnce", {7}, "ORDER BY Constellation, Magnitude", "Const"},
        ClickCase{"MagnitudeTwice", {8, 8}, "ORDER BY Magnitude DESC", "MagDesc"},
        ClickCase{"GoThenOb", {1, 2}, "ORDER BY Observed, DisplayOrder", "Observed"},
        ClickCase{"GoTwice", {1, 1}, "ORDER BY GoTo Desc, DisplayOrder DESC", "GoToDesc"},
        ClickCase{"InfoThrice", {9, 9, 9}, "ORDER BY Info", "Info"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ListSort, ColumnsOutsideTheGridChangeNothing)
{
    // Columns -1 and 15 lie just outside the grid's columns 0 to 14. Both give no sort.
    EXPECT_FALSE(sortAfterHeaderClick(-1, QStringLiteral("DisplayOrder")));
    EXPECT_FALSE(sortAfterHeaderClick(15, QStringLiteral("DisplayOrder")));
}

TEST(ListSort, QueryKeepsStoredOrderForTies)
{
    // rowid is appended as the last sort term, so rows with equal DisplayOrder keep their stored
    // order.
    EXPECT_EQ(listQuery(QStringLiteral("ORDER BY DisplayOrder")),
              QStringLiteral("SELECT DisplayOrder, Goto, Observed, Category, ObjectNum, Name, "
                             "Type, Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, "
                             "DecDeg, DecMinute From Objects ORDER BY DisplayOrder, rowid"));
}

TEST(ListMarks, ObservedToggle)
{
    struct Case
    {
        QVariant before;
        const char* after;
    };
    // Only an exact "Y" turns into a blank " ". Null, empty, lower-case "y" and "N" all become
    // "Y".
    const Case cases[] = {
        {QStringLiteral("Y"), " "}, {QStringLiteral(" "), "Y"}, {QVariant(), "Y"},
        {QStringLiteral(""), "Y"},  {QStringLiteral("y"), "Y"}, {QStringLiteral("N"), "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toString().toStdString());
        EXPECT_EQ(toggledObserved(c.before), QString::fromLatin1(c.after));
    }
}

TEST(ListCounter, ReadsPositionOfCount)
{
    // The row index 2 counts from zero and is shown as 3. The leading space is part of the text.
    EXPECT_EQ(recordCounterText(2, 12), QStringLiteral(" Object: 3 of 12"));
}

TEST(ListCoordinates, NumbersOnly)
{
    // Fractional minutes are accepted, and a "-" sign with zero degrees still reads.
    EXPECT_TRUE(panelCoordinates({"5", "34.5", "+", "22", "1"}));
    EXPECT_TRUE(panelCoordinates({"0", "0", "-", "0", "30"}));
    EXPECT_FALSE(panelCoordinates({"", "34.5", "+", "22", "1"}));
    EXPECT_FALSE(panelCoordinates({"5", "abc", "+", "22", "1"}));
    // A trailing minute mark makes the minutes text no number.
    EXPECT_FALSE(panelCoordinates({"5", "34.5", "+", "22", "1'"}));
    // 5 h 30 m is 5.5 h. The "-" applies to degrees and minutes together, so 10° 30' south reads
    // -10.5.
    const auto south = panelCoordinates({"5", "30", "-", "10", "30"});
    ASSERT_TRUE(south);
    EXPECT_DOUBLE_EQ(south->raDeg / 15.0, 5.5);
    EXPECT_DOUBLE_EQ(south->decDeg, -10.5);
}

TEST(ListLayout, StandardWindowAtItsMinimum)
{
    // At the standard minimum of 10900 by 6990, the grid spans 4080 to 10740. The navigation row
    // sits 855 above the bottom and the lower row 405 above it.
    const auto c = listlayout::layoutFor(listlayout::Kind::CurrentList, 10900, 6990);
    EXPECT_EQ(c.grid.left(), 4080);
    EXPECT_EQ(c.grid.width(), 6660);
    EXPECT_EQ(c.grid.height(), 6015);
    EXPECT_EQ(c.navigationTop, 6990 - 855);
    EXPECT_EQ(c.lowerTop, 6990 - 405);
    EXPECT_EQ(c.skyLeft, 45);
}

TEST(ListLayout, CompactWindowPutsTheSkyRight)
{
    const auto c = listlayout::layoutFor(listlayout::Kind::CurrentListFixed, 11820, 4500);
    // In the compact layout the sky chart sits right of the grid. The grid ends at 3960 + 3615 =
    // 7575, before the chart's 7680.
    EXPECT_EQ(c.skyLeft, 7680);
    EXPECT_EQ(c.grid.left(), 3960);
    EXPECT_EQ(c.grid.width(), 3615);
    EXPECT_EQ(c.grid.height(), 4500 - 480);
    EXPECT_EQ(c.navigationTop, 4500 - 405);
}

TEST(ListLayout, MaximisedThresholds)
{
    using listlayout::Kind;
    // A standard window stays maximised only at width 10670 or more and height 7100 or more. One
    // less on either side makes it leave.
    EXPECT_FALSE(listlayout::mustLeaveMaximised(Kind::CurrentList, 10670, 7100));
    EXPECT_TRUE(listlayout::mustLeaveMaximised(Kind::CurrentList, 10670, 7099));
    EXPECT_TRUE(listlayout::mustLeaveMaximised(Kind::CurrentList, 10669, 7100));
    // For the compact kind, 11670 is the width threshold at height 4425.
    EXPECT_FALSE(listlayout::mustLeaveMaximised(Kind::CurrentListFixed, 11670, 4425));
    EXPECT_TRUE(listlayout::mustLeaveMaximised(Kind::CurrentListFixed, 11669, 4425));
    // The minimum outer width, 10900, is larger than the leave-maximised width of 10670.
    EXPECT_EQ(listlayout::rules(Kind::CurrentList).minOuterWidth, 10900);
    EXPECT_EQ(listlayout::rules(Kind::CurrentListFixed).minOuterHeight, 4935);
}

} // namespace
