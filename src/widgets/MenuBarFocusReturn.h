#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

namespace stelvane {

// Alt or Alt+letter gives a window's menu bar the keys, and a second Escape
// or a click gives them back to the control that had them. When the window
// is left while the bar holds the keys, Qt ends the bar's keyboard mode but
// gives the focus back only while the bar is still the application's focus
// widget, which during the deactivation it no longer is. The bar would stay
// the window's focus widget and take the keys again, unmarked and with no
// title current, when the window comes back.
//
// This remembers which control of the window had the focus before the bar
// took it (none, when no control had it), and makes it the window's focus
// widget again as the window is left with the bar holding the keys: coming
// back, that control has the keys, as after a second Escape. With no such
// control left the bar only lets go, and the window picks its first
// control.
class MenuBarFocusReturn : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the bar.
    explicit MenuBarFocusReturn(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);

    QMenuBar* m_bar;
    QPointer<QWidget> m_before;
    // Whether the bar took the focus last as its window became active again.
    bool m_barCameBackWithWindow = false;
};

} // namespace stelvane
