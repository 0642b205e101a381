#pragma once

#include <QWidget>

#include <cmath>

// Window sizes and positions are kept in twips: 1440 to the logical inch of
// the screen (15 to the pixel at 96 dpi).
namespace stelvane::twips {

inline double perPixel(const QWidget* widget)
{
    const int dpi = widget ? widget->logicalDpiX() : 0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline int toPixels(double twips, const QWidget* widget)
{
    return static_cast<int>(std::lround(twips / perPixel(widget)));
}

inline int fromPixels(double pixels, const QWidget* widget)
{
    return static_cast<int>(std::lround(pixels * perPixel(widget)));
}

// Places a control by its position and size in twips of its window.
inline void setGeometry(QWidget* widget, int left, int top, int width, int height)
{
    const QWidget* window = widget->window();
    widget->setGeometry(toPixels(left, window), toPixels(top, window), toPixels(width, window),
                        toPixels(height, window));
}

} // namespace stelvane::twips
