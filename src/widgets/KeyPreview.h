#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace stelvane {

// The window sees every key pressed in it before the control with the focus
// does: the handler runs once per press, for the window itself and for every
// control in it, also controls added later, and also when the window is a
// child inside another (an MDI child), but not for the windows it owns (its
// dialogs, message boxes and pop-up menus). A handler that returns true
// keeps the key from the control.
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(const QKeyEvent& key)>;

    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* widget);
    // The window itself or a control inside it, not inside a window it owns.
    bool isWindowsOwn(const QWidget* widget) const;

    QWidget* m_window; // owns the preview
    Handler m_handler;
    // A press that a control ignored goes on to its parent, which is watched
    // too: the press seen last and where, so it is handled only once.
    const QEvent* m_pressSeen = nullptr;
    QPointer<QWidget> m_seenAt;
};

// The shown, enabled button of the window (a control inside it, not in a
// window of its own) whose access key the key presses: Alt and the letter
// after "&" in its caption. None for any other key.
QAbstractButton* accessKeyButton(const QWidget& window, const QKeyEvent& key);

} // namespace stelvane
