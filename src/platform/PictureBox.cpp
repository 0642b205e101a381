/*
 * Keeps a backing image the size of the widget, with an optional overlay function drawn above it.
 * Callers draw into the image through draw(). paintEvent copies the image to the widget and then
 * runs the overlay straight onto the widget, so hiding the overlay leaves the image untouched.
 * Each resize passes through fitImage, which keeps the old content at the top left.
 */
#include "PictureBox.h"

#include "Twips.h"

#include <QPainter>
#include <cmath>

namespace stelvane {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    fitImage();
}

PictureBox::PictureBox(QSizeF sizeTwips, QWidget* parent) : QWidget(parent)
{
    setFixedSize(twips::toPixels(sizeTwips.width(), this),
                 twips::toPixels(sizeTwips.height(), this));
    fitImage();
}

void PictureBox::fitImage()
{
    // At least 1×1, so a widget of zero size still gets a valid image.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (m_image.size() == wanted)
        return;
    QImage image(wanted, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    // The image counts twips as the window does.
    const int dotsPerMeterX = static_cast<int>(std::lround(logicalDpiX() / 0.0254));
    const int dotsPerMeterY = static_cast<int>(std::lround(logicalDpiY() / 0.0254));
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    if (!m_image.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(image);
}

DrawSurface PictureBox::draw()
{
    // Only queues a repaint, which runs from the event loop after the caller has drawn through the
    // returned surface.
    update();
    return DrawSurface(&m_image);
}

QImage PictureBox::rendered() const
{
    QImage out = m_image;
    if (m_overlay && m_overlayVisible) {
        DrawSurface surface(&out);
        m_overlay(surface);
    }
    return out;
}

void PictureBox::setOverlay(std::function<void(DrawSurface&)> overlay)
{
    m_overlay = std::move(overlay);
    update();
}

void PictureBox::setOverlayVisible(bool visible)
{
    m_overlayVisible = visible;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }
    if (m_overlay && m_overlayVisible) {
        DrawSurface surface(this);
        m_overlay(surface);
    }
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitImage();
}

} // namespace stelvane
