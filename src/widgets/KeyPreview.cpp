#include "widgets/KeyPreview.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace stelvane {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    watch(window);
}

void KeyPreview::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(this);
}

bool KeyPreview::isWindowsOwn(const QWidget* widget) const
{
    return widget == m_window || m_window->isAncestorOf(widget);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        break;
    }
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key is the window's when the window holds the control it was
        // typed in. The window may sit inside another (a list window in the
        // main window's area), so the control's top-level window says
        // nothing; and the walk up stops at a window of its own: a message
        // box, dialog or pop-up menu the window owns keeps its keys (Enter
        // there answers the box, not the window behind it).
        if (widget && !isWindowsOwn(widget))
            return false;
        if (event == m_pressSeen && m_seenAt && widget && widget != m_seenAt &&
            widget->isAncestorOf(m_seenAt))
            return false; // passed up from a control that already previewed it
        m_pressSeen = event;
        m_seenAt = widget;
        return m_handler && m_handler(*static_cast<QKeyEvent*>(event));
    }
    case QEvent::KeyRelease:
        m_pressSeen = nullptr;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QAbstractButton* accessKeyButton(const QWidget& window, const QKeyEvent& key)
{
    if (key.modifiers() != Qt::AltModifier)
        return nullptr;
    const QKeySequence pressed(key.key() | Qt::AltModifier);
    const auto buttons = window.findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        if (button->isVisibleTo(&window) && button->isEnabled() &&
            button->window() == window.window() &&
            QKeySequence::mnemonic(button->text()) == pressed)
            return button;
    return nullptr;
}

} // namespace stelvane
