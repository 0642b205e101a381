#pragma once

#include <QPointer>
#include <QPushButton>

class QKeyEvent;
class QWidget;

namespace stelvane {

// Return, or the keypad's Enter, with no other modifier.
bool isEnterKey(const QKeyEvent& key);

// The default button of a dialog, for a window that is not a dialog (Qt
// keeps the rule in dialogs only): at most one button is the default, and
// Enter clicks it unless the focus stands on another button, which Enter
// then clicks instead (the program-wide rule, widgets/InputRules, does that
// before the window sees the key). The window passes its key presses to
// enter().
class DefaultButton
{
public:
    // Makes button the default, taking the role from the one that had it.
    void set(QPushButton* button);
    QPushButton* button() const { return m_button; }

    // Enter (Return, or the keypad's Enter) pressed with the focus on focus:
    // clicks the button it names and returns true; false for any other key,
    // and when no shown and enabled button is there to click.
    bool enter(const QKeyEvent& key, QWidget* focus);

private:
    QPointer<QPushButton> m_button;
};

} // namespace stelvane
