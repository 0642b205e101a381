#include "widgets/InputRules.h"

#include "widgets/DefaultButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace stelvane {

namespace {

class InputRules : public QObject
{
public:
    explicit InputRules(QCoreApplication& app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The press reaches the window first, then its control with the
        // focus: the rules are the control's.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // A press goes to the control with the focus first: when that is a
        // button, Enter is its own. Qt leaves it to the button only in a
        // dialog and only when the button is an "auto default" one, which a
        // window without a default button cannot use (the button would
        // become the default for the boxes too).
        if (isEnterKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched);
                button && button->isVisible() && button->isEnabled()) {
                event->accept();
                button->click();
                return true;
            }
        }
        // An open menu picks its items by their letters also with Alt held.
        if (typesWithAlt(key) && !QApplication::activePopupWidget()) {
            // The same key without its text: a window or control that
            // handles Alt and that letter itself (an access key the window
            // routes, a key preview) still sees it, and nothing types it.
            QKeyEvent silent(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(),
                             key.nativeVirtualKey(), key.nativeModifiers(), QString(),
                             key.isAutoRepeat(), key.count());
            QCoreApplication::sendEvent(watched, &silent);
            // Taken here, so that the press goes no further up either.
            event->accept();
            return true;
        }
        return false;
    }

private:
    // Alt with a character that no access key took would type it (the
    // window system sends the character along with Alt). AltGr is no Alt:
    // it comes as the group switch, or as Ctrl+Alt, and its characters type.
    static bool typesWithAlt(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
               !key.text().isEmpty() && key.text().front().isPrint();
    }
};

} // namespace

void installInputRules(QCoreApplication& app)
{
    new InputRules(app);
}

} // namespace stelvane
