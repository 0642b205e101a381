/*
 * Turns equatorial positions into horizontal ones and places those on the zenith-centred sky
 * chart; readMapStars loads the catalog's stars, which horizontalOf and then chartPoint carry onto
 * the chart.
 */
#include "SkyMath.h"

#include "ListWindowServices.h"
#include "core/SkyComputations.h"
#include "platform/Database.h"
#include "platform/NumberRules.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace stelvane {

namespace {

constexpr double kPi = 3.14159265358979;

// A null column value counts as not a number, the same as text the strict parser refuses.
std::optional<double> numberIn(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return numbers::parseStrictNumber(v.toString());
}

} // namespace

HorizontalPosition horizontalOf(const EquatorialPosition& position, const SiteTime& site)
{
    // The same computation, rounding included, as the altitude shown in the
    // panel, so a star and a marker at one place land on one point.
    const sky::Horizontal h = sky::horizontal(position.raHours * 15.0, position.declination,
                                              site.siderealHours * 15.0, site.latitudeDeg);
    return {h.altitude, h.azimuth};
}

QPointF chartPoint(const HorizontalPosition& position, QPointF centre, double radius)
{
    const double az = position.azimuth * kPi / 180.0;
    // Distance from the zenith as a fraction of the radius: altitude 45 at azimuth 90 gives r 0.5,
    // so the point lies half a radius right of the centre.
    const double r = (90.0 - position.altitude) / 90.0;
    return {r * std::sin(az) * radius + centre.x(), r * std::cos(az) * radius + centre.y()};
}

MapStarsRead readMapStars(const Database& catalog)
{
    MapStarsRead out;
    QSqlQuery q(catalog.connection());
    q.setForwardOnly(true);
    // A failed query yields no stars and a skip count of zero.
    if (!q.exec(QStringLiteral(
            "SELECT RAHour, RAMinute, DecSign, DecDeg, DecMinute FROM MapStars ORDER BY rowid")))
        return out;
    while (q.next()) {
        const auto raHour = numberIn(q.value(0));
        const auto raMinute = numberIn(q.value(1));
        const auto decDeg = numberIn(q.value(3));
        const auto decMinute = numberIn(q.value(4));
        if (!raHour || !raMinute || !decDeg || !decMinute) {
            ++out.skipped;
            continue;
        }
        // Only a minus sign, spaces aside, makes the declination negative, so an empty or null
        // sign reads as north; a minus sign with 10 and 30 gives -10.5 degrees.
        const double sign = q.value(2).toString().trimmed() == QLatin1String("-") ? -1.0 : 1.0;
        out.stars.push_back({*raHour + *raMinute / 60.0, sign * (*decDeg + *decMinute / 60.0)});
    }
    return out;
}

} // namespace stelvane
