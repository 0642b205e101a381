/*
 * Tests EditorQueries, which turns a ProgramState into SQL text for each catalog: a fixed column
 * list, the catalog's WHERE clause and an ORDER BY. When FilterOn and the altitude filter are set,
 * rebuildWhere appends an altitude condition built from the site latitude, MinAlt and the angle it
 * is given. queryText and where return what the last rebuildWhere built, so state changes show
 * only after a rebuild. The last test runs the built query on a fixture catalog and checks the
 * rows against an altitude computed here.
 */
#include "editor/EditorQueries.h"

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/KeysetRecordSet.h"
#include "support/FixtureDatabase.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

TEST(EditorQueries, StartWithTheWholeCatalogInNumberOrder)
{
    ProgramState state;
    EditorQueries queries(state);
    EXPECT_EQ(queries.queryText(Catalog::Messier),
              "SELECT ObjectNum, Name, Type, Constellation, Magnitude, Info, RAHour, RAMinute, "
              "DecSign, DecDeg, DecMinute, Category From MessierObjects WHERE True ORDER BY "
              "ObjectNum;");
    // Rebuilt while the filter is off: still the whole catalog.
    queries.rebuildWhere(100);
    // With FilterOn false every catalog gets the bare clause, not only the one queried above.
    EXPECT_EQ(queries.where(Catalog::SAOStars), "WHERE True");
}

TEST(EditorQueries, TheAltitudeConditionIsTheEditorsOwnForItsSite)
{
    ProgramState state; // 26 deg 20 min north, MinAlt 20
    // Every catalog starts from a plain clause so that only the altitude condition can differ.
    state.FilterOn = true;
    for (const CatalogInfo& info : catalogs())
        state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
    state.query(Catalog::NGC).FilterWhere = QStringLiteral("WHERE ((Type = 'Galaxy'))");
    EditorQueries queries(state);
    // 77.5 is the angle in degrees from which each row's RA, times 15, is subtracted to give the
    // hour angle (see the Cos term below).
    queries.rebuildWhere(77.5);

    const QString sao = queries.where(Catalog::SAOStars);
    // .459595666666667 is the latitude (26 + 20/60 = 26.3333 deg) times the query's own factor
    // 0.017453, written as a literal.
    EXPECT_TRUE(sao.startsWith("WHERE True and (Atn((Sin( .459595666666667) * Sin(((DecDeg"))
        << sao.toStdString();
    EXPECT_TRUE(sao.contains("Cos(( 77.5 - ((RAHour + RAMinute / 60) * 15)) * 0.017453))"));
    // The arcsine result goes back to degrees with 57.2958 and is compared with MinAlt; note the
    // two spaces before the limit.
    EXPECT_TRUE(sao.endsWith(" * 57.2958) >=  20")) << sao.toStdString();
    // A catalog's own filter clause stays first, and the altitude condition is joined to it with
    // "and".
    EXPECT_TRUE(queries.where(Catalog::NGC).startsWith("WHERE ((Type = 'Galaxy')) and (Atn("));

    state.Setup.NorthSouth = QStringLiteral("S");
    state.Filter.MinAlt = 0;
    queries.rebuildWhere(77.5);
    const QString south = queries.where(Catalog::SAOStars);
    // A southern site negates the latitude literal, and the minus takes the place of the leading
    // space.
    EXPECT_TRUE(south.startsWith("WHERE True and (Atn((Sin(-.459595666666667)"));
    EXPECT_TRUE(south.endsWith(">=  0"));

    // The altitude filter off: the filter clauses alone.
    state.Filter.AltFilterOn = false;
    queries.rebuildWhere(77.5);
    // With AltFilterOn false the catalog's clause comes back unchanged, with nothing appended.
    EXPECT_EQ(queries.where(Catalog::NGC), "WHERE ((Type = 'Galaxy'))");

    // A sort keeps the filter and the condition built at the last rebuild.
    state.Filter.AltFilterOn = true;
    queries.rebuildWhere(10);
    // The sort clause replaces the default ORDER BY ObjectNum and goes after the WHERE clause,
    // before the semicolon.
    EXPECT_TRUE(
        queries.queryText(Catalog::SAOStars, "ORDER BY Name").endsWith(">=  0 ORDER BY Name;"));
}

// The altitude by the textbook formula, in degrees.
double referenceAltitude(double latDeg, double lstDeg, double raHours, double decDeg)
{
    constexpr double rad = M_PI / 180;
    const double hourAngle = (lstDeg - raHours * 15) * rad;
    const double x = std::sin(latDeg * rad) * std::sin(decDeg * rad) +
                     std::cos(latDeg * rad) * std::cos(decDeg * rad) * std::cos(hourAngle);
    // The clamp keeps rounding from pushing the sine just past plus or minus 1, where asin would
    // return NaN.
    return std::asin(std::clamp(x, -1.0, 1.0)) / rad;
}

TEST(EditorQueries, FilteredRowsAreThoseAboveTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stelvane.mdb");
    // At this angle the hour angle is zero for RA 6h, because 6 times 15 is 90.
    constexpr double lst = 90; // RA 6h is on the meridian
    const double lat = 26 + 20 / 60.0;
    std::vector<test::FixtureObject> rows;
    int number = 0;
    // A grid over the sky; the zenith itself (RA 6h, Dec 26 20') is a row.
    for (int raHour = 0; raHour < 24; raHour += 2)
        for (int dec = -80; dec <= 80; dec += 20) {
            const QString sign = dec < 0 ? "-" : "+";
            // Object numbers are right-justified to ten characters, as the catalog stores them.
            rows.push_back({"SAO", QString::number(++number).rightJustified(10), "", "Star", "Ori",
                            "5", "", raHour, 0, sign, std::abs(dec), 0});
        }
    rows.push_back(
        {"SAO", QStringLiteral("    999999"), "Zenith", "Star", "Aur", "5", "", 6, 0, "+", 26, 20});
    test::writeCatalogDatabase(path, "StarObjects", rows);
    auto db = Database::open(path, Database::Mode::Catalog);
    ASSERT_TRUE(db.ok());

    ProgramState state;
    state.FilterOn = true;
    state.query(Catalog::SAOStars).FilterWhere = QStringLiteral("WHERE True");
    EditorQueries queries(state);
    queries.rebuildWhere(lst);
    KeysetRecordSet stars(db.value(), queries.queryText(Catalog::SAOStars), "StarObjects");
    // requery returns no error on success.
    ASSERT_FALSE(stars.requery());

    QStringList expected;
    for (const test::FixtureObject& o : rows) {
        // The declination is the sign times the degrees plus the minutes over 60, as the query
        // reads those columns.
        const double dec = (o.decSign.toString() == "-" ? -1 : 1) *
                           (o.decDeg.toDouble() + o.decMinute.toDouble() / 60);
        const double alt = referenceAltitude(lat, lst, o.raHour.toDouble(), dec);
        // The grid keeps clear of the limit, so the constants' rounding
        // cannot put a row on the other side.
        ASSERT_GT(std::abs(alt - 20), 0.05) << o.objectNum.toString().toStdString();
        // The query uses >=, so a row exactly at the limit would count as shown.
        if (alt >= 20)
            expected << o.objectNum.toString();
    }
    QStringList shown;
    for (int row = 0; row < stars.recordCount(); ++row)
        shown << stars.value(row, "ObjectNum").toString();
    // The query orders by ObjectNum, and the padded numbers sort as strings in numeric order, so
    // the sorted list is the expected order.
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(shown.contains("    999999"));
}

} // namespace
