#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace stelvane {

// After a box or dialog of the program closes, the window that opened it is
// the active window again; when that window is gone too (a wait window
// hidden right after the box that ends its work), the nearest window still
// shown among those that opened it is. Left to the window manager, the
// focus can fall on the window that is being hidden at that moment, and
// then no window of the program is active: no key works until a click.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activateOpener();

    // The windows that opened the one closed last, nearest first.
    QList<QPointer<QWidget>> m_openers;
    bool m_pending = false;
};

} // namespace stelvane
