// The program's message boxes as they are shown: whose they are, with which
// icon, and which window is active after them.
#include "platform/DialogMessenger.h"

#include "support/TitleOnScreen.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "widgets/ActiveAfterClose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;

namespace {

// What the next box looked like; it is answered with the given button as
// soon as it shows.
struct ShownBox
{
    QPointer<QWidget> parent;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    bool shown = false;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next box that shows, while the answer is kept.
[[nodiscard]] std::unique_ptr<test::WhenModal<QMessageBox>>
answerNextBox(ShownBox& seen, QMessageBox::StandardButton answer)
{
    return std::make_unique<test::WhenModal<QMessageBox>>([&seen, answer](QMessageBox& box) {
        seen = {box.parentWidget(), box.icon(), box.windowTitle(), true,
                box.standardButton(box.defaultButton())};
        box.button(answer)->click();
    });
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A window of the program over another counts as active with it; wait
    // for the window itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

TEST(DialogMessengerTest, ABoxBelongsToTheWindowTheUserWorksIn)
{
    QWidget main;
    DialogMessenger messages(&main);
    ShownBox seen;

    // No window of the program active: the main window owns the box.
    main.show();
    auto answer = answerNextBox(seen, QMessageBox::Ok);
    messages.inform(QStringLiteral("Stelvane"), QStringLiteral("a"), Messenger::Icon::Critical);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, &main);

    // A window of its own beside the main window: its box is its own (which
    // window the window manager then activates shows under openbox).
    QWidget handControl(&main, Qt::Window);
    activate(main);
    activate(handControl);
    answer = answerNextBox(seen, QMessageBox::Ok);
    messages.inform(QString(), QStringLiteral("Not Found."), Messenger::Icon::None);
    EXPECT_EQ(seen.parent, &handControl);

    // A modal dialog of that window owns what it asks.
    activate(handControl);
    QDialog dialog(&handControl);
    dialog.setModal(true);
    activate(dialog);
    answer = answerNextBox(seen, QMessageBox::No);
    EXPECT_FALSE(messages.ask(QStringLiteral("Confirm"), QStringLiteral("Delete this object?")));
    EXPECT_EQ(seen.parent, &dialog);
}

// A window's command or timer names the window its boxes belong to, ahead of
// the active window (none, or another program's, while the user works
// elsewhere); a modal window still owns what is asked over it, and a
// window no longer shown owns nothing.
TEST(DialogMessengerTest, ABoxBelongsToTheWindowWhoseCommandRaisesIt)
{
    QWidget main;
    DialogMessenger messages(&main);
    QWidget handControl(&main, Qt::Window);
    activate(handControl);
    activate(main);
    ShownBox seen;

    {
        const BoxOwnerScope tick(&handControl);
        auto answer = answerNextBox(seen, QMessageBox::Ok);
        messages.inform(QStringLiteral("Stelvane"), QStringLiteral("a"), Messenger::Icon::Critical);
        EXPECT_EQ(seen.parent, &handControl);

        QDialog dialog(&handControl);
        dialog.setModal(true);
        activate(dialog);
        answer = answerNextBox(seen, QMessageBox::Ok);
        messages.inform(QStringLiteral("Stelvane"), QStringLiteral("b"), Messenger::Icon::Critical);
        EXPECT_EQ(seen.parent, &dialog);
        dialog.hide();

        handControl.hide();
        activate(main);
        answer = answerNextBox(seen, QMessageBox::Ok);
        messages.inform(QStringLiteral("Stelvane"), QStringLiteral("c"), Messenger::Icon::Critical);
        EXPECT_EQ(seen.parent, &main);
    }
    EXPECT_EQ(BoxOwnerScope::current(), nullptr);
}

// A scope that ends before one opened after it takes away only the owner it
// named itself.
TEST(DialogMessengerTest, AScopeEndingFirstLeavesTheLaterScopesOwner)
{
    QWidget main;
    QWidget first(&main, Qt::Window);
    QWidget second(&main, Qt::Window);
    activate(first);
    activate(second);
    auto earlier = std::make_unique<BoxOwnerScope>(&first);
    auto later = std::make_unique<BoxOwnerScope>(&second);
    earlier.reset();
    EXPECT_EQ(BoxOwnerScope::current(), &second);
    later.reset();
    EXPECT_EQ(BoxOwnerScope::current(), nullptr);
}

// Two watchers of closings alive at once (a test's second main window): when
// the newer goes, the older still names the opener of a closed box to the
// next box.
TEST(DialogMessengerTest, TheOlderWatcherOfClosingsServesOnceTheNewerIsGone)
{
    ActiveAfterClose older;
    std::make_unique<ActiveAfterClose>().reset();
    QWidget main;
    DialogMessenger messages(&main);
    QWidget handControl(&main, Qt::Window);
    activate(main);
    activate(handControl);
    QDialog closed(&handControl);
    activate(closed);

    closed.hide();
    ASSERT_EQ(older.openerOfClosed(), &handControl);
    ShownBox seen;
    const auto answer = answerNextBox(seen, QMessageBox::Ok);
    messages.inform(QStringLiteral("Stelvane"), QStringLiteral("a"), Messenger::Icon::Critical);
    EXPECT_EQ(seen.parent, &handControl);
}

// A box raised at start-up, before the main window shows (a bad settings
// file), centres on the screen as every other box centres on its window,
// not on where the hidden main window will be. Offscreen, and once more
// under a window manager, frame and all.
TEST(DialogMessengerTest, WindowManagerABoxBeforeTheMainWindowShowsCentresOnTheScreen)
{
    QWidget main;
    main.setGeometry(0, 0, 651, 480);
    DialogMessenger messages(&main);
    QPointer<QWidget> parent = &main;
    QRect shown;
    QRect screen;
    // Read once the box shows, under a window manager once it was mapped
    // a while.
    test::WhenModal<QMessageBox> look(
        [&](QMessageBox& box) {
            parent = box.parentWidget();
            shown = test::underWindowManager() ? test::frameOnScreen(box).value_or(QRect())
                                               : box.geometry();
            screen = box.screen()->availableGeometry();
            box.button(QMessageBox::Ok)->click();
        },
        50);
    look.shownFor = test::underWindowManager() ? 800 : 0;
    messages.inform(QStringLiteral("Stelvane"), QStringLiteral("Type mismatch - 13"),
                    Messenger::Icon::Critical);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(parent, nullptr);
    const QPoint offCentre = shown.center() - screen.center();
    EXPECT_LE(std::abs(offCentre.x()), 2) << offCentre.x() << "," << offCentre.y();
    EXPECT_LE(std::abs(offCentre.y()), 2) << offCentre.x() << "," << offCentre.y();
}

// A box asked for without a title ("Not Found.") shows none on the screen,
// where the window system would put the program's name; a titled box keeps
// its title.
TEST(DialogMessengerTest, WindowManagerABoxWithoutATitleShowsNone)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    QWidget main;
    main.show();
    DialogMessenger messages(&main);
    for (const QString& title : {QString(), QStringLiteral("Error")}) {
        SCOPED_TRACE(title.toStdString());
        QString shown = QStringLiteral("(no box)");
        test::WhenModal<QMessageBox> look(
            [&](QMessageBox& box) {
                test::settle();
                shown = test::titleOnScreen(box);
                box.button(QMessageBox::Ok)->click();
            },
            50);
        messages.inform(title, QStringLiteral("Not Found."), Messenger::Icon::None);
        EXPECT_EQ(shown.toStdString(), title.toStdString());
    }
}

// A box with a short text (the Setup dialog's "Overflow - 6") is still wide
// enough for the window manager to show its whole title beside its buttons:
// the title takes as much room on the screen as on a box widened far
// beyond it.
TEST(DialogMessengerTest, WindowManagerABoxShowsItsWholeTitle)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    QWidget main;
    main.resize(400, 300);
    main.show();
    DialogMessenger messages(&main);
    const struct
    {
        const char* title;
        const char* text;
    } cases[] = {{"Stelvane", "Overflow - 6"}, {"Altitude Alert!", "Go?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ::testing::AssertionResult whole = ::testing::AssertionFailure() << "no box";
        test::WhenModal<QMessageBox> measure(
            [&](QMessageBox& box) {
                whole = test::showsWholeTitle(box);
                box.button(QMessageBox::Ok)->click();
            },
            50);
        messages.inform(QString::fromLatin1(c.title), QString::fromLatin1(c.text),
                        Messenger::Icon::Critical);
        EXPECT_TRUE(whole);
    }
}

TEST(DialogMessengerTest, AQuestionShowsTheCallersIconWithYesAsDefault)
{
    DialogMessenger messages;
    const std::pair<Messenger::Icon, QMessageBox::Icon> cases[] = {
        {Messenger::Icon::None, QMessageBox::NoIcon},
        {Messenger::Icon::Question, QMessageBox::Question},
        {Messenger::Icon::Warning, QMessageBox::Warning},
    };
    for (const auto& [icon, shownIcon] : cases) {
        SCOPED_TRACE(static_cast<int>(icon));
        ShownBox seen;
        const auto answer = answerNextBox(seen, QMessageBox::Yes);
        EXPECT_TRUE(messages.ask(QStringLiteral("Altitude Alert!"), QStringLiteral("Go?"), icon));
        EXPECT_EQ(seen.icon, shownIcon);
        EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    }
    ShownBox seen;
    const auto answer = answerNextBox(seen, QMessageBox::Yes);
    messages.ask(QStringLiteral("Confirm"), QStringLiteral("Permanently re-sort the list?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
}

} // namespace
