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
        // A message box or dialog the window owns is a window of its own:
        // Enter there answers the box, not the window behind it.
        if (widget && widget->window() != m_window)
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
