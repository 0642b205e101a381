/*
 * Checks the pure alignment functions. alignmentSky places stars for a sky frame and picks
 * alignment candidates by altitude and flags. listAlignmentPairs pairs the candidates, sorts them
 * by separation, limits the rows shown and decides on the Polaris note. separationText formats a
 * separation and siteText formats the observing site. The kPole frame makes altitude equal
 * declination, so each case picks altitudes through its data.
 */
#include "printing/AlignmentStars.h"

#include "core/Settings.h"
#include "printing/PrintLayout.h"

#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// At the north pole with sidereal time 0 a star's altitude is its
// declination, so a test picks altitudes by data.
const SkyFrame kPole{90, 0, 0};

// Positions are given in degrees. Both flags default to true, which makes an alignment star that
// is also fit for auto alignment.
MapStar star(const char* name, double raDeg, double decDeg, bool alignment = true,
             bool autoAlign = true)
{
    MapStar s;
    s.position = {raDeg, decDeg};
    s.alignment = alignment;
    s.autoAlignment = autoAlign;
    s.name = QString::fromLatin1(name);
    return s;
}

AlignmentCandidate candidate(const char* name, double raDeg, double decDeg, bool autoAlign = true)
{
    return {QString::fromLatin1(name), {raDeg, decDeg}, autoAlign};
}

std::vector<QString> texts(const std::vector<AlignmentPair>& pairs)
{
    std::vector<QString> out;
    for (const AlignmentPair& p : pairs)
        out.push_back(p.text);
    return out;
}

} // namespace

TEST(AlignmentSky, CandidatesAreMarkedStarsBetweenTwentyAndSeventyDegrees)
{
    // At kPole, Low (19.9) and High (70.1) fall just outside 20 to 70 degrees, Plain is not an
    // alignment star, Manual is not an auto-alignment star, and Below is under the horizon.
    const std::vector<MapStar> stars = {
        star("Low", 0, 19.9),
        star("Edge20", 10, 20.0),
        star("Mid", 20, 45),
        star("Edge70", 30, 70.0),
        star("High", 40, 70.1),
        star("Plain", 50, 45, false),
        star("Manual", 60, 45, true, false),
        star("Below", 70, -10),
    };
    struct Case
    {
        const char* what;
        bool autoOnly;
        std::vector<QString> candidates;
        int marked;
    };
    // Every alignment star above the horizon is marked: Low, Edge20, Mid, Edge70, High and Manual
    // make 6. With auto only, Manual drops out, leaving 5.
    const Case cases[] = {
        {"every alignment star", false, {"Edge20", "Mid", "Edge70", "Manual"}, 6},
        {"auto-alignment stars only", true, {"Edge20", "Mid", "Edge70"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AlignmentSky sky = alignmentSky(stars, kPole, c.autoOnly);
        EXPECT_EQ(sky.stars.size(), 7u) << "the star below the horizon is not drawn";
        std::vector<QString> names;
        for (const AlignmentCandidate& a : sky.candidates)
            names.push_back(a.name);
        EXPECT_EQ(names, c.candidates);
        EXPECT_EQ(std::count_if(sky.stars.begin(), sky.stars.end(),
                                [](const PlacedStar& p) { return p.marked; }),
                  c.marked);
    }
}

TEST(AlignmentSky, MoreThanFortyCandidatesAreAllKept)
{
    std::vector<MapStar> stars;
    for (int i = 0; i < 45; ++i)
        stars.push_back(star("S", i * 8.0, 45));
    EXPECT_EQ(alignmentSky(stars, kPole, false).candidates.size(), 45u);
    // 45 candidates make 45 * 44 / 2 = 990 two-star pairs.
    EXPECT_EQ(listAlignmentPairs(alignmentSky(stars, kPole, false).candidates, true).twoStar.size(),
              45u * 44u / 2u);
}

TEST(AlignmentPairs, CountsOfPairsAndRowsShown)
{
    struct Case
    {
        const char* what;
        std::vector<AlignmentCandidate> candidates;
        size_t autoPairs, autoShown, twoStarPairs, twoStarShown;
    };
    // RA every 50 degrees and declinations from -20 to 40, so at kPole each star sits at a
    // different altitude.
    std::vector<AlignmentCandidate> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(candidate("S", i * 50.0, 10.0 * i - 20));
    // n candidates make n(n - 1) / 2 pairs, 21 for seven, while only 5 auto rows and 8 Two Star
    // rows are shown in that case. With four candidates, only A and C are auto, giving 1 auto
    // pair, while all four give 6 Two Star pairs.
    const Case cases[] = {
        {"no candidate", {}, 0, 0, 0, 0},
        {"one candidate", {candidate("A", 0, 30)}, 0, 0, 0, 0},
        {"three, none for auto alignment",
         {candidate("A", 0, 30, false), candidate("B", 90, 30, false),
          candidate("C", 180, 30, false)},
         0,
         0,
         3,
         3},
        {"two auto-alignment stars", {candidate("A", 0, 30), candidate("B", 90, 30)}, 1, 1, 1, 1},
        {"four candidates",
         {candidate("A", 0, 30), candidate("B", 90, 30, false), candidate("C", 180, 30),
          candidate("D", 270, 30, false)},
         1,
         1,
         6,
         6},
        {"seven auto-alignment stars", seven, 21, 5, 21, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AlignmentPairLists lists = listAlignmentPairs(c.candidates, true);
        EXPECT_EQ(lists.autoGps.size(), c.autoPairs);
        EXPECT_EQ(lists.autoShown.size(), c.autoShown);
        EXPECT_EQ(lists.twoStar.size(), c.twoStarPairs);
        EXPECT_EQ(lists.twoStarShown.size(), c.twoStarShown);
        // The Two Star list never grows wider further down.
        for (size_t i = 1; i < lists.twoStar.size(); ++i)
            EXPECT_GE(lists.twoStar[i - 1].separation, lists.twoStar[i].separation);
    }
}

TEST(AlignmentPairs, WidestFirstAndTiesKeepTheirBuildingOrder)
{
    // A on the equator at RA 0; B and C 90 degrees either side: A-B and
    // A-C tie at 90, B-C is 180 apart.
    const AlignmentPairLists lists = listAlignmentPairs(
        {candidate("A", 0, 0), candidate("B", 90, 0), candidate("C", 270, 0)}, true);
    // B - C at 180 degrees comes first. A - B and A - C tie at 90 and keep the order in which they
    // were built.
    EXPECT_EQ(texts(lists.twoStar), (std::vector<QString>{"B - C", "A - B", "A - C"}));
    EXPECT_EQ(lists.twoStar[1].separation, 90.0);
    // A separation gets a leading space, a whole number shows no decimal and 52.3 keeps its tenth.
    EXPECT_EQ(separationText(48), QStringLiteral(" 48"));
    EXPECT_EQ(separationText(52.3), QStringLiteral(" 52.3"));
}

TEST(AlignmentPairs, SeparationsRoundHalfEvenToATenth)
{
    // Two stars on the equator 12.25 degrees apart.
    const AlignmentPairLists lists =
        listAlignmentPairs({candidate("A", 0, 0), candidate("B", 12.25, 0)}, true);
    ASSERT_EQ(lists.autoGps.size(), 1u);
    // 12.25 lies halfway between 12.2 and 12.3, and rounding half to even keeps 12.2.
    EXPECT_DOUBLE_EQ(lists.autoGps[0].separation, 12.2);
}

TEST(AlignmentPairs, PolarisNoteOnlyForAWrittenRow)
{
    struct Case
    {
        const char* what;
        std::vector<AlignmentCandidate> candidates;
        bool withTwoStar;
        bool note;
    };
    // A star named Polaris in the middle of a square of four, 30 degrees
    // from each: the square's six pairs (60 and 41.4) come first, the four
    // with Polaris seventh to tenth.
    const std::vector<AlignmentCandidate> crowd = {
        candidate("Polaris", 0, 0), candidate("East", 30, 0), candidate("West", 330, 0),
        candidate("North", 0, 30), candidate("South", 0, -30)};
    // The name match is case-sensitive. In the crowd, the auto list's shown rows stop before the
    // Polaris pairs, while the Two Star list's shown rows reach them.
    const Case cases[] = {
        {"in a written row", {candidate("Polaris", 0, 89), candidate("Vega", 279, 38)}, true, true},
        {"lower case does not count",
         {candidate("polaris", 0, 89), candidate("Vega", 279, 38)},
         true,
         false},
        {"Polaris pair below the shown rows, auto list only", crowd, false, false},
        {"the same with the Two Star list written", crowd, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listAlignmentPairs(c.candidates, c.withTwoStar).polarisNote, c.note);
    }
}

TEST(SiteText, DefaultSiteAndOtherHemispheres)
{
    SetupSettings site;
    // The default site gives this text; setting EastWest and NorthSouth changes the hemisphere
    // letters.
    EXPECT_EQ(siteText(site), QStringLiteral("Long: E127° 40'   Lat: N26° 20'"));
    site.EastWest = QStringLiteral("W");
    site.NorthSouth = QStringLiteral("S");
    EXPECT_TRUE(siteText(site).startsWith(QStringLiteral("Long: W")));
    EXPECT_TRUE(siteText(site).contains(QStringLiteral("Lat: S")));
}
