#pragma once

#include "sky/SkyComputations.h"

#include <QPointF>
#include <vector>

namespace stelvane {

class Database;

// Where a position stands on a zenith-centred chart (twips): the zenith at
// centre, the horizon on the circle of the given radius, south down, west
// right. The arithmetic keeps the classic order so positions match to the
// twip.
QPointF chartPoint(const sky::Horizontal& position, QPointF centre, double radius);

// Where each star stands in a chart's frame (altitude and azimuth).
std::vector<sky::Horizontal> horizontalPositions(const std::vector<sky::Equatorial>& stars,
                                                 const SkyFrame& frame);

struct MapStarsRead
{
    std::vector<sky::Equatorial> stars;
    int skipped = 0; // rows whose coordinates are not numbers
};

// Reads the chart's stars from the table MapStars of the catalog database.
// Rows with coordinates that are not numbers are skipped and counted.
MapStarsRead readMapStars(const Database& catalog);

} // namespace stelvane
