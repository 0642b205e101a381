/*
 * Drives the main window's mnuEditUserList action against the fixture's user catalog. With three
 * objects written, the modal that appears is identified by its object name and title, closed
 * through its cmdClose button, and no message is recorded. With nothing written, exactly one
 * message titled Stelvane is recorded and no file appears at catalogPath().
 */
#include "app/StelvaneMain.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

class UserListCommandTest : public test::UserCatalogFixture
{
protected:
    UserListCommandTest() : window(state, ProgramFolder(dir.path()), messages)
    {
        state.Setup.DataFolder = dataFolder();
    }

    // Declared before window, so state and messages are constructed before the window's
    // constructor is handed them; members initialize in declaration order.
    ProgramState state;
    test::RecordingMessenger messages;
    StelvaneMain window;
};

TEST_F(UserListCommandTest, ToolsMenuOpensTheUserEditorModally)
{
    writeObjects(3);
    QString shown;
    // Object name and title are joined with '|' so one comparison checks both.
    test::WhenModal<QWidget> user([&](QWidget& modal) {
        shown = modal.objectName() + QLatin1Char('|') + modal.windowTitle();
        modal.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    window.action(QStringLiteral("mnuEditUserList"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("EditUserList|User Supplied Objects"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(UserListCommandTest, AMissingUserCatalogIsReportedAndNotCreated)
{
    window.action(QStringLiteral("mnuEditUserList"))->trigger();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Stelvane"));
    EXPECT_FALSE(QFile::exists(catalogPath()));
}

} // namespace
} // namespace stelvane
