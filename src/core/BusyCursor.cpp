/*
 * Shows the wait cursor: a BusyCursor pushes one override and pops one, restoreDefaultCursor pops
 * every override on the stack, and pauseMs sleeps behind the wait cursor.
 */
#include "BusyCursor.h"

#include "platform/NumberRules.h"

#include <QApplication>
#include <QThread>

namespace stelvane {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void restoreDefaultCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void pauseMs(double ms)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const double rounded = numbers::roundHalfEven(ms);
    if (rounded > 0)
        QThread::msleep(static_cast<unsigned long>(rounded));
    restoreDefaultCursor();
}

} // namespace stelvane
