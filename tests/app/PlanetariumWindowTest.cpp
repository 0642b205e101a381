// After the planetarium has centred an object, its window comes to the top
// when one is titled exactly "Cartes du Ciel"; otherwise the program's own
// windows step aside. Under Xvfb with openbox
// (planetarium_window_under_window_manager), with another process's window
// standing in for the planetarium's.
#include "app/HandControlCommand.h"
#include "handcontrol/HandControl.h"
#include "support/FakePlanetarium.h"
#include "support/ListOnTelescope.h"
#include "support/StandInWindow.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// Records, in order, which watched window was minimised.
class MinimisedOrder : public QObject
{
public:
    // Every watched window reports into the one shared list below, so its order is the order in
    // which their minimise events arrive, whichever window was watched first.
    void watch(QWidget* window) { window->installEventFilter(this); }
    QStringList order;

protected:
    // Only observes: returning false lets the window handle the state change as usual. A restore
    // through showNormal is also a WindowStateChange, but isMinimized is false by then, so only
    // minimising adds the window's object name.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange &&
            static_cast<QWidget*>(watched)->isMinimized())
            order << watched->objectName();
        return false;
    }
};

// What runCases expects once the CDC button has been clicked.
enum class Outcome
{
    Raised,    // the stand-in is active and on top, nothing minimised
    Minimised, // the program's windows step aside
    Neither,   // the planetarium refused: nothing moves
};

struct Case
{
    const char* name;
    const char* title;
    test::StandInWindow::Title kind;
    QByteArray answer;
    Outcome outcome;
};

const Case kCases[] = {
    {"the exact title", "Cartes du Ciel", test::StandInWindow::Title::NetWmName, "OK!",
     Outcome::Raised},
    {"the exact title, in WM_NAME only", "Cartes du Ciel", test::StandInWindow::Title::WmNameOnly,
     "OK!", Outcome::Raised},
    {"a chart's name after the title", "Cartes du Ciel - chart",
     test::StandInWindow::Title::NetWmName, "OK!", Outcome::Minimised},
    {"the title in WM_NAME only, a chart's name after it", "Cartes du Ciel - chart",
     test::StandInWindow::Title::WmNameOnly, "OK!", Outcome::Minimised},
    {"a refused command", "Cartes du Ciel", test::StandInWindow::Title::NetWmName,
     "Failed! not found", Outcome::Neither},
};

class PlanetariumWindowTest : public test::ListOnTelescope
{
protected:
    // The main window holds one entry, the Messier catalog gets one row, and the user catalog is
    // written empty.
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        test::Entry crab;
        crab.displayOrder = 1;
        crab.name = QStringLiteral("Crab");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow({crab}));
        // The hand control's first page shows one object; its user page an
        // empty catalog.
        test::insertCatalogRows(
            dir.filePath(QStringLiteral("Stelvane.mdb")), QStringLiteral("MessierObjects"),
            {{QStringLiteral("Messier"), 1, QStringLiteral("Crab Nebula"), QStringLiteral("Nebula"),
              QStringLiteral("Tau"), 8.4, QString(), 5, 34.5, QStringLiteral("+"), 22, 0}});
        // The data folder is made first so that the user catalog file can be written into it.
        ASSERT_TRUE(QDir().mkpath(state.Setup.DataFolder));
        test::writeCatalogDatabase(
            QDir(state.Setup.DataFolder).filePath(QStringLiteral("StelvaneUserList.mdb")),
            QStringLiteral("UserObjects"), {});
        window->setGeometry(40, 60, 1000, 800);
        window->show();
        ASSERT_NO_FATAL_FAILURE(openList());
        // The program's planetarium commands go to the fake server, whose reply each case sets.
        window->planetarium().setPort(server.port());
        // Only the main window is watched here; the hand control test adds its own window.
        order.watch(window.get());
        test::settle();
    }

    // Runs every case: a stand-in window under the program's windows, then
    // a click on the CDC button that press gives.
    void runCases(const std::function<QPushButton*()>& cdc, const QStringList& minimisedOrder)
    {
        // Each case starts from restored windows, because a Minimised case leaves them minimised,
        // and from empty records, so order and message counts belong to this case alone.
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            for (QWidget* own : {static_cast<QWidget*>(window.get()), cdc()->window()})
                own->showNormal();
            order.order.clear();
            messages.messages.clear();
            server.setAnswer(c.answer);

            test::StandInWindow standIn(QString::fromLatin1(c.title), QRect(200, 150, 500, 400),
                                        c.kind);
            ASSERT_NE(standIn.id(), 0u);
            test::settle();
            // The program's windows over the stand-in, the button's on top.
            ASSERT_TRUE(test::focusOn(list->findChild<QPushButton*>(QStringLiteral("cmdCDC"))));
            ASSERT_TRUE(test::focusOn(cdc()));
            test::settle();
            ASSERT_NE(test::topWindow(), standIn.id());

            test::clickAt(cdc(), cdc()->rect().center());
            switch (c.outcome) {
            case Outcome::Raised:
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return test::rootWindows("_NET_ACTIVE_WINDOW").value(0) == standIn.id();
                    },
                    3000));
                EXPECT_EQ(test::topWindow(), standIn.id());
                test::settle();
                EXPECT_FALSE(window->isMinimized());
                EXPECT_FALSE(cdc()->window()->isMinimized());
                EXPECT_TRUE(order.order.isEmpty()) << order.order.join(',').toStdString();
                break;
            case Outcome::Minimised:
                // The main window is minimised last in both tests, so waiting for it is enough
                // before the whole order is compared.
                EXPECT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 3000));
                EXPECT_EQ(order.order, minimisedOrder);
                break;
            case Outcome::Neither:
                // There is nothing to wait for, so a fixed 500 ms passes before checking that
                // nothing was activated or minimised.
                test::settle(500);
                EXPECT_NE(test::rootWindows("_NET_ACTIVE_WINDOW").value(0), standIn.id());
                EXPECT_FALSE(window->isMinimized());
                EXPECT_FALSE(cdc()->window()->isMinimized());
                break;
            }
            // Only the refused command reports a message, exactly one; the joined texts show any
            // unexpected ones.
            EXPECT_EQ(messages.messages.size(), c.outcome == Outcome::Neither ? 1u : 0u)
                << messages.texts().join('|').toStdString();
        }
    }

    test::FakePlanetarium server;
    MinimisedOrder order;
};

} // namespace

// The list's button sits in the main window, so only StelvaneMain is expected to be minimised.
TEST_F(PlanetariumWindowTest, TheListWindowsCdcBringsThePlanetariumForward)
{
    runCases([this] { return list->findChild<QPushButton*>(QStringLiteral("cmdCDC")); },
             {QStringLiteral("StelvaneMain")});
}

TEST_F(PlanetariumWindowTest, TheHandControlsCdcBringsThePlanetariumForward)
{
    window->action(QStringLiteral("mnuHHC"))->trigger();
    HandControl* hand = openHandControl(*window);
    ASSERT_NE(hand, nullptr);
    test::settle();
    // The hand control is watched too, and it must be minimised before the main window.
    order.watch(hand);
    runCases([hand] { return hand->findChild<QPushButton*>(QStringLiteral("cmdCDC")); },
             {QStringLiteral("HHC"), QStringLiteral("StelvaneMain")});
}
