/*
 * Turns catalog stars into points on a zenith-centred chart. readMapStars loads the MapStars rows
 * as degrees, horizontalPositions converts each one with a single SkyFrame taken once per drawing,
 * and chartPoint places each resulting altitude and azimuth within the horizon circle.
 */
#include "sky/SkyMath.h"

#include "platform/Database.h"

#include <QSqlQuery>
#include <cmath>

namespace stelvane {

QPointF chartPoint(const sky::Horizontal& position, QPointF centre, double radius)
{
    const double az = position.azimuth * sky::kPi / 180.0;
    // The distance from centre grows linearly with zenith distance: altitude 90 gives 0, altitude
    // 0 gives 1 (on the circle), altitude 45 gives 0.5, and a star below the horizon falls outside
    // the circle.
    const double r = (90.0 - position.altitude) / 90.0;
    // Azimuth 90 (west) gives sin 1 and cos 0, so the point lies r·radius to the right; azimuth 0
    // (south) adds to y, which is down on the chart.
    return {r * std::sin(az) * radius + centre.x(), r * std::cos(az) * radius + centre.y()};
}

std::vector<sky::Horizontal> horizontalPositions(const std::vector<sky::Equatorial>& stars,
                                                 const SkyFrame& frame)
{
    std::vector<sky::Horizontal> positions;
    positions.reserve(stars.size());
    for (const sky::Equatorial& star : stars)
        positions.push_back(
            sky::horizontal(star.raDeg, star.decDeg, frame.siderealDeg, frame.latitudeDeg));
    return positions;
}

MapStarsRead readMapStars(const Database& catalog)
{
    MapStarsRead out;
    QSqlQuery q(catalog.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT RAHour, RAMinute, DecSign, DecDeg, DecMinute FROM MapStars ORDER BY rowid")))
        return out;
    while (q.next()) {
        const SkyPosition position{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
        // An empty field is no number, however the driver types its null.
        const bool anyNull = position.RAHour.isNull() || position.RAMinute.isNull() ||
                             position.DecDeg.isNull() || position.DecMinute.isNull();
        // A row with a null field never reaches coordinates; it is counted in skipped just like a
        // row with non-numeric text.
        const auto star = anyNull ? std::nullopt : sky::coordinates(position);
        if (!star) {
            ++out.skipped;
            continue;
        }
        out.stars.push_back(*star);
    }
    return out;
}

} // namespace stelvane
