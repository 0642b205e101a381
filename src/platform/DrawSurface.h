#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

namespace stelvane {

// Drawing in the manner of the classic picture box and printer objects, on
// any paint device: positions in twips from the top-left corner, a current
// position that text advances, pen widths in device pixels, a dotted pen,
// circles and ellipses given by a radius and an aspect, fore and fill
// colours. The same drawing code therefore serves a window's chart and a
// printed page, and what is printed is what is shown.
//
// The surface paints while it lives; drawing ends when it is destroyed.
class DrawSurface
{
public:
    explicit DrawSurface(QPaintDevice* device);
    ~DrawSurface();
    DrawSurface(DrawSurface&&) noexcept;
    DrawSurface& operator=(DrawSurface&&) = delete;
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    QPaintDevice* device() const { return m_device; }
    QPainter& painter() { return *m_painter; }
    // Twips per device pixel across and down.
    double twipsPerPixelX() const { return m_tppX; }
    double twipsPerPixelY() const { return m_tppY; }
    // The device's drawable width and height in twips.
    double scaleWidth() const;
    double scaleHeight() const;
    QPoint toDevice(QPointF twips) const;

    // Ends the page of a printer or PDF file and starts the next; false on
    // a device without pages or when the printer refused.
    bool newPage();

    // Fills the surface with the colour and puts the current position at the
    // top-left corner.
    void clear(const QColor& background);

    double currentX = 0;
    double currentY = 0;
    void moveTo(QPointF twips)
    {
        currentX = twips.x();
        currentY = twips.y();
    }

    void setForeColor(const QColor& color) { m_fore = color; }
    QColor foreColor() const { return m_fore; }
    // The inside of circles; none (transparent) at start.
    void setFillColor(std::optional<QColor> color) { m_fill = color; }
    // Pen width in device pixels (at least 1).
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return m_drawWidth; }
    void setDotted(bool dotted) { m_dotted = dotted; }

    // Fonts by family, point size and weight; text takes the fore colour.
    void setFont(const QFont& font) { m_font = font; }
    void setFontName(const QString& family) { m_font.setFamily(family); }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool bold) { m_font.setBold(bold); }
    const QFont& font() const { return m_font; }

    // A point of the pen's width at the position, in the fore colour or the
    // given one; the current position moves there.
    void point(QPointF twips);
    void point(QPointF twips, const QColor& color);
    void line(QPointF from, QPointF to);
    // A circle of the radius; with an aspect below 1 the radius is the
    // horizontal one and the vertical is radius x aspect, above 1 the radius
    // is the vertical one.
    void circle(QPointF centre, double radius, double aspect = 1.0);
    void circle(QPointF centre, double radius, double aspect, const QColor& color);

    // Writes the text with its top-left corner at the current position. With
    // endLine the position goes to x 0 of the next line (one line of the
    // current font lower), else to the end of the text.
    void print(const QString& text, bool endLine = true);
    void newLine() { print(QString(), true); }
    // The width and line height of a text in the current font, twips.
    double textWidth(const QString& text) const;
    double textHeight() const;

private:
    void applyPen(const QColor& color);

    QPaintDevice* m_device;
    std::unique_ptr<QPainter> m_painter;
    double m_tppX;
    double m_tppY;
    QColor m_fore = Qt::black;
    std::optional<QColor> m_fill;
    int m_drawWidth = 1;
    bool m_dotted = false;
    QFont m_font;
};

} // namespace stelvane
