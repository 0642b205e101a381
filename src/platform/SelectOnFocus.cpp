#include "platform/SelectOnFocus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace stelvane {

namespace {

constexpr int kSelectedLength = 100;

class SelectOnFocus : public QObject
{
public:
    SelectOnFocus(QLineEdit& box, FocusSelection selection) : QObject(&box), m_selection(selection)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
            ++m_keys;
        // Not when the focus only comes back from the box's own pop-up (a
        // suggestion list, a context menu): the user is still typing, and
        // the next key would replace it all.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            auto* box = static_cast<QLineEdit*>(watched);
            // After the event: the press of a click would otherwise put the
            // caret over the selection. Not once a key has come: keys typed
            // hard on the Tab that brought the focus come before it, and the
            // next key would replace what they typed.
            QTimer::singleShot(0, this, [this, box, keysBefore = m_keys] {
                if (m_keys != keysBefore)
                    return;
                if (m_selection == FocusSelection::WholeText)
                    box->selectAll();
                else
                    box->setSelection(0, kSelectedLength);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FocusSelection m_selection;
    // The keys the box has had, to know one came after the focus.
    quint64 m_keys = 0;
};

} // namespace

void selectTextOnFocus(QLineEdit& box, FocusSelection selection)
{
    new SelectOnFocus(box, selection);
}

} // namespace stelvane
