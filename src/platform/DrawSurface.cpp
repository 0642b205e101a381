/*
 * Wraps one QPainter, opened on the device when the surface is built and ended when it is
 * destroyed. Twip positions pass through toDevice, which uses per-axis ratios read from the device
 * at construction. Each drawing call sets the pen and brush from the stored colour, width, dotted
 * and fill settings, then updates currentX/currentY, where print starts its text.
 */
#include "DrawSurface.h"

#include "Twips.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace stelvane {

DrawSurface::DrawSurface(QPaintDevice* device)
    : m_device(device), m_painter(std::make_unique<QPainter>(device)),
      m_tppX(twips::perPixel(device)), m_tppY(twips::perPixelY(device)),
      m_font(QStringLiteral("Arial"), 8)
{
    // Every drawing is in whole device pixels, as on the old surfaces: a
    // one-pixel point is one pixel, a two-pixel pen two.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

DrawSurface::~DrawSurface()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

DrawSurface::DrawSurface(DrawSurface&&) noexcept = default;

double DrawSurface::scaleWidth() const
{
    return m_device->width() * m_tppX;
}

double DrawSurface::scaleHeight() const
{
    return m_device->height() * m_tppY;
}

QPoint DrawSurface::toDevice(QPointF twips) const
{
    // Rounds to the nearest pixel: at 15 twips per pixel, (1440, 725) becomes (96, 48).
    return {static_cast<int>(std::lround(twips.x() / m_tppX)),
            static_cast<int>(std::lround(twips.y() / m_tppY))};
}

bool DrawSurface::newPage()
{
    // Only paged devices such as printers and PDF writers can start a page; others return false
    // and leave the position as it was.
    auto* paged = dynamic_cast<QPagedPaintDevice*>(m_device);
    if (!paged)
        return false;
    currentX = 0;
    currentY = 0;
    return paged->newPage();
}

void DrawSurface::clear(const QColor& background)
{
    m_painter->fillRect(QRect(0, 0, m_device->width(), m_device->height()), background);
    currentX = 0;
    currentY = 0;
}

void DrawSurface::applyPen(const QColor& color)
{
    QPen pen(color);
    pen.setWidth(m_drawWidth);
    pen.setStyle(m_dotted ? Qt::DotLine : Qt::SolidLine);
    // A flat cap ends a line at its endpoints rather than half a pen width beyond them.
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
}

void DrawSurface::point(QPointF twips)
{
    point(twips, m_fore);
}

void DrawSurface::point(QPointF twips, const QColor& color)
{
    moveTo(twips);
    const QPoint at = toDevice(twips);
    // A one-pixel point fills exactly the pixel under the position.
    if (m_drawWidth <= 1) {
        m_painter->fillRect(QRect(at, QSize(1, 1)), color);
        return;
    }
    // A wide pen's point is a round dot of the pen's width.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(color);
    const double w = m_drawWidth;
    // The dot is centred on that pixel: a width of 4 spans from at minus 2 to at plus 2.
    m_painter->drawEllipse(QRectF(at.x() - w / 2.0, at.y() - w / 2.0, w, w));
    m_painter->setBrush(Qt::NoBrush);
}

void DrawSurface::line(QPointF from, QPointF to)
{
    applyPen(m_fore);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawLine(toDevice(from), toDevice(to));
    moveTo(to);
}

void DrawSurface::circle(QPointF centre, double radius, double aspect)
{
    circle(centre, radius, aspect, m_fore);
}

void DrawSurface::circle(QPointF centre, double radius, double aspect, const QColor& color)
{
    double rx = radius;
    double ry = radius * aspect;
    // Radius 300 with aspect 0.5 gives rx 300 and ry 150; with aspect 2 it gives rx 150 and ry
    // 300.
    if (aspect > 1.0) {
        ry = radius;
        rx = radius / aspect;
    }
    applyPen(color);
    m_painter->setBrush(m_fill ? QBrush(*m_fill) : QBrush(Qt::NoBrush));
    const QPoint c = toDevice(centre);
    // Each radius is converted on its own axis, since the twips-per-pixel ratios across and down
    // may differ.
    m_painter->drawEllipse(QPointF(c), rx / m_tppX, ry / m_tppY);
    m_painter->setBrush(Qt::NoBrush);
    moveTo(centre);
}

void DrawSurface::print(const QString& text, bool endLine)
{
    m_painter->setFont(m_font);
    const QFontMetricsF metrics(m_painter->font(), m_device);
    if (!text.isEmpty()) {
        m_painter->setPen(m_fore);
        const QPoint at = toDevice({currentX, currentY});
        // drawText places the baseline at y, so adding the ascent puts the top of the text at the
        // current position.
        m_painter->drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
    }
    if (endLine) {
        currentX = 0;
        // The metrics are in the device's pixels: a 15-pixel line at 15 twips per pixel moves the
        // position down 225 twips.
        currentY += metrics.height() * m_tppY;
    } else {
        currentX += metrics.horizontalAdvance(text) * m_tppX;
    }
}

double DrawSurface::textWidth(const QString& text) const
{
    return QFontMetricsF(m_font, m_device).horizontalAdvance(text) * m_tppX;
}

double DrawSurface::textHeight() const
{
    return QFontMetricsF(m_font, m_device).height() * m_tppY;
}

} // namespace stelvane
