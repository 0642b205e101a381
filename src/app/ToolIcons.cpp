/*
 * Builds each toolbar and program icon in code: every public function passes a painting lambda to
 * draw, which paints onto one transparent, antialiased 40-by-40 pixmap and wraps it in a QIcon.
 * All coordinates in the lambdas are in that 40-pixel space, with y growing downward. star
 * supplies the white eight-pointed shape that the alignment and program icons share. It only fills
 * a path, so it leaves the caller's pen and brush as they were.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

namespace stelvane::icons {

namespace {

constexpr int kSize = 40; // drawn at twice the 20-pixel button size

// The transparent fill comes first because a new QPixmap's contents are uninitialised, and only
// the painted shapes should show.
QIcon draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

void star(QPainter& p, QPointF c, double r)
{
    QPainterPath path;
    // Eight vertices 45 degrees apart, starting straight up: even ones at r, odd ones at 0.3 r.
    // For centre (20, 20) and r 16, vertex 0 is (20, 4) and vertex 1 about (23.4, 16.6).
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const double rr = i % 2 ? r * 0.3 : r;
        const QPointF pt(c.x() + rr * std::sin(a), c.y() - rr * std::cos(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.fillPath(path, Qt::white);
}

} // namespace

QIcon newList()
{
    return draw([](QPainter& p) {
        QPolygonF page({{8, 3}, {26, 3}, {34, 11}, {34, 37}, {8, 37}});
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        // The polyline draws the folded corner's crease inside the page's cut corner.
        p.drawPolyline(QPolygonF({{26, 3}, {26, 11}, {34, 11}}));
    });
}

QIcon openList()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(120, 90, 0), 2));
        p.setBrush(QColor(240, 200, 40));
        p.drawPolygon(QPolygonF({{3, 12}, {14, 12}, {17, 16}, {33, 16}, {33, 36}, {3, 36}}));
        p.setBrush(QColor(255, 225, 90));
        p.drawPolygon(QPolygonF({{3, 36}, {10, 22}, {38, 22}, {33, 36}}));
        p.setPen(QPen(Qt::darkGreen, 2.5));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles count sixteenths of a degree, so 0 to 180 * 16 is a half circle over the
        // top.
        p.drawArc(QRectF(18, 2, 18, 18), 0, 180 * 16);
    });
}

QIcon print()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 3, 18, 14));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 16, 34, 14), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(11, 26, 18, 11));
    });
}

QIcon handControl()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(10, 2, 20, 36), 5, 5);
        p.setBrush(QColor(120, 200, 120));
        p.drawRect(QRectF(13, 6, 14, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 200));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawEllipse(QPointF(15 + col * 5, 18 + row * 5), 1.7, 1.7);
    });
}

QIcon alignmentStars()
{
    return draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(2, 2, 36, 36));
        star(p, {14, 14}, 5);
        star(p, {27, 22}, 4);
        star(p, {17, 29}, 3);
    });
}

QIcon redScreen()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QRectF(3, 13, 14, 12));
        p.drawEllipse(QRectF(23, 13, 14, 12));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(17, 18), QPointF(23, 18));
    });
}

QIcon program()
{
    return draw([](QPainter& p) {
        p.fillRect(QRect(0, 0, kSize, kSize), QColor(0, 0, 128));
        star(p, {20, 20}, 16);
    });
}

} // namespace stelvane::icons
