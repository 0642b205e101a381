#include "platform/SelectOnFocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace stelvane {

namespace {

constexpr int kSelectedLength = 100;

class SelectOnFocus : public QObject
{
public:
    explicit SelectOnFocus(QLineEdit& box) : QObject(&box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            // After the event: the press of a click would otherwise put the
            // caret over the selection.
            QTimer::singleShot(0, box, [box] { box->setSelection(0, kSelectedLength); });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void selectTextOnFocus(QLineEdit& box)
{
    new SelectOnFocus(box);
}

} // namespace stelvane
