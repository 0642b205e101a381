#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>
#include <functional>

namespace stelvane::test {

// Acts once on the next modal window of the given kind that shows, from
// inside the loop the window runs: the command that opened it returns only
// once it has closed, so the test looks for it meanwhile. The window is
// looked for every `intervalMs`; the act waits until the window has shown
// for `shownFor` ms and `ready` says yes (a view loaded, frames seen); when
// no such window has shown for `giveUpAfter` ms, the look ends. Set these
// before the command runs.
template <typename Window = QDialog> class WhenModal
{
public:
    using Act = std::function<void(Window&)>;
    using Ready = std::function<bool(Window&)>;

    explicit WhenModal(Act act, int intervalMs = 20) : m_act(std::move(act))
    {
        m_looking.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(intervalMs);
    }

    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

    int shownFor = 0;
    int giveUpAfter = 10000;
    Ready ready;

    // True once the act has run.
    bool acted() const { return m_acted; }
    // False once the act has run or the look was given up.
    bool looking() const { return m_timer.isActive(); }
    // Waits until the look has ended, for a window that opens while the
    // test's own code runs on (no loop of its own holds the test).
    bool waitUntilDone(int timeoutMs = 12000)
    {
        return QTest::qWaitFor([this] { return !looking(); }, timeoutMs);
    }

private:
    void look()
    {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) {
            m_shown.invalidate();
            if (m_looking.elapsed() > giveUpAfter)
                m_timer.stop();
            return;
        }
        if (!m_shown.isValid())
            m_shown.start();
        if (m_shown.elapsed() < shownFor || (ready && !ready(*window)))
            return;
        m_timer.stop();
        m_acted = true;
        m_act(*window);
    }

    Act m_act;
    QTimer m_timer;
    QElapsedTimer m_looking;
    QElapsedTimer m_shown;
    bool m_acted = false;
};

} // namespace stelvane::test
