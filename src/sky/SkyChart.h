#pragma once

#include "platform/PictureBox.h"
#include "sky/SkyMath.h"

#include <QColor>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

class QLabel;

namespace stelvane {

class DrawSurface;

// A colour of the settings, stored as red + 256 green + 65536 blue.
QColor colorFromSetting(qint32 value);

// How a window wants its chart: centre and horizon radius in twips, the
// horizon, label and marker colours, and which compass letters stand around
// it. The list windows, the list editor, the hand control and the alignment
// chart each pass their own.
struct SkyChartStyle
{
    QPointF centre{2000, 2000};
    double radius = 1800;
    QColor horizon = QColor(255, 255, 255);
    QColor labels = QColor(255, 255, 255);
    QColor marker = QColor(200, 0, 0);
    QSize sizeTwips{4020, 4000};
    QString compass = QStringLiteral("NSEW");
};

// The chart itself on any surface: cleared to black, the horizon circle and
// a white point for every star above it.
void paintSkyMap(DrawSurface& surface, const SkyChartStyle& style,
                 const std::vector<sky::Horizontal>& stars);

// The zenith-centred chart of the stars above the horizon with one object
// marked. It draws in twips onto the picture box's image, so the chart
// survives repaints between two redraws; the marker lies above it as an
// overlay, so moving or hiding it leaves the stars as they were.
class SkyChart : public PictureBox
{
    Q_OBJECT

public:
    explicit SkyChart(SkyChartStyle style, QWidget* parent = nullptr);

    const SkyChartStyle& style() const { return m_style; }
    void setHorizonColor(const QColor& color) { m_style.horizon = color; }
    void setLabelColor(const QColor& color);
    void setMarkerColor(const QColor& color);
    // Gives a label on the chart (a date, say) the compass letters' font and
    // colour.
    void addLabel(QLabel* label);

    // Clears the chart, draws the horizon and a white point for every star
    // above it. The marker stays as it was.
    void drawSkyMap(const std::vector<sky::Horizontal>& stars);

    // Marks the object when it is above the horizon; an object at or below
    // it, or none, hides the marker and keeps its last position.
    void drawObjectMarker(const std::optional<sky::Horizontal>& object);

    // Where the marker was last drawn (twips); 3000, 3000 before the first.
    QPointF markerPosition() const { return m_marker; }
    bool markerVisible() const { return overlayVisible(); }

    double twipsPerPixel() const { return m_twipsPerPixel; }

private:
    SkyChartStyle m_style;
    double m_twipsPerPixel;
    QPointF m_marker{3000, 3000};
    std::vector<QLabel*> m_labels;
};

} // namespace stelvane
