// A list window opened by the main window sends its GoTo through the real
// serial layer to the telescope simulator and marks the entry in the file.
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "platform/RecordSet.h"
#include "support/FakePlanetarium.h"
#include "support/FixtureDatabase.h"
#include "support/ListOnTelescope.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// Drives a list window opened by the main window against the telescope simulator and a fake
// planetarium, checking the bytes that leave, the list file's Goto column and the messages the
// user sees. SetUp loads the main window with one entry, the Crab at RA 5h 34.5m and Dec +22°, and
// opens that list before any test runs. The comma fixture sets a German default locale before that
// same setup and restores the old one afterwards. The GoTo tests click cmdGoto, then read the
// simulator and the stored column.
class ListWindowGotoTest : public test::ListOnTelescope
{
protected:
    void SetUp() override
    {
        test::Entry crab;
        crab.displayOrder = 1;
        crab.name = QStringLiteral("Crab");
        crab.raHour = 5;
        crab.raMinute = 34.5;
        crab.decSign = QStringLiteral("+");
        crab.decDeg = 22;
        crab.decMinute = 0;
        ASSERT_NO_FATAL_FAILURE(loadMainWindow({crab}));
        // 12000 twips gives the standard list window; the frame tests get the compact one at 9000.
        window->screenHeightTwips = [] { return 12000; };
        window->show();
        ASSERT_NO_FATAL_FAILURE(openList());
        QApplication::processEvents();
    }
};

// The same window under a locale that writes "34,5".
class ListWindowGotoCommaTest : public ListWindowGotoTest
{
protected:
    void SetUp() override
    {
        // Set before the base setup, so the main window and list are built under the comma locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ListWindowGotoTest::SetUp();
    }
    void TearDown() override { QLocale::setDefault(before); }

    // Initialised when the fixture is constructed, before SetUp changes the default, so TearDown
    // restores the locale later tests expect.
    const QLocale before;
};

} // namespace

TEST_F(ListWindowGotoTest, ADeliveredGoToMarksTheEntry)
{
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Objects - tonight.svl"));
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    // The GoTo crosses the real serial layer, so the ten command bytes may arrive after the click
    // returns; this waits up to two seconds for them.
    ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
    EXPECT_EQ(simulator.receivedBytes(), QByteArray("R3B77,0FA4"));
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Goto")),
              QStringList{QStringLiteral("Y")});
    // On failure, prints every recorded message joined by '|' to show what the window reported.
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListWindowGotoTest, AGoToThatCannotBeDeliveredMarksNothing)
{
    // With this port the window reports it cannot reach hcAnywhere, nothing reaches the simulator
    // and the Goto column keeps its null.
    state.Setup.CommPort = QStringLiteral("HCD"); // no hand-control program on this system
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    EXPECT_TRUE(simulator.receivedBytes().isEmpty());
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Goto")),
              QStringList{QStringLiteral("<null>")});
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Unable to communicate with hcAnywhere")));
}

TEST_F(ListWindowGotoTest, AnAnsweredNoToTheAltitudeAlertSendsNothing)
{
    state.Setup.UseAltLimit = true;
    state.Setup.MinAltLimit = 91; // every object is below the limit
    // The one queued answer, false, declines the altitude alert, so the GoTo must stop before
    // anything is sent.
    messages.answers = {false};
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().title, QStringLiteral("Altitude Alert!"));
    EXPECT_TRUE(simulator.receivedBytes().isEmpty());
    EXPECT_EQ(test::storedColumn(listPath, QStringLiteral("Goto")),
              QStringList{QStringLiteral("<null>")});
}

// The CDC button through the real link: the main window steps aside only
// when the planetarium answered "OK!".
TEST_F(ListWindowGotoTest, OnlyAPlanetariumThatAnswersOkMinimisesTheMainWindow)
{
    // A null message marks the success case, the only one in which the main window must end
    // minimised.
    const struct
    {
        const char* name;
        std::optional<QByteArray> answer;
        const char* message;
    } cases[] = {
        {"refused", QByteArray("Failed! not found"),
         "Unable to communicate with CDC -\rFailed! not found - 228"},
        {"silent", std::nullopt,
         "Unable to communicate with CDC -\rNo answer within 2 seconds. - 228"},
        {"OK", QByteArray("OK!"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePlanetarium server;
        // With std::nullopt the server stays silent, which yields the "No answer within 2 seconds"
        // error.
        server.setAnswer(c.answer);
        window->planetarium().setPort(server.port());
        // Each case starts with no earlier messages and a shown window, since the OK case leaves
        // it minimised.
        messages.messages.clear();
        window->showNormal();
        list->findChild<QPushButton*>(QStringLiteral("cmdCDC"))->click();
        EXPECT_EQ(window->isMinimized(), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
            EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(messages.messages.empty())
                << messages.texts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// One number form across the window: the panel shows the minutes as the grid
// does, and the GoTo sends the position the panel shows, not 34 minutes.
TEST_F(ListWindowGotoCommaTest, TheGoToSendsThePositionThePanelShows)
{
    QTableView* grid = list->grdDataGrid();
    // The RAMinute cell of the only row, found by field name so the column order does not matter.
    const QModelIndex minutes =
        grid->model()->index(0, list->datPrimary()->fieldIndex(QStringLiteral("RAMinute")));
    const auto* shown = qobject_cast<QStyledItemDelegate*>(grid->itemDelegate());
    ASSERT_NE(shown, nullptr);
    // Panel box 8 holds the RA minutes: under the German locale 34.5 reads "34,5", matching the
    // grid delegate's text for the same cell.
    EXPECT_EQ(list->panelBox(8)->text(), QStringLiteral("34,5"));
    EXPECT_EQ(list->panelBox(8)->text(), shown->displayText(minutes.data(), QLocale()));
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
    // The same bytes as in the default locale, so the minutes were read as 34.5 and not cut to 34
    // at the comma.
    EXPECT_EQ(simulator.receivedBytes(), QByteArray("R3B77,0FA4"));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}
