#pragma once

#include "core/ProgramState.h"
#include "listwindow/ObservingListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"

#include <QMdiArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace stelvane::test {

// A list file and a catalog copied afresh for each test, and a window on
// them whose outside services are fakes that record their calls. The fake
// sky gives each entry the altitude of its declination degrees and the
// azimuth of its RA hours times 15, so tests choose positions by data.
class ListWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // Opens the window on the list (after the entries are in) and activates it.
    void open(ObservingListWindow::Kind kind = ObservingListWindow::Kind::CurrentList);
    // The same, with the window where it lives: a child in an MDI area, shown.
    void openInArea(ObservingListWindow::Kind kind = ObservingListWindow::Kind::CurrentList);
    QStringList gridNames() const;
    QString currentName() const;
    QString counter() const;
    // The altitude alerts asked so far (the messenger answers them: Yes
    // unless told otherwise).
    int alerts() const;

    QTemporaryDir dir;
    QString listPath;
    QString catalogPath;
    ProgramState state;
    RecordingMessenger messages;
    ListWindowServices services;
    std::unique_ptr<QMdiArea> mdiArea; // outlives the window it holds
    std::unique_ptr<ObservingListWindow> window;

    int beeps = 0;
    int altitudeCalls = 0;
    std::vector<SkyPosition> sent;
    std::vector<SkyPosition> planetarium;
    bool deliver = true;
};

} // namespace stelvane::test
