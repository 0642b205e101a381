#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace stelvane {

namespace {

// Expose and paint events and posted updates only: the X11 platform keeps
// keys, mouse events and the window manager's close requests queued.
constexpr QEventLoop::ProcessEventsFlags kScreenWorkOnly = QEventLoop::ExcludeUserInputEvents |
                                                           QEventLoop::ExcludeSocketNotifiers |
                                                           QEventLoop::X11ExcludeTimers;

void processScreenWork(int maxMs)
{
    QCoreApplication::processEvents(kScreenWorkOnly, maxMs);
    // Without pending events processEvents returns at once; do not spin.
    QThread::msleep(static_cast<unsigned long>(qBound(0, maxMs, 5)));
}

} // namespace

void letWindowsRepaint(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        processScreenWork(ms - static_cast<int>(clock.elapsed()));
}

void paintOnScreen(QWidget* window, int timeoutMs)
{
    window->show();
    QElapsedTimer clock;
    clock.start();
    const auto exposed = [window] {
        return window->windowHandle() && window->windowHandle()->isExposed();
    };
    while (!exposed() && clock.elapsed() < timeoutMs)
        processScreenWork(timeoutMs - static_cast<int>(clock.elapsed()));
    window->repaint();
    // Hands the painted image to the window system.
    processScreenWork(0);
}

} // namespace stelvane
