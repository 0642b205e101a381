/*
 * Draws the zenith-centred star chart in twips onto a picture box and keeps a marker for one
 * object in an overlay above it. The constructor clears the image to black, places the compass
 * letters as labels and installs the overlay that draws the marker. `drawSkyMap` repaints only the
 * image, and `drawObjectMarker` only moves or hides the overlay. The labels share the style's
 * colour through `m_labels`.
 */
#include "sky/SkyChart.h"

#include "platform/DrawSurface.h"
#include "platform/Twips.h"

#include <QLabel>

namespace stelvane {

namespace {

constexpr double kMarkerRadius = 60;
constexpr double kMarkerHeightRatio = 0.8;

} // namespace

QColor colorFromSetting(qint32 value)
{
    // Red sits in the low byte: 255 + 256·128 gives red 255, green 128, blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void paintSkyMap(DrawSurface& surface, const SkyChartStyle& style,
                 const std::vector<sky::Horizontal>& stars)
{
    surface.clear(Qt::black);
    surface.setDrawWidth(1);
    surface.setDotted(false);
    surface.circle(style.centre, style.radius, 1.0, style.horizon);
    const QColor white(255, 255, 255);
    // A star at an altitude of exactly 0 counts as below the horizon and is not drawn.
    for (const sky::Horizontal& s : stars)
        if (s.altitude > 0)
            surface.point(chartPoint(s, style.centre, style.radius), white);
}

SkyChart::SkyChart(SkyChartStyle style, QWidget* parent)
    : PictureBox(QSizeF(style.sizeTwips), parent), m_style(std::move(style)),
      m_twipsPerPixel(twips::perPixel(this))
{
    {
        // The inner braces end this surface, and with it the painting, before the labels and
        // overlay are set up.
        DrawSurface surface = draw();
        surface.clear(Qt::black);
    }
    // Compass letters: north up, east left, west right, south down.
    struct Letter
    {
        QChar text;
        QRect twips;
        Qt::Alignment alignment;
    };
    const int w = m_style.sizeTwips.width();
    const int h = m_style.sizeTwips.height();
    const Letter letters[] = {
        {u'N', QRect(0, 0, w, 190), Qt::AlignHCenter | Qt::AlignTop},
        {u'S', QRect(0, h - 205, w, 190), Qt::AlignHCenter | Qt::AlignTop},
        {u'E', QRect(0, h / 2 - 80, 255, 195), Qt::AlignLeft | Qt::AlignTop},
        {u'W', QRect(w - 290, h / 2 - 80, 255, 195), Qt::AlignRight | Qt::AlignTop},
    };
    // Letters missing from the style's compass string get no label. Their twip rectangles are
    // converted to pixels for this widget.
    for (const Letter& l : letters) {
        if (!m_style.compass.contains(l.text))
            continue;
        auto* label = new QLabel(QString(l.text), this);
        label->setAlignment(l.alignment);
        label->setGeometry(twips::toPixels(l.twips.x(), this), twips::toPixels(l.twips.y(), this),
                           twips::toPixels(l.twips.width(), this),
                           twips::toPixels(l.twips.height(), this));
        addLabel(label);
    }
    // The lambda reads m_marker and m_style.marker each time it paints, so a new position or
    // colour shows on the next repaint without redrawing the stars.
    setOverlay([this](DrawSurface& surface) {
        surface.setDrawWidth(1);
        surface.circle(m_marker, kMarkerRadius, kMarkerHeightRatio, m_style.marker);
    });
}

void SkyChart::addLabel(QLabel* label)
{
    QFont font(QStringLiteral("Monospace"), 9);
    font.setStyleHint(QFont::TypeWriter);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, m_style.labels);
    label->setPalette(p);
    // The label is kept so that setLabelColor can recolour it later.
    m_labels.push_back(label);
}

void SkyChart::setLabelColor(const QColor& color)
{
    m_style.labels = color;
    for (QLabel* label : m_labels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
}

void SkyChart::setMarkerColor(const QColor& color)
{
    m_style.marker = color;
    // The marker colour is read only at paint time, so a repaint is requested here.
    update();
}

void SkyChart::drawSkyMap(const std::vector<sky::Horizontal>& stars)
{
    DrawSurface surface = draw();
    paintSkyMap(surface, m_style, stars);
}

void SkyChart::drawObjectMarker(const std::optional<sky::Horizontal>& object)
{
    if (object && object->altitude > 0) {
        m_marker = chartPoint(*object, m_style.centre, m_style.radius);
        setOverlayVisible(true);
        return;
    }
    setOverlayVisible(false);
}

} // namespace stelvane
