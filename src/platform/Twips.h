#pragma once

#include <QPaintDevice>
#include <QWidget>
#include <cmath>

// Window sizes and positions are kept in twips: 1440 to the logical inch of
// the device (15 to the pixel on a 96 dpi screen). Any paint device answers:
// a widget, an image, a printer page.
namespace stelvane::twips {

inline double perPixel(const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiX() : 0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline double perPixelY(const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline int toPixels(double twips, const QPaintDevice* device)
{
    return static_cast<int>(std::lround(twips / perPixel(device)));
}

inline int fromPixels(double pixels, const QPaintDevice* device)
{
    return static_cast<int>(std::lround(pixels * perPixel(device)));
}

// Places a control by its position and size in twips of its window.
inline void setGeometry(QWidget* widget, int left, int top, int width, int height)
{
    const QWidget* window = widget->window();
    widget->setGeometry(toPixels(left, window), toPixels(top, window), toPixels(width, window),
                        toPixels(height, window));
}

} // namespace stelvane::twips
