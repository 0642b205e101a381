#pragma once

// For the tests that link the program's main window (stelvane_app).
#include "app/StelvaneMain.h"
#include "core/Catalogs.h"
#include "listwindow/ObservingListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace stelvane::test {

// A program folder with a list of the given entries and a user catalog of
// three objects, the main window shown on it; File > Open picks the list
// (its own dialog kept aside).
struct MainWindowOnList : public ::testing::Test
{
    void showMainWindow(const std::vector<Entry>& entries)
    {
        ASSERT_TRUE(dir.isValid());
        writeProgramFolderFiles(dir.path());
        listPath = dir.filePath(QStringLiteral("autumn.svl"));
        writeListTemplate(listPath);
        insertEntries(listPath, entries);
        main = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        main->showSetup = [](QWidget*) {};
        main->load();
        ASSERT_TRUE(QDir().mkpath(state.Setup.DataFolder));
        writeUserCatalog(userCatalogPath(state.Setup.DataFolder), 3);
        programsOpenDialog = main->pickExistingListFile;
        main->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                            const QString&) { return listPath; };
        main->resize(1200, 900);
        main->show();
    }

    // Opens the list in a window of the layout for that screen height.
    ObservingListWindow* openList(int screenHeightTwips = 15000)
    {
        main->screenHeightTwips = [screenHeightTwips] { return screenHeightTwips; };
        main->openExistingList();
        const auto windows = main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr
                                 : qobject_cast<ObservingListWindow*>(windows.last()->widget());
    }

    // A settings file in the program folder.
    QString iniPath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString listPath;
    // File > Open's own dialog, for a test that types into it.
    StelvaneMain::ListFilePicker programsOpenDialog;
    ProgramState state;
    RecordingMessenger messages;
    std::unique_ptr<StelvaneMain> main;
};

} // namespace stelvane::test
