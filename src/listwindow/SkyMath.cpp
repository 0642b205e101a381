#include "SkyMath.h"

#include "ListWindowServices.h"
#include "platform/Database.h"
#include "platform/NumberRules.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace stelvane {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRadians = std::numbers::pi / 180.0;

std::optional<double> numberIn(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return numbers::parseStrictNumber(v.toString());
}

} // namespace

HorizontalPosition horizontalOf(const EquatorialPosition& position, const SiteTime& site)
{
    const double hourAngle = (site.siderealHours - position.raHours) * 15.0 * kRadians;
    const double dec = position.declination * kRadians;
    const double lat = site.latitudeDeg * kRadians;
    const double sinAlt =
        std::sin(dec) * std::sin(lat) + std::cos(dec) * std::cos(lat) * std::cos(hourAngle);
    const double altitude = std::asin(std::clamp(sinAlt, -1.0, 1.0)) / kRadians;
    // Measured from south toward west.
    const double azimuth = std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(lat) -
                                                               std::tan(dec) * std::cos(lat)) /
                           kRadians;
    return {altitude, azimuth};
}

QPointF chartPoint(const HorizontalPosition& position, QPointF centre, double radius)
{
    const double az = position.azimuth * kPi / 180.0;
    const double r = (90.0 - position.altitude) / 90.0;
    return {r * std::sin(az) * radius + centre.x(), r * std::cos(az) * radius + centre.y()};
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
        const auto raHour = numberIn(q.value(0));
        const auto raMinute = numberIn(q.value(1));
        const auto decDeg = numberIn(q.value(3));
        const auto decMinute = numberIn(q.value(4));
        if (!raHour || !raMinute || !decDeg || !decMinute) {
            ++out.skipped;
            continue;
        }
        const double sign = q.value(2).toString().trimmed() == QLatin1String("-") ? -1.0 : 1.0;
        out.stars.push_back({*raHour + *raMinute / 60.0, sign * (*decDeg + *decMinute / 60.0)});
    }
    return out;
}

} // namespace stelvane
