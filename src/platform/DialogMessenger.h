#pragma once

#include "platform/Messenger.h"

#include <functional>

class QWidget;

namespace stelvane {

// The Messenger of the running program: modal QMessageBoxes. A box belongs
// to the window that raised it, the one the user works in: the modal window
// open at the moment, else the active window. So that window stays in front
// and is active again when the box closes. In the moment after a dialog or
// box closed, before the window manager has made the window under it active
// again, no window is active: a box raised then belongs to the window that
// opened the closed one, as the program's watcher of closings names it. The
// parent given here owns the boxes raised while no window of the program is
// active otherwise (a timer's box while the user is in another program);
// before it shows, a box has no owner and centres on the screen.
class DialogMessenger : public Messenger
{
public:
    explicit DialogMessenger(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void inform(const QString& title, const QString& text, Icon icon) override;

    // The program's watcher of closings: it answers the window that opened
    // the dialog or box closed last, while no window has become active
    // since, else null. One for the whole program; empty to remove it.
    static void setOpenerOfClosed(std::function<QWidget*()> opener);

protected:
    bool question(const QString& title, const QString& text, Icon icon) override;

private:
    QWidget* owner() const;

    QWidget* m_parent;
};

} // namespace stelvane
