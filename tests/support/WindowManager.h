#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace stelvane::test {

// True when the tests run on a real X server (under_window_manager.sh),
// where keys and activation go through the window manager.
inline bool underWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Skips a test that means something only under a window manager.
#define STELVANE_REQUIRE_WINDOW_MANAGER()                                                        \
    do {                                                                                         \
        if (!::stelvane::test::underWindowManager())                                             \
            GTEST_SKIP() << "runs under Xvfb with openbox (under_window_manager.sh)";            \
    } while (false)

// Lets the window manager map, activate and repaint what was just shown.
inline void settle(int ms = 300)
{
    QTest::qWait(ms);
    QApplication::processEvents();
}

// Types keys as a user does, through the X server to the active window
// (xdotool names: "ctrl+F4", "Return", "Tab", "4", ...), one after another.
inline void pressKeys(const QStringList& keys)
{
    settle();
    for (const QString& key : keys) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}), 0)
            << key.toStdString();
        settle(150);
    }
    settle();
}

// Presses one key as a user does: through the X server under a window
// manager (xdotool's name for it), else straight to the focused control.
inline void pressKey(const char* xdotoolName, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (underWindowManager()) {
        pressKeys({QString::fromLatin1(xdotoolName)});
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << xdotoolName;
    QTest::keyClick(focused, key, modifiers);
}

// Types a text into the focused control through the X server. The program
// keeps handling its events meanwhile, as it does while a person types, so
// what it does between two keys (a suggestion list closing) comes in between.
inline void typeText(const QString& text)
{
    settle();
    QProcess typing;
    typing.start(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    ASSERT_TRUE(typing.waitForStarted());
    while (typing.state() != QProcess::NotRunning)
        QTest::qWait(10);
    ASSERT_EQ(typing.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(typing.exitCode(), 0);
    settle();
}

// Clicks at a point of a widget with the real pointer.
inline void clickAt(QWidget* widget, QPoint local, int button = 1)
{
    settle();
    const QPoint global = widget->mapToGlobal(local);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QString::number(global.x()),
                                 QString::number(global.y()), QStringLiteral("click"),
                                 QString::number(button)}),
              0);
    settle();
}

// Clicks at a point of a widget with the real pointer while holding keys
// (xdotool names: "shift", "ctrl").
inline void clickHoldingAt(QWidget* widget, QPoint local, const QStringList& held)
{
    settle();
    const QPoint global = widget->mapToGlobal(local);
    QStringList args;
    for (const QString& key : held)
        args << QStringLiteral("keydown") << key;
    args << QStringLiteral("mousemove") << QString::number(global.x())
         << QString::number(global.y()) << QStringLiteral("click") << QStringLiteral("1");
    for (const QString& key : held)
        args << QStringLiteral("keyup") << key;
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0);
    settle();
}

// Brings the control's window forward, as the user's click would, and
// gives the control the focus; false when the window manager never made the
// window active or the focus did not arrive.
inline bool focusOn(QWidget* control)
{
    QWidget* top = control->window();
    top->raise();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    if (!QTest::qWaitForWindowActive(top))
        return false;
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            sub->mdiArea()->setActiveSubWindow(sub);
    control->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 2000);
}

} // namespace stelvane::test
