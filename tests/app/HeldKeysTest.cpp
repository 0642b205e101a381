// Keys held down by the user, where the windows live: a list window inside
// the main window on the telescope simulator, the list editor over it, the
// hand control. The window system repeats a held key's press; an acting key
// acts once however long it is held, a moving key goes on moving. Runs
// under Xvfb with openbox (held_keys_under_window_manager), where the key is
// held and repeated by the X server itself.
#include "app/HandControlCommand.h"
#include "core/Catalogs.h"
#include "editor/EditList.h"
#include "handcontrol/HandControl.h"
#include "platform/DialogMessenger.h"
#include "platform/RecordSet.h"
#include "support/ListOnTelescope.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

// The bytes a GT telescope gets for a GoTo to RA 5h 34.5m, Dec +22°, where
// every entry of the list stands.
const QByteArray kGoTo("R3B77,0FA4");
constexpr int kEntries = 8;

// A question box that counts the questions it asks.
class CountingMessenger : public DialogMessenger
{
public:
    int asked = 0;

protected:
    bool question(const QString& title, const QString& text, Icon icon) override
    {
        ++asked;
        return DialogMessenger::question(title, text, icon);
    }
};

class HeldKeysTest : public test::ListOnTelescope
{
public:
    // For the table's rows.
    using ListOnTelescope::list;
    using ListOnTelescope::simulator;
    using ListOnTelescope::window;

    void SetUp() override
    {
        std::vector<test::Entry> entries;
        for (int i = 1; i <= kEntries; ++i) {
            test::Entry entry;
            entry.displayOrder = i;
            entry.name = QStringLiteral("Object %1").arg(i);
            entry.raHour = 5;
            entry.raMinute = 34.5;
            entry.decDeg = 22;
            entries.push_back(entry);
        }
        ASSERT_NO_FATAL_FAILURE(loadMainWindow(entries));
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NO_FATAL_FAILURE(openList());
        test::settle();
    }

    void TearDown() override { editor.reset(); }

    EditList* openEditor()
    {
        const QString userCatalog = userCatalogPath(state.Setup.DataFolder);
        EXPECT_TRUE(QDir().mkpath(state.Setup.DataFolder));
        test::writeUserCatalog(userCatalog, 3);
        editor = std::make_unique<EditList>(
            EditListContext{*list, state, window->sky(), questions,
                            dir.filePath(QStringLiteral("Stelvane.mdb")), userCatalog, nullptr,
                            dir.filePath(QStringLiteral("Filter.ini"))},
            window.get());
        editor->show();
        return editor.get();
    }

    int storedEntries() const
    {
        return static_cast<int>(test::storedColumn(listPath, QStringLiteral("Name")).size());
    }

    CountingMessenger questions;
    std::unique_ptr<EditList> editor;
};

int xdotool(const char* action, const char* key)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QString::fromLatin1(action), QString::fromLatin1(key)});
}

// Holds the key (xdotool's name) down well past the window system's repeat
// delay, lets it up, and reads `actions` once the last repeat is in, while
// any box the key opened is still open; then closes those boxes. The reading
// runs from a timer, as a box's own event loop keeps the test waiting
// beneath it.
int actionsWhileHeld(const char* key, const std::function<int()>& actions)
{
    int counted = -1;
    bool done = false;
    if (xdotool("keydown", key) != 0)
        return -1;
    QTimer::singleShot(1500, qApp, [&] {
        xdotool("keyup", key);
        QTimer::singleShot(500, qApp, [&] {
            counted = actions();
            while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
            done = true;
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
    test::settle();
    return counted;
}

// The presses of a button from now on, its command taken off.
std::function<int()> pressesOf(QAbstractButton* button)
{
    auto count = std::make_shared<int>(0);
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QAbstractButton::clicked, [count] { ++*count; });
    return [count] { return *count; };
}

struct HeldKeyCase
{
    const char* name;
    const char* key; // xdotool's name
    // Opens the window, gives the focus to the control the key is held in,
    // and returns how often the key has acted since.
    std::function<std::function<int()>(HeldKeysTest&)> arrange;
    // How often it acts; none: more than once (a key that moves).
    std::optional<int> actions;
};

void PrintTo(const HeldKeyCase& row, std::ostream* out)
{
    *out << row.name;
}

std::function<int()> goToCommands(HeldKeysTest& t)
{
    return [&t] { return static_cast<int>(t.simulator.receivedBytes().count(kGoTo)); };
}

const std::vector<HeldKeyCase>& heldKeyCases()
{
    using T = HeldKeysTest;
    using Count = std::function<int()>;
    static const std::vector<HeldKeyCase> cases = {
        {"EnterOnGoTo", "Return",
         [](T& t) -> Count {
             EXPECT_TRUE(test::focusOn(t.list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))));
             return goToCommands(t);
         },
         1},
        {"AltGInTheGrid", "alt+g",
         [](T& t) -> Count {
             EXPECT_TRUE(test::focusOn(t.list->grdDataGrid()));
             return goToCommands(t);
         },
         1},
        {"EnterOnObserved", "Return",
         [](T& t) -> Count {
             auto* observed = t.list->findChild<QPushButton*>(QStringLiteral("cmdObserved"));
             EXPECT_TRUE(test::focusOn(observed));
             return pressesOf(observed);
         },
         1},
        {"SpaceOnObserved", "space",
         [](T& t) -> Count {
             auto* observed = t.list->findChild<QPushButton*>(QStringLiteral("cmdObserved"));
             EXPECT_TRUE(test::focusOn(observed));
             return pressesOf(observed);
         },
         1},
        {"MenuShortcut", "ctrl+n",
         [](T& t) -> Count {
             EXPECT_TRUE(test::focusOn(t.list->grdDataGrid()));
             QAction* action = t.window->action(QStringLiteral("mnuNew"));
             auto count = std::make_shared<int>(0);
             QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
             QObject::connect(action, &QAction::triggered, [count] { ++*count; });
             return [count] { return *count; };
         },
         1},
        // The first press asks; no repeat answers the box, and none asks
        // again: one question open, nothing deleted.
        {"EnterOnTheEditorsDelete", "Return",
         [](T& t) -> Count {
             EditList* editor = t.openEditor();
             EXPECT_TRUE(test::focusOn(editor->findChild<QPushButton*>(QStringLiteral("cmdDelete"))));
             return [&t] { return t.questions.asked + (kEntries - t.storedEntries()); };
         },
         1},
        {"F1InTheHandControl", "F1",
         [](T& t) -> Count {
             t.window->action(QStringLiteral("mnuHHC"))->trigger();
             HandControl* hand = openHandControl(*t.window);
             EXPECT_NE(hand, nullptr);
             if (!hand)
                 return [] { return -1; };
             auto count = std::make_shared<int>(0);
             hand->showHelp = [count] { ++*count; };
             EXPECT_TRUE(test::focusOn(hand->findChild<QLineEdit*>(QStringLiteral("txtSearchMessier"))));
             return [count] { return *count; };
         },
         1},
        {"TypingInABox", "1",
         [](T& t) -> Count {
             t.window->action(QStringLiteral("mnuHHC"))->trigger();
             HandControl* hand = openHandControl(*t.window);
             EXPECT_NE(hand, nullptr);
             if (!hand)
                 return [] { return -1; };
             auto* box = hand->findChild<QLineEdit*>(QStringLiteral("txtSearchMessier"));
             EXPECT_TRUE(test::focusOn(box));
             box->clear();
             return [box] { return static_cast<int>(box->text().size()); };
         },
         std::nullopt},
        {"DownInTheGrid", "Down",
         [](T& t) -> Count {
             EXPECT_TRUE(test::focusOn(t.list->grdDataGrid()));
             return [&t] { return t.list->datPrimary()->currentRow(); };
         },
         std::nullopt},
    };
    return cases;
}

class HeldKeys : public HeldKeysTest, public ::testing::WithParamInterface<HeldKeyCase>
{};

TEST_P(HeldKeys, AnActingKeyActsOnceAMovingKeyRepeats)
{
    STELVANE_REQUIRE_WINDOW_MANAGER();
    const HeldKeyCase& row = GetParam();
    const std::function<int()> actions = row.arrange(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(actions(), 0);
    const int acted = actionsWhileHeld(row.key, actions);
    if (row.actions)
        EXPECT_EQ(acted, *row.actions);
    else
        EXPECT_GT(acted, 1);
}

INSTANTIATE_TEST_SUITE_P(ActingAndMovingKeys, HeldKeys, ::testing::ValuesIn(heldKeyCases()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
