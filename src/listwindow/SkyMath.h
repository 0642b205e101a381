#pragma once

#include <QPointF>
#include <vector>

namespace stelvane {

class Database;
struct SiteTime;

// Altitude and azimuth in degrees; the azimuth runs from south toward west.
struct HorizontalPosition
{
    double altitude = 0;
    double azimuth = 0;
};

// A map star's equatorial position: RA in hours, declination in degrees.
struct EquatorialPosition
{
    double raHours = 0;
    double declination = 0;
};

// Altitude and azimuth of a position for a sidereal time and latitude.
HorizontalPosition horizontalOf(const EquatorialPosition& position, const SiteTime& site);

// Where a position stands on a zenith-centred chart (twips): the zenith at
// centre, the horizon on the circle of the given radius, south down, west
// right. The arithmetic keeps the classic order so positions match to the
// twip.
QPointF chartPoint(const HorizontalPosition& position, QPointF centre, double radius);

struct MapStarsRead
{
    std::vector<EquatorialPosition> stars;
    int skipped = 0; // rows whose coordinates are not numbers
};

// Reads the chart's stars from the table MapStars of the catalog database.
// Rows with coordinates that are not numbers are skipped and counted.
MapStarsRead readMapStars(const Database& catalog);

} // namespace stelvane
