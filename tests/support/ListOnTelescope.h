#pragma once

// For the tests that link the program's main window (stelvane_app) and the
// telescope simulator (stelvane_telescope_support).
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace stelvane::test {

// A list of the given entries in a program folder, the main window loaded
// on it with the telescope simulator as its port and no altitude alert;
// File > Open picks the list.
class ListOnTelescope : public ::testing::Test
{
protected:
    void loadMainWindow(const std::vector<Entry>& entries)
    {
        ASSERT_TRUE(dir.isValid());
        writeProgramFolderFiles(dir.path());
        listPath = dir.filePath(QStringLiteral("tonight.svl"));
        writeListTemplate(listPath);
        insertEntries(listPath, entries);

        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), windowMessages());
        // Setup at the first start would wait for a person; the program's
        // own stays at hand for the tests that open it from its menu.
        programSetup = std::exchange(window->showSetup, [](QWidget*) {});
        window->load();
        state.Setup.CommPort = simulator.devicePath();
        state.Setup.UseAltLimit = false;
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return listPath; };
    }

    // Where the main window's messages and questions go: recorded and
    // answered yes, unless a test shows them.
    virtual Messenger& windowMessages() { return messages; }

    // Opens the list inside the main window, the only window there.
    void openList()
    {
        window->openExistingList();
        ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
        list = qobject_cast<ObservingListWindow*>(window->mdiArea()->subWindowList()[0]->widget());
        ASSERT_NE(list, nullptr);
    }

    QTemporaryDir dir;
    QString listPath;
    ProgramState state;
    RecordingMessenger messages;
    TelescopeSimulator simulator;
    std::unique_ptr<StelvaneMain> window;
    // The main window's own way of showing Setup (its showSetup at start).
    std::function<void(QWidget*)> programSetup;
    ObservingListWindow* list = nullptr;
};

} // namespace stelvane::test
