// The waits that keep windows from taking the user's input: keys, clicks
// and close requests wait in the window system's queue and reach the
// window only after the wait.
#include "platform/BusyCursor.h"
#include "platform/EventWait.h"
#include "support/WindowManager.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <thread>

using namespace stelvane;

namespace {

class InputWindow : public QWidget
{
public:
    InputWindow()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("Press"), this);
        layout->addWidget(edit);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }

    QLineEdit* edit;
    QPushButton* button;
    int clicks = 0;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

} // namespace

TEST(ScreenWait, NoPauseTakesKeysClicksOrCloseRequests)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    InputWindow window;
    window.resize(300, 120);
    window.show();
    window.activateWindow();
    window.edit->setFocus();
    ASSERT_TRUE(test::waitForKeys(window));
    test::settle(500);

    const struct
    {
        const char* name;
        std::function<void(int ms)> pause;
    } pauses[] = {{"hourglass pause", [](int ms) { pauseMs(ms); }},
                  {"repaint wait", &letWindowsRepaint}};
    const QPoint button = window.button->mapToGlobal(window.button->rect().center());
    const struct
    {
        const char* name;
        QStringList xdotool;
        std::function<int()> handled;
    } inputs[] = {
        {"key", {"key", "x"}, [&] { return static_cast<int>(window.edit->text().size()); }},
        {"click",
         {"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"},
         [&] { return window.clicks; }},
        // The window manager's close key: it asks the window to close.
        {"close request", {"key", "alt+F4"}, [&] { return window.closeRequests; }},
    };
    for (const auto& pause : pauses) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(std::string(pause.name) + ", " + input.name);
            window.edit->setFocus();
            test::settle();
            const int before = input.handled();
            // Sent while the program processes nothing, as a user's input
            // during the pause is.
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), input.xdotool), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            pause.pause(250);
            EXPECT_EQ(input.handled(), before) << "taken during the pause";
            // Input held back waits for the next event from the X server
            // (with GLib's event loop); the user moves the mouse.
            ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                        {"mousemove_relative", "--", "1", "-1"}),
                      0);
            test::settle();
            EXPECT_EQ(input.handled(), before + 1) << "the input reached the window afterwards";
        }
    }
}
