#include "platform/BusyCursor.h"

#include "platform/Pause.h"

#include <QApplication>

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
    plainPause(ms);
    restoreDefaultCursor();
}

} // namespace stelvane
