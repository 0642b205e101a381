/*
 * Closes the topmost popup, or else the active modal window, on a timer. A single shot after
 * afterMs closes one window and starts a repeating 200 ms timer, and each timeout of that timer
 * closes one more. Every window closed is recorded in closed, by its title or by its class name.
 */
#include "support/Watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace stelvane::test {

Watchdog::Watchdog(int afterMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { closeOne(); });
    QTimer::singleShot(afterMs, &m_timer, [this] {
        closeOne();
        m_timer.start(200);
    });
}

void Watchdog::closeOne()
{
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (!open)
        return;
    closed << (open->windowTitle().isEmpty() ? QString::fromLatin1(open->metaObject()->className())
                                             : open->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(open))
        dialog->done(QDialog::Rejected);
    else
        open->close();
}

} // namespace stelvane::test
