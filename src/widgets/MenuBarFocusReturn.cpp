#include "widgets/MenuBarFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMenuBar>

namespace stelvane {

MenuBarFocusReturn::MenuBarFocusReturn(QMenuBar* bar) : QObject(bar), m_bar(bar)
{
    bar->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MenuBarFocusReturn::focusChanged);
}

void MenuBarFocusReturn::focusChanged(QWidget* old, QWidget* now)
{
    if (now != m_bar || old == m_bar)
        return;
    // A window coming back with the bar focused names no control before
    // it: the one remembered as it was left still holds.
    if (m_barCameBackWithWindow)
        return;
    // Taken from a control of the window, or from none (Alt pressed while no
    // control had the focus): an earlier control is no longer the user's.
    if (old && old->window() == m_bar->window())
        m_before = old;
    else
        m_before = nullptr;
}

bool MenuBarFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Told before the focus change is announced.
    if (watched == m_bar && event->type() == QEvent::FocusIn)
        m_barCameBackWithWindow =
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    // The focus leaves the bar for another window: by the window manager, or
    // set by a window of the program as it becomes active, which may come
    // before this window hears of its deactivation. This window is no longer
    // the active one, so setting the focus here only names the control that
    // takes it when the window comes back.
    if (watched == m_bar && event->type() == QEvent::FocusOut && !m_bar->isActiveWindow() &&
        m_bar->window()->focusWidget() == m_bar) {
        if (m_before && m_before->window() == m_bar->window() && m_before->isVisible() &&
            m_before->isEnabled())
            m_before->setFocus(Qt::MenuBarFocusReason);
        else
            m_bar->clearFocus();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace stelvane
