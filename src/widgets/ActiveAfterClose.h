#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace stelvane {

// After a box or dialog of the program closes while the user works in the
// program, the window that opened it is the active window again; when that
// window is gone too (a wait window hidden right after the box that ends
// its work), the nearest window still shown among those that opened it is.
// Left to the window manager, the focus can fall on the window that is
// being hidden at that moment, and then no window of the program is
// active: no key works until a click.
//
// While the user works in another program, nothing is made active: the
// keys the user types there are meant for that program. This is asked
// twice. As the dialog hides: the program is not the active application,
// or the window manager names another program's window as the active one
// (the user clicked it while the program was busy, and the dialog closed
// after). And again as the keys are to be given, once the command that
// hid the dialog has run on (clearing the marks of a long list, reloading
// it): the window manager names another program's window as the active
// one, the user having left while that command ran.
//
// A box raised in the moment after a close, before any window is active
// again, belongs to the same window: the watcher names it to the program's
// message boxes until a window of the program becomes active or another
// dialog shows.
//
// One watcher for the whole program: it looks at every window's showing and
// hiding. A window shown meanwhile (the next dialog of a command) takes the
// activation itself, and nothing is changed.
class ActiveAfterClose : public QObject
{
    Q_OBJECT

public:
    explicit ActiveAfterClose(QObject* parent = nullptr);
    ~ActiveAfterClose() override;

    // The window the user was in before the dialog or box closed last: the
    // nearest still shown of those that opened it. Null once a window has
    // become active since, or another dialog has shown, and null when the
    // user was found in another program, at the close or after it.
    QWidget* openerOfClosed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateOpener();

    // The windows that opened the one closed last, nearest first: those
    // still to activate, and those that own a box raised before a window
    // is active again.
    QList<QPointer<QWidget>> m_openers;
    QList<QPointer<QWidget>> m_boxOwners;
    bool m_pending = false;
};

} // namespace stelvane
