#pragma once

#include "AlignmentStars.h"
#include "PrintLayout.h"

#include <QColor>
#include <QDateTime>
#include <QPointF>
#include <functional>
#include <vector>

namespace stelvane {

class DrawSurface;
struct SetupSettings;

// How a zenith-centred chart of the alignment stars is drawn. The window's
// chart and the printed charts draw through the one function below with
// their own geometry, colours and pen widths.
struct SkyDrawing
{
    QPointF centre;
    double radius;
    QColor horizon = Qt::black;
    int horizonWidth = 1;
    bool rings = true; // the dotted rings at 20 and 70 degrees
    QColor ringColor = Qt::black;
    QColor star = Qt::black;
    QColor marked = Qt::black;
    QColor names = Qt::black;
    bool showNames = true;
    // The point width of a star (device pixels); marked stars use
    // markedWidth when above 0.
    std::function<int(const MapStar&)> starWidth = [](const MapStar&) { return 1; };
    int markedWidth = 0;
};

// Where a star at that altitude and azimuth stands on a chart.
QPointF chartPosition(const sky::Horizontal& h, QPointF centre, double radius);

// The horizon, the rings, the stars and the names of the marked stars.
void drawAlignmentSky(DrawSurface& surface, const AlignmentSky& sky, const SkyDrawing& drawing);

// One copy of a list in a list style: its pages, each with the page header.
void printListCopy(DrawSurface& surface, const std::vector<PrintEntry>& entries,
                   const QString& title, const QString& style, const QDate& today);

// One copy of a chart style: the chart page. Returns the objects plotted, in
// table order.
std::vector<PlottedObject>
printChartCopy(DrawSurface& surface, const std::vector<PrintEntry>& entries,
               const std::vector<MapStar>& mapStars, const SkyFrame& frame, const QString& title,
               const QDateTime& userDate, const SetupSettings& site, bool labels);

// One copy of the alignment chart page with its pair lists.
AlignmentPairLists printAlignmentCopy(DrawSurface& surface, const std::vector<MapStar>& mapStars,
                                      const SkyFrame& frame, const QDateTime& userDate,
                                      const SetupSettings& site);

} // namespace stelvane
