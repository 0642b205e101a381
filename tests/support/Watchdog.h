#pragma once

#include <QStringList>
#include <QTimer>

namespace stelvane::test {

// Closes what a case left open, one window at a time: the popup on top (a
// menu, a completion list), else the modal window. A dialog ends as Cancel
// ends it, whatever its own Esc does: some of the program's dialogs ignore
// Esc, and one left open would hold the command beneath it, and the test,
// for ever. So the case fails instead of waiting. It begins `afterMs` after
// it is made and closes a window every 200 ms from then on, while it lives.
class Watchdog
{
public:
    explicit Watchdog(int afterMs = 0);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The titles of the windows it closed, in order (a popup, which has
    // none, by its class).
    QStringList closed;

private:
    void closeOne();

    QTimer m_timer;
};

} // namespace stelvane::test
