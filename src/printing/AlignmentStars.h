#pragma once

#include "platform/AppError.h"
#include "sky/SkyComputations.h"

#include <QString>
#include <optional>
#include <vector>

namespace stelvane {

class Database;

// One row of the catalog's chart stars as the alignment chart and the
// printed charts read it.
struct MapStar
{
    sky::Equatorial position;
    std::optional<double> magnitude;
    bool alignment = false;     // one of the hand control's alignment stars
    bool autoAlignment = false; // usable for the Auto/GPS alignment
    QString name;               // the name the hand control shows
};

// Reads the chart stars from a table or stored query of the catalog database
// ("MapStars", "MapStars to 4_5") in the order it yields them. Rows whose
// coordinates are not numbers are skipped; a null flag counts as false.
Result<std::vector<MapStar>> readMapStarRows(const Database& catalog, const QString& source);

// A star that may serve for an alignment: marked on the chart and between
// 20 and 70 degrees up, both ends included.
struct AlignmentCandidate
{
    QString name;
    sky::Equatorial position;
    bool autoAlign = false;
};

// A star above the horizon as a chart draws it.
struct PlacedStar
{
    const MapStar* star;
    sky::Horizontal horizontal; // rounded to 0.1 as the sky computations give it
    bool marked;                // drawn as an alignment star
};

// What one drawing of the alignment sky finds: the stars above the horizon
// in table order, and the candidates among them in the same order (as many
// as there are).
struct AlignmentSky
{
    std::vector<PlacedStar> stars;
    std::vector<AlignmentCandidate> candidates;
};

// With autoOnly only the auto-alignment stars are marked (and candidates);
// the other alignment stars are drawn as plain stars.
AlignmentSky alignmentSky(const std::vector<MapStar>& stars, const SkyFrame& frame, bool autoOnly);

constexpr double kCandidateLowest = 20.0;
constexpr double kCandidateHighest = 70.0;

// A pair of candidates and their separation, rounded to 0.1 (halves even).
struct AlignmentPair
{
    QString text; // "Vega - Deneb": the earlier candidate first
    double separation;
};

// The pair lists of the alignment window and its printed page.
struct AlignmentPairLists
{
    std::vector<AlignmentPair> autoGps;      // all pairs of auto-alignment candidates, widest first
    std::vector<AlignmentPair> twoStar;      // all pairs of candidates, widest first
    std::vector<AlignmentPair> autoShown;    // the first five
    std::vector<AlignmentPair> twoStarShown; // the first eight, when asked for
    bool polarisNote = false;                // a shown pair names Polaris
};

constexpr int kAutoGpsRows = 5;
constexpr int kTwoStarRows = 8;

// Builds both lists from the candidates (i before j for i < j), sorted by
// rounded separation with the widest first; equal separations keep the
// order of building. Without withTwoStar the Two Star list stays empty and
// plays no part in the Polaris note.
AlignmentPairLists listAlignmentPairs(const std::vector<AlignmentCandidate>& candidates,
                                      bool withTwoStar);

// A separation as the lists write it: at most one decimal, a blank where a
// minus sign would go (" 48", " 52.3").
QString separationText(double separation);

} // namespace stelvane
