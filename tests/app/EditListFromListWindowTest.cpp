// The list editor opened from a list window's "Edit List" button, as a user
// reaches it: modal over the main window, on that window's list, which shows
// the added objects once the editor is closed.
#include "app/StelvaneMain.h"
#include "core/Catalogs.h"
#include "editor/CatalogPage.h"
#include "editor/EditList.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "platform/Schema.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// A program folder with an empty list and the Messier catalog of the given
// objects, the main window loaded on it; File > Open picks the list.
class EditListFromListWindow : public ::testing::Test
{
protected:
    void load(const std::vector<test::FixtureObject>& messier)
    {
        ASSERT_TRUE(dir.isValid());
        test::writeListTemplate(dir.filePath("StelvaneTemplate.tmp"));
        test::writeCatalogDatabase(dir.filePath("Stelvane.mdb"), "MessierObjects", messier);
        listPath = dir.filePath("autumn.svl");
        test::writeListTemplate(listPath);

        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        window->showSetup = [](QWidget*) {};
        window->load();
        test::runStatements(userCatalogPath(state.Setup.DataFolder),
                            {schema::catalogTable("UserObjects")});
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return listPath; };
        window->screenHeightTwips = [] { return 12000; };
    }

    // Opens the list inside the shown main window: its list window, or null.
    ObservingListWindow* openList()
    {
        window->openExistingList();
        const auto opened = window->mdiArea()->subWindowList();
        return opened.size() == 1 ? qobject_cast<ObservingListWindow*>(opened[0]->widget())
                                  : nullptr;
    }

    QTemporaryDir dir;
    QString listPath;
    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<StelvaneMain> window;
};

} // namespace

TEST_F(EditListFromListWindow, AddedObjectsShowInTheListWindowAfterTheCloseBox)
{
    ASSERT_NO_FATAL_FAILURE(load({{"Messier", "        31", "Andromeda Galaxy", "Galaxy", "And",
                                   "3.4", " ", 0, 42.7, "+", 41, 16}}));
    window->show();
    ObservingListWindow* list = openList();
    ASSERT_NE(list, nullptr);
    QAction* tools = window->action("mnuEditUserList");

    QString caption;
    bool toolsOffWhileOpen = false;
    test::WhenModal<EditList> user([&](EditList& editor) {
        caption = editor.windowTitle();
        toolsOffWhileOpen = !tools->isEnabled();
        editor.page(Catalog::Messier)->addButton()->click();
        editor.close();
    });
    list->findChild<QPushButton*>("cmdEdit")->click();
    EXPECT_TRUE(user.acted());

    EXPECT_EQ(caption, "Edit - autumn.svl");
    EXPECT_TRUE(toolsOffWhileOpen);
    EXPECT_TRUE(tools->isEnabled());
    ASSERT_EQ(list->datPrimary()->recordCount(), 1);
    EXPECT_EQ(list->datPrimary()->value(0, "Name").toString(), "Andromeda Galaxy");
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

// The editor opens centred on the screen, frame and all, not over the
// maximised main window as a dialog would. Offscreen, and once more under a
// window manager, which frames both windows.
TEST_F(EditListFromListWindow, WindowManagerTheEditorOpensCentredOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(load({}));
    window->showMaximized();
    test::settle();
    ObservingListWindow* list = openList();
    ASSERT_NE(list, nullptr);

    QRect shown;
    QRect screen;
    // Read once the editor shows, under a window manager once it was
    // mapped a while.
    test::WhenModal<EditList> look(
        [&](EditList& editor) {
            shown = editor.frameGeometry();
            screen = editor.screen()->availableGeometry();
            editor.close();
        },
        50);
    look.shownFor = test::underWindowManager() ? 1000 : 0;
    list->findChild<QPushButton*>("cmdEdit")->click();
    ASSERT_TRUE(shown.isValid());
    const QPoint offCentre = shown.center() - screen.center();
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y() << " frame "
                                              << shown.width() << "x" << shown.height();
}
