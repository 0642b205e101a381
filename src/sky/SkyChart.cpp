#include "sky/SkyChart.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>

namespace stelvane {

namespace {

constexpr double kMarkerRadius = 60;
constexpr double kMarkerHeightRatio = 0.8;

} // namespace

QColor colorFromSetting(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

SkyChart::SkyChart(SkyChartStyle style, QWidget* parent)
    : QWidget(parent), m_style(style), m_twipsPerPixel(twips::perPixel(this))
{
    setFixedSize(twips::toPixels(m_style.sizeTwips.width(), this),
                 twips::toPixels(m_style.sizeTwips.height(), this));
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(Qt::black);

    // Compass letters: north up, east left, west right, south down.
    struct Letter
    {
        const char* text;
        QRect twips;
        Qt::Alignment alignment;
    };
    const int w = m_style.sizeTwips.width();
    const int h = m_style.sizeTwips.height();
    const Letter letters[] = {
        {"N", QRect(0, 0, w, 190), Qt::AlignHCenter | Qt::AlignTop},
        {"S", QRect(0, h - 205, w, 190), Qt::AlignHCenter | Qt::AlignTop},
        {"E", QRect(0, h / 2 - 80, 255, 195), Qt::AlignLeft | Qt::AlignTop},
        {"W", QRect(w - 290, h / 2 - 80, 255, 195), Qt::AlignRight | Qt::AlignTop},
    };
    QFont font(QStringLiteral("Monospace"), 9);
    font.setStyleHint(QFont::TypeWriter);
    for (const Letter& l : letters) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        label->setFont(font);
        label->setAlignment(l.alignment);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setGeometry(twips::toPixels(l.twips.x(), this), twips::toPixels(l.twips.y(), this),
                           twips::toPixels(l.twips.width(), this),
                           twips::toPixels(l.twips.height(), this));
        m_compass.push_back(label);
    }
    setHorizonColor(m_style.horizon);
}

void SkyChart::setHorizonColor(const QColor& color)
{
    m_style.horizon = color;
    for (QLabel* label : m_compass) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
}

void SkyChart::drawSkyMap(const std::vector<sky::Horizontal>& stars)
{
    m_image.fill(Qt::black);
    QPainter painter(&m_image);
    painter.scale(1.0 / m_twipsPerPixel, 1.0 / m_twipsPerPixel);
    QPen horizon(m_style.horizon);
    horizon.setCosmetic(true);
    horizon.setWidth(1);
    painter.setPen(horizon);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(m_style.centre, m_style.radius, m_style.radius);

    QPen star(QColor(255, 255, 255));
    star.setCosmetic(true);
    star.setWidth(1);
    painter.setPen(star);
    for (const sky::Horizontal& s : stars)
        if (s.altitude > 0)
            painter.drawPoint(chartPoint(s, m_style.centre, m_style.radius).toPoint());
    painter.end();
    update();
}

void SkyChart::drawEllipse(QPointF centre, const QColor& color)
{
    QPainter painter(&m_image);
    painter.scale(1.0 / m_twipsPerPixel, 1.0 / m_twipsPerPixel);
    QPen pen(color);
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, kMarkerRadius, kMarkerRadius * kMarkerHeightRatio);
}

void SkyChart::drawObjectMarker(const std::optional<sky::Horizontal>& object)
{
    drawEllipse(m_marker, Qt::black);
    if (object && object->altitude > 0) {
        m_marker = chartPoint(*object, m_style.centre, m_style.radius);
        drawEllipse(m_marker, m_style.marker);
    }
    update();
}

void SkyChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

} // namespace stelvane
