/*
 * Three steps build the alignment data. The catalog's chart stars are read into MapStars.
 * alignmentSky places each star above the horizon for a frame and picks the marked stars between
 * 20 and 70 degrees as candidates. listAlignmentPairs pairs those candidates and sorts them widest
 * first. PlacedStar keeps a pointer into the MapStar vector given to alignmentSky, so that vector
 * has to outlive the sky.
 */
#include "AlignmentStars.h"

#include "platform/Database.h"
#include "platform/NumberRules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace stelvane {

Result<std::vector<MapStar>> readMapStarRows(const Database& catalog, const QString& source)
{
    QSqlQuery q(catalog.connection());
    q.setForwardOnly(true);
    QString table = source;
    // Double quotes inside the name are doubled, so a"b becomes "a""b", and the name stays one
    // quoted identifier even with spaces, as in "MapStars to 4_5".
    table.replace(u'"', QStringLiteral("\"\""));
    if (!q.exec(QStringLiteral("SELECT RAHour, RAMinute, DecSign, DecDeg, DecMinute, Magnitude, "
                               "Alignment, autoalignment, AlignmentName FROM \"%1\"")
                    .arg(table)))
        return databaseError(q.lastError());
    std::vector<MapStar> out;
    while (q.next()) {
        const SkyPosition position{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        const bool anyNull = position.RAHour.isNull() || position.RAMinute.isNull() ||
                             position.DecDeg.isNull() || position.DecMinute.isNull();
        // DecSign is not checked for null here; a row is dropped only when RA, Dec or the
        // coordinate conversion fails.
        const auto at = anyNull ? std::nullopt : sky::coordinates(position);
        if (!at)
            continue;
        MapStar star;
        star.position = *at;
        if (!q.value(5).isNull())
            star.magnitude = sky::toNumber(q.value(5));
        // A null flag and a zero flag are both false.
        star.alignment = !q.value(6).isNull() && q.value(6).toInt() != 0;
        star.autoAlignment = !q.value(7).isNull() && q.value(7).toInt() != 0;
        star.name = q.value(8).toString();
        out.push_back(std::move(star));
    }
    return out;
}

AlignmentSky alignmentSky(const std::vector<MapStar>& stars, const SkyFrame& frame, bool autoOnly)
{
    AlignmentSky sky;
    sky.stars.reserve(stars.size());
    for (const MapStar& star : stars) {
        const sky::Horizontal h = sky::horizontal(star.position.raDeg, star.position.decDeg,
                                                  frame.siderealDeg, frame.latitudeDeg);
        if (h.altitude <= 0)
            continue;
        const bool marked = star.alignment && (!autoOnly || star.autoAlignment);
        // This points at the element of stars, not at a copy.
        sky.stars.push_back({&star, h, marked});
        // Both ends are included: a star at exactly 20.0 or 70.0 degrees is a candidate.
        if (marked && h.altitude >= kCandidateLowest && h.altitude <= kCandidateHighest)
            sky.candidates.push_back({star.name, star.position, star.autoAlignment});
    }
    return sky;
}

namespace {

std::vector<AlignmentPair> pairsOf(const std::vector<AlignmentCandidate>& candidates, bool autoOnly)
{
    std::vector<AlignmentPair> pairs;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // With autoOnly, a pair needs both of its stars to be auto-alignment stars.
        if (autoOnly && !candidates[i].autoAlign)
            continue;
        // Each unordered pair appears once, the earlier candidate first, so 4 candidates give 6
        // pairs.
        for (size_t j = i + 1; j < candidates.size(); ++j) {
            if (autoOnly && !candidates[j].autoAlign)
                continue;
            const auto& a = candidates[i].position;
            const auto& b = candidates[j].position;
            pairs.push_back(
                {candidates[i].name + QStringLiteral(" - ") + candidates[j].name,
                 sky::roundTenth(sky::separationDegrees(a.raDeg, a.decDeg, b.raDeg, b.decDeg))});
        }
    }
    // Widest first; equal separations stay in the order they were built.
    std::stable_sort(
        pairs.begin(), pairs.end(),
        [](const AlignmentPair& x, const AlignmentPair& y) { return x.separation > y.separation; });
    return pairs;
}

std::vector<AlignmentPair> firstOf(const std::vector<AlignmentPair>& pairs, int count)
{
    // With fewer pairs than count, all of them are returned.
    return {pairs.begin(), pairs.begin() + std::min<size_t>(pairs.size(), count)};
}

bool namesPolaris(const std::vector<AlignmentPair>& shown)
{
    return std::any_of(shown.begin(), shown.end(), [](const AlignmentPair& p) {
        // Any name containing "Polar", case-sensitive, sets the note.
        return p.text.contains(QLatin1String("Polar"), Qt::CaseSensitive);
    });
}

} // namespace

AlignmentPairLists listAlignmentPairs(const std::vector<AlignmentCandidate>& candidates,
                                      bool withTwoStar)
{
    AlignmentPairLists lists;
    lists.autoGps = pairsOf(candidates, true);
    lists.autoShown = firstOf(lists.autoGps, kAutoGpsRows);
    if (withTwoStar) {
        lists.twoStar = pairsOf(candidates, false);
        lists.twoStarShown = firstOf(lists.twoStar, kTwoStarRows);
    }
    // Without withTwoStar, twoStarShown is empty and adds nothing to the note.
    lists.polarisNote = namesPolaris(lists.autoShown) || namesPolaris(lists.twoStarShown);
    return lists;
}

QString separationText(double separation)
{
    return numbers::strForm(numbers::roundHalfEven(separation, 1));
}

} // namespace stelvane
