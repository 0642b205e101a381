#pragma once

#include "platform/Messenger.h"

class QWidget;

namespace stelvane {

// The Messenger of the running program: modal QMessageBoxes. A box belongs
// to the window that raised it, the one the user works in: the modal window
// open at the moment, else the active window. So that window stays in front
// and is active again when the box closes. The parent given here owns the
// boxes raised while no window of the program is active (a timer's box
// while the user is in another program); before it shows, a box has no
// owner and centres on the screen.
class DialogMessenger : public Messenger
{
public:
    explicit DialogMessenger(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void inform(const QString& title, const QString& text, Icon icon) override;

protected:
    bool question(const QString& title, const QString& text, Icon icon) override;

private:
    QWidget* owner() const;

    QWidget* m_parent;
};

} // namespace stelvane
