// Setup and About open centred over the main window, the first time in a
// session as every later time. Each test needs a fresh start of the program
// under a window manager: centred_dialogs_under_window_manager runs it alone.
#include "app/StelvaneMain.h"
#include "core/Settings.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace stelvane;

namespace {

// Where the next modal dialog stands on the X server once it has been
// shown a while, after which it is closed.
struct Opened
{
    QString title;
    QRect frame;
};

// Types keys into window, once the X server sends them there, and measures
// the dialog they open.
Opened openAndClose(const QWidget& window, const QStringList& keys)
{
    Opened opened;
    test::WhenModal<QDialog> measure(
        [&](QDialog& dialog) {
            opened.title = dialog.windowTitle();
            opened.frame = test::frameOnScreen(dialog).value_or(QRect());
            dialog.reject();
        },
        50);
    measure.shownFor = 1000;
    EXPECT_TRUE(test::waitForKeys(window));
    test::pressKeys(keys);
    EXPECT_TRUE(measure.waitUntilDone(5000) && measure.acted());
    return opened;
}

} // namespace

// The program as it starts: settings on file, the main window maximised;
// then Setup and About from the menus, each twice.
TEST(CentredDialogsWindowTest, TheFirstSetupAndAboutOpenWhereTheirSecondOpeningsDo)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeProgramFolderFiles(dir.path());
    SetupSettings settings;
    settings.FirstRun = 0;
    settings.DataFolder = dir.filePath(QStringLiteral("Data/"));
    ASSERT_TRUE(QDir().mkpath(settings.DataFolder));
    test::writeCatalogDatabase(settings.DataFolder + QStringLiteral("StelvaneUserList.mdb"),
                               QStringLiteral("UserObjects"), {});
    ASSERT_FALSE(saveSetupSettings(dir.filePath(QStringLiteral("Stelvane.ini")), settings));
    ProgramState state;
    test::RecordingMessenger messages;
    StelvaneMain window(state, ProgramFolder(dir.path()), messages);
    window.load();
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct
    {
        const char* title;
        QStringList keys;
    } dialogs[] = {
        {"Setup", {"alt+t", "s"}},
        {"About Stelvane", {"alt+h", "a"}},
    };
    std::vector<Opened> first;
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        first.push_back(openAndClose(window, d.keys));
        const Opened second = openAndClose(window, d.keys);
        ASSERT_EQ(first.back().title, QString::fromLatin1(d.title));
        ASSERT_EQ(second.title, QString::fromLatin1(d.title));
        ASSERT_TRUE(first.back().frame.isValid());
        EXPECT_EQ(first.back().frame, second.frame);
        const std::optional<QRect> owner = test::frameOnScreen(window);
        ASSERT_TRUE(owner);
        const QPoint offCentre = first.back().frame.center() - owner->center();
        EXPECT_LE(std::abs(offCentre.x()), 2) << offCentre.x() << "," << offCentre.y();
        EXPECT_LE(std::abs(offCentre.y()), 2) << offCentre.x() << "," << offCentre.y();
    }

    // With another window of the program shown (the hand control, framed
    // on every side), the same places again.
    test::pressKeys({"ctrl+h"});
    ASSERT_NE(QApplication::activeWindow(), &window);
    for (size_t i = 0; i < std::size(dialogs); ++i) {
        SCOPED_TRACE(dialogs[i].title);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
        const Opened later = openAndClose(window, dialogs[i].keys);
        ASSERT_EQ(later.title, QString::fromLatin1(dialogs[i].title));
        EXPECT_EQ(later.frame, first[i].frame);
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}
