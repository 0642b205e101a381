#pragma once

#include "sky/SkyMath.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;

namespace stelvane {

// A colour of the settings, stored as red + 256 green + 65536 blue.
QColor colorFromSetting(qint32 value);

// How a window wants its chart: centre and horizon radius in twips, the
// horizon and marker colours. The list windows, the list editor and the
// hand control each pass their own.
struct SkyChartStyle
{
    QPointF centre{2000, 2000};
    double radius = 1800;
    QColor horizon = QColor(255, 255, 255);
    QColor marker = QColor(200, 0, 0);
    QSize sizeTwips{4020, 4000};
};

// The zenith-centred chart of the stars above the horizon with one object
// marked. It draws in twips onto a backing image, so the chart survives
// repaints between two redraws.
class SkyChart : public QWidget
{
    Q_OBJECT

public:
    explicit SkyChart(SkyChartStyle style, QWidget* parent = nullptr);

    const SkyChartStyle& style() const { return m_style; }
    void setHorizonColor(const QColor& color);
    void setMarkerColor(const QColor& color) { m_style.marker = color; }

    // Clears the chart (the marker with it), draws the horizon and a white
    // point for every star above it.
    void drawSkyMap(const std::vector<sky::Horizontal>& stars);

    // Erases the last marker (a black outline over it) and marks the object
    // when it is above the horizon; an object at or below it gets no marker
    // and the last position is kept.
    void drawObjectMarker(const std::optional<sky::Horizontal>& object);

    // Where the marker was last drawn (twips); 3000, 3000 before the first.
    QPointF markerPosition() const { return m_marker; }

    const QImage& image() const { return m_image; }
    double twipsPerPixel() const { return m_twipsPerPixel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawEllipse(QPointF centre, const QColor& color);

    SkyChartStyle m_style;
    double m_twipsPerPixel;
    QImage m_image;
    QPointF m_marker{3000, 3000};
    std::vector<QLabel*> m_compass;
};

} // namespace stelvane
