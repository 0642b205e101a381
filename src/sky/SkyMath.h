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

struct MapStarsRead
{
    std::vector<sky::Equatorial> stars;
    int skipped = 0; // rows whose coordinates are not numbers
};

// Where each star stands for one chart's site and sidereal time.
std::vector<sky::Horizontal> starPositions(const std::vector<sky::Equatorial>& stars,
                                           const SkyFrame& frame);

// Reads the chart's stars from the table MapStars of the catalog database.
// Rows with coordinates that are not numbers are skipped and counted.
MapStarsRead readMapStars(const Database& catalog);

} // namespace stelvane
