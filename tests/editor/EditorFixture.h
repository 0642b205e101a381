#pragma once

#include "core/ProgramState.h"
#include "editor/CatalogPage.h"
#include "editor/EditList.h"
#include "sky/SkyComputations.h"
#include "support/FakeListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessenger.h"

#include <QAction>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QTableView;

namespace stelvane::test {

// The cell of a day of the shown month in a calendar's grid of days.
QRect dayCell(QTableView& days, int day);

// A catalog database and a list file copied afresh for each test, and an
// editor on them. The site is the default one (26 20' N, 127 40' E) at a
// fixed chart date, in UTC+9.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // Opens the editor (after the entries and the state are set) and shows it.
    void open();
    // Rows of a catalog table of the fixture's catalog database.
    void addCatalogRows(const QString& table, const std::vector<FixtureObject>& rows);

    CatalogPage& page(Catalog catalog) const { return *editor->page(catalog); }
    // The Name of each list entry in list order, as the editor shows them.
    QStringList listNames() const;
    QString currentName(Catalog catalog) const;

    QTemporaryDir dir;
    QString listPath;
    QString catalogPath;
    QString userCatalogPath;
    ProgramState state;
    RecordingMessenger messages;
    std::unique_ptr<SkyComputations> sky;
    FakeListWindow list;
    QAction editUserObjects{QStringLiteral("&Edit User Supplied Objects")};
    std::unique_ptr<EditList> editor;
    int beeps = 0;
};

// A catalog row with the fields a test cares about.
FixtureObject object(const char* category, const char* number, const char* name, double raHour,
                     const char* sign, double decDeg);

} // namespace stelvane::test
