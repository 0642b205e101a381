#include "widgets/InputRules.h"

#include "widgets/DefaultButton.h"

#include <QCoreApplication>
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
        if (event->type() != QEvent::KeyPress)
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
        return false;
    }
};

} // namespace

void installInputRules(QCoreApplication& app)
{
    new InputRules(app);
}

} // namespace stelvane
