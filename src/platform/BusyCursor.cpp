/*
 * Sets and clears Qt's application override cursor, which is a stack: BusyCursor pushes one
 * hourglass and pops one, while restoreDefaultCursor empties the whole stack.
 */
#include "platform/BusyCursor.h"

#include "platform/Pause.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace stelvane {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

QImage customBusyPointerImage()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Plain colours of the 16-colour palette, no smoothing: the pointer
    // stays crisp on any screen.
    const QRect dial(4, 4, 23, 23);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(dial);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // Angles are in sixteenths of a degree: starting at 12 o'clock and sweeping 90 degrees
    // clockwise fills the quarter up to 3 o'clock.
    p.drawPie(dial.adjusted(3, 3, -3, -3), 90 * 16, -90 * 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 16, 16, 8);
    p.drawLine(16, 16, 22, 16);
    p.end();
    return image;
}

QCursor customBusyCursor()
{
    // The hotspot sits at the dial's centre.
    return QCursor(QPixmap::fromImage(customBusyPointerImage()), 16, 16);
}

void showCustomBusyCursor()
{
    QApplication::setOverrideCursor(customBusyCursor());
}

void restoreDefaultCursor()
{
    // Loops because each restore pops only one entry of the stack.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void pauseMs(double ms)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    plainPause(ms);
    restoreDefaultCursor();
}

} // namespace stelvane
