#pragma once

#include "platform/Messenger.h"

class QWidget;

namespace stelvane {

// The Messenger of the running program: modal QMessageBoxes over a parent.
class DialogMessenger : public Messenger
{
public:
    explicit DialogMessenger(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void inform(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;

private:
    QWidget* m_parent;
};

} // namespace stelvane
