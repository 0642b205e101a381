#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace stelvane::test {

// True when the tests run on a real X server (under_window_manager.sh),
// where keys and activation go through the window manager.
inline bool underWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Skips a test that means something only under a window manager.
#define STELVANE_REQUIRE_WINDOW_MANAGER()                                                          \
    do {                                                                                           \
        if (!::stelvane::test::underWindowManager())                                               \
            GTEST_SKIP() << "runs under Xvfb with openbox (under_window_manager.sh)";              \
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

// How typeText types.
struct Typing
{
    int delayMs = 60; // between two keys
    // Lets the program settle before the first key and after the last. A
    // case that types at once, as a person types on into a window that has
    // just taken the keys, says false.
    bool settle = true;
    // Called again and again while the keys go out, to look at what shows
    // between two keys.
    std::function<void()> meanwhile;
};

// Types a text into the focused control through the X server. The program
// keeps handling its events meanwhile, as it does while a person types, so
// what it does between two keys (a suggestion list closing) comes in between.
inline void typeText(const QString& text, const Typing& typing = {})
{
    if (typing.settle)
        settle();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                              QString::number(typing.delayMs), text});
    ASSERT_TRUE(xdotool.waitForStarted());
    while (xdotool.state() != QProcess::NotRunning) {
        if (typing.meanwhile)
            typing.meanwhile();
        // Keys typed without a pause come a few milliseconds apart.
        QTest::qWait(2);
    }
    ASSERT_EQ(xdotool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(xdotool.exitCode(), 0);
    if (typing.settle)
        settle();
}

// Makes an X window, the program's or another program's, the active one
// through the window manager, as the user's click on its title bar does.
inline bool activateOnScreen(WId window)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                              QString::number(window)}) == 0;
}

// Makes a window of the program the active one through the window manager,
// and waits until the program has heard so.
inline bool activateOnScreen(const QWidget& window, int timeoutMs = 5000)
{
    return activateOnScreen(window.winId()) &&
           QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, timeoutMs);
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

// The X window that has the keyboard focus now, as the X server says: 0
// for none, 1 for the window under the pointer.
inline WId keyFocusOnScreen()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    if (!xdotool.waitForFinished(3000))
        return 0;
    return xdotool.readAllStandardOutput().trimmed().toULongLong();
}

// True when the X server sends the keys to the widget's window or to a
// window of the program's inside it (by default: now).
inline bool keysGoTo(const QWidget& widget, WId focus = keyFocusOnScreen())
{
    const QWidget* window = widget.window();
    if (focus == window->winId())
        return true;
    const QList<QWidget*> inside = window->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [focus](const QWidget* child) {
        return child->internalWinId() && child->internalWinId() == focus;
    });
}

// Waits until the X server sends the keys to the widget's window (or to a
// window of the program's inside it). Qt names a window active before the X
// server has moved the focus to it: after a window closes, the focus passes
// through no window of the program for a moment, and keys typed then go to
// the root window and are lost.
inline ::testing::AssertionResult waitForKeys(const QWidget& widget, int timeoutMs = 5000)
{
    const QWidget* window = widget.window();
    WId focus = 0;
    if (QTest::qWaitFor(
            [&] {
                focus = keyFocusOnScreen();
                return keysGoTo(*window, focus);
            },
            timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the keys go to X window " << focus << ", not to " << window->winId() << " ("
           << window->objectName().toStdString() << ", \"" << window->windowTitle().toStdString()
           << "\") after " << timeoutMs << " ms";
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
    // Qt's word alone: the X server may not send the window the keys yet.
    if (underWindowManager() && !waitForKeys(*top))
        return false;
    return QTest::qWaitFor([control] { return QApplication::focusWidget() == control; }, 2000);
}

// Where a window stands on the X server now, frame and all, as the X server
// and the window manager tell it rather than as Qt last heard: nothing
// while it is not on the screen or not framed yet.
inline std::optional<QRect> frameOnScreen(const QWidget& window)
{
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(3000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    const QString id = QString::number(window.winId());
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!info.contains(QLatin1String("IsViewable")))
        return std::nullopt;
    const auto field = [&info](const char* name) {
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        return line.match(info).captured(1).toInt();
    };
    const QRect inner(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                      field("Width"), field("Height"));
    // left, right, top, bottom
    const QStringList extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id,
                                                              QStringLiteral("_NET_FRAME_EXTENTS")})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (extents.size() != 4)
        return std::nullopt;
    return inner.marginsAdded(QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                                       extents[1].trimmed().toInt(), extents[3].trimmed().toInt()));
}

// A window's title as the window manager shows it (its _NET_WM_NAME).
inline QString titleOnScreen(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    xprop.waitForFinished(3000);
    const QString said = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    return said.section(QLatin1Char('"'), 1, -2);
}

} // namespace stelvane::test
