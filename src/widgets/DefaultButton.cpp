/*
 * Keeps one default push button for a window that is not a dialog and turns Enter into a click,
 * the focused button first.
 */
#include "widgets/DefaultButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace stelvane {

void DefaultButton::set(QPushButton* button)
{
    // Unmarks the old default first so at most one button is marked.
    if (m_button && m_button != button)
        m_button->setDefault(false);
    m_button = button;
    if (button)
        button->setDefault(true);
}

bool isEnterKey(const QKeyEvent& key)
{
    // Shift or Ctrl with Enter refuses it.
    if (key.key() == Qt::Key_Enter && key.modifiers() == Qt::KeypadModifier)
        return true;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           key.modifiers() == Qt::NoModifier;
}

bool DefaultButton::enter(const QKeyEvent& key, QWidget* focus)
{
    if (!isEnterKey(key))
        return false;
    // Null or no button: falls back to the default.
    QPushButton* target = qobject_cast<QPushButton*>(focus);
    if (!target)
        target = m_button;
    // A default button on a page not shown is not there to press.
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    target->click();
    return true;
}

} // namespace stelvane
