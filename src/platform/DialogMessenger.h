#pragma once

#include "platform/Messenger.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace stelvane {

// The Messenger of the running program: modal QMessageBoxes. A box belongs
// to the window that raised it, so that window stays in front and is active
// again when the box closes: the modal window open at the moment; else the
// window whose command or timer raises the box, where it names itself with
// a BoxOwnerScope (a window beside the main window, whose minute tick may
// raise a box while the user works in another program); else the active
// window. In the moment after a dialog or box closed, before the window
// manager has made the window under it active again, no window is active: a
// box raised then belongs to the window that opened the closed one, as the
// program's watcher of closings names it. The parent given here owns the
// boxes raised while no window of the program is active otherwise; before
// it shows, a box has no owner and centres on the screen.
class DialogMessenger : public Messenger
{
public:
    explicit DialogMessenger(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void inform(const QString& title, const QString& text, Icon icon) override;

    // The program's watcher of closings: it answers the window that opened
    // the dialog or box closed last, while no window has become active
    // since, else null. The watcher installed last is asked; removing it
    // asks the one installed before it again.
    using OpenerOfClosed = std::function<QWidget*()>;
    static void addOpenerOfClosed(const void* watcher, OpenerOfClosed opener);
    static void removeOpenerOfClosed(const void* watcher);

protected:
    bool question(const QString& title, const QString& text, Icon icon) override;

private:
    QWidget* owner() const;

    QWidget* m_parent;
};

// While one lives, the program's boxes belong to the window it names, while
// that window is shown: a window's command or timer says whose boxes it
// raises, where the active window cannot tell (none is active, or another
// program's is). Scopes nest; the innermost shown window owns.
class BoxOwnerScope
{
public:
    explicit BoxOwnerScope(QWidget* owner);
    ~BoxOwnerScope();
    BoxOwnerScope(const BoxOwnerScope&) = delete;
    BoxOwnerScope& operator=(const BoxOwnerScope&) = delete;

    // The owner the innermost scope still shown names; null for none.
    static QWidget* current();
};

} // namespace stelvane
