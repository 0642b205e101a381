#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace stelvane {

void waitProcessingEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const int left = ms - static_cast<int>(clock.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents, left);
        // Without pending events processEvents returns at once; do not spin.
        QThread::msleep(static_cast<unsigned long>(qMin(left, 10)));
    }
}

} // namespace stelvane
