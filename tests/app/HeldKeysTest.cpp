// Keys held down by the user, where the windows live: a list window inside
// the main window on the telescope simulator, the list editor over it, the
// hand control. The window system repeats a held key's press; an acting key
// acts once however long it is held, a moving key goes on moving, and a
// window the key opens takes none of its repeats. Keys pressed in quick
// succession act once each. Runs under Xvfb with openbox
// (held_keys_under_window_manager), where the key is held and repeated by
// the X server itself.
#include "app/HandControlCommand.h"
#include "core/Catalogs.h"
#include "core/UserFiles.h"
#include "editor/EditList.h"
#include "filter/EditUserList.h"
#include "handcontrol/HandControl.h"
#include "platform/Database.h"
#include "platform/DialogMessenger.h"
#include "platform/RecordSet.h"
#include "support/ListOnTelescope.h"
#include "support/QtSettingsApart.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"
#include "telescope/QuickGotoBar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// The main window on a list of kEntries entries, its list window open and
// the keys going to it; place sets each entry's right ascension.
class ListOfEntries : public test::ListOnTelescope
{
protected:
    void showListOfEntries(const std::function<void(test::Entry&, int)>& place)
    {
        std::vector<test::Entry> entries;
        for (int i = 1; i <= kEntries; ++i) {
            test::Entry entry;
            entry.displayOrder = i;
            entry.name = QStringLiteral("Object %1").arg(i);
            entry.decDeg = 22;
            place(entry, i);
            entries.push_back(entry);
        }
        ASSERT_NO_FATAL_FAILURE(loadMainWindow(entries));
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NO_FATAL_FAILURE(openList());
        test::settle();
        // Qt names the window active before the X server sends it the keys.
        if (test::underWindowManager()) {
            ASSERT_TRUE(test::waitForKeys(*window));
        }
    }
};

class HeldKeysTest : public ListOfEntries
{
public:
    // For the table's rows.
    using ListOnTelescope::list;
    using ListOnTelescope::messages;
    using ListOnTelescope::simulator;
    using ListOnTelescope::state;
    using ListOnTelescope::window;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(showListOfEntries([](test::Entry& entry, int) {
            entry.raHour = 5;
            entry.raMinute = 34.5;
        }));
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
    // File > New List's dialog stores its folders for every Qt program of
    // the user; here it stores them for the test alone.
    test::QtSettingsApart qtSettings;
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

// Every row of the user catalog, as text.
QStringList userObjectRows(const QString& catalogPath)
{
    QStringList rows;
    auto db = Database::open(catalogPath, Database::Mode::UserFile);
    EXPECT_TRUE(db.ok());
    if (!db.ok())
        return rows;
    QSqlQuery q(db.value()->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM UserObjects ORDER BY rowid")));
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join(u'|');
    }
    return rows;
}

// What each box of the user catalog editor shows, by the box's name.
QStringList boxesOf(const EditUserList& editor)
{
    QStringList boxes;
    for (const QLineEdit* box : editor.findChildren<QLineEdit*>())
        boxes << box->objectName() + u'=' + box->text();
    return boxes;
}

// A count of a window the held key opens: nothing before the key went
// down, then read while the window is open (its failure to open is one).
std::function<int()> inTheOpenedWindow(std::function<int(QWidget& opened)> read)
{
    auto before = std::make_shared<bool>(true);
    return [before, read] {
        if (std::exchange(*before, false))
            return 0;
        QWidget* opened = QApplication::activeModalWidget();
        EXPECT_NE(opened, nullptr) << "the key opened no window";
        return opened ? read(*opened) : -1;
    };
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
             EXPECT_TRUE(
                 test::focusOn(editor->findChild<QPushButton*>(QStringLiteral("cmdDelete"))));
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
             EXPECT_TRUE(
                 test::focusOn(hand->findChild<QLineEdit*>(QStringLiteral("txtSearchMessier"))));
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
        // Tools > Edit User Supplied Objects, opened by the letter held in
        // the menu: the editor shows every box as stored, and its Close
        // stores nothing new.
        {"LetterHeldIntoTheUserCatalogEditor", "e",
         [](T& t) -> Count {
             const QString catalog = userCatalogPath(t.state.Setup.DataFolder);
             EXPECT_TRUE(QDir().mkpath(t.state.Setup.DataFolder));
             test::writeUserCatalog(catalog, 3);
             const QStringList rows = userObjectRows(catalog);
             const Result<DatabasePtr> opened = openUserCatalog(catalog);
             EXPECT_TRUE(opened);
             if (!opened)
                 return [] { return -1; };
             const QStringList boxes = boxesOf(EditUserList(opened.value(), t.state, t.messages));
             EXPECT_TRUE(test::focusOn(t.list->grdDataGrid()));
             test::pressKeys({QStringLiteral("alt+t")});
             return inTheOpenedWindow([catalog, rows, boxes](QWidget& shown) {
                 auto* editor = qobject_cast<EditUserList*>(&shown);
                 EXPECT_NE(editor, nullptr);
                 if (!editor)
                     return -1;
                 const QStringList now = boxesOf(*editor);
                 int changed = 0;
                 for (qsizetype i = 0; i < now.size(); ++i)
                     changed += i < boxes.size() && now[i] == boxes[i] ? 0 : 1;
                 EXPECT_EQ(now, boxes);
                 editor->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
                 const QStringList after = userObjectRows(catalog);
                 EXPECT_EQ(after, rows);
                 return changed + (after == rows ? 0 : 1);
             });
         },
         0},
        // File > New List, opened by the letter held in the menu: its name
        // box stays empty.
        {"LetterHeldIntoTheNewListName", "n",
         [](T& t) -> Count {
             EXPECT_TRUE(test::focusOn(t.list->grdDataGrid()));
             test::pressKeys({QStringLiteral("alt+f")});
             return inTheOpenedWindow([](QWidget& opened) {
                 auto* dialog = qobject_cast<QFileDialog*>(&opened);
                 EXPECT_NE(dialog, nullptr);
                 auto* name = opened.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 EXPECT_NE(name, nullptr);
                 const int typed = name ? static_cast<int>(name->text().size()) : -1;
                 if (dialog)
                     dialog->reject();
                 return typed;
             });
         },
         0},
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

// Presses made by the X server one after another, some while a GoTo holds
// the program in its pause: each acts once, after the pause if need be. The
// entries stand an hour of RA apart, the n-th at n hours.
class EveryPress : public ListOfEntries
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        ASSERT_NO_FATAL_FAILURE(
            showListOfEntries([](test::Entry& entry, int i) { entry.raHour = i; }));
    }

    // The GoTo commands the telescope has had.
    int goToCommands() const
    {
        static const QRegularExpression goTo(QStringLiteral("R[0-9A-F]{4},[0-9A-F]{4}"));
        return static_cast<int>(QString::fromLatin1(simulator.receivedBytes()).count(goTo));
    }

    // Runs xdotool with these arguments while the program goes on handling
    // what comes, as it does while a person types.
    static void pressWithXdotool(const QStringList& arguments)
    {
        test::settle();
        QProcess keys;
        keys.start(QStringLiteral("xdotool"), arguments);
        EXPECT_TRUE(keys.waitForStarted());
        while (keys.state() != QProcess::NotRunning)
            QTest::qWait(10);
        EXPECT_EQ(keys.exitCode(), 0);
        test::settle();
    }

    // Presses the keys, waits until the telescope has had `goTos` GoTo
    // commands, and a while longer for any more.
    int goTosAfter(const QStringList& arguments, int goTos)
    {
        pressWithXdotool(arguments);
        // Fewer come to light below.
        (void)QTest::qWaitFor([&] { return goToCommands() >= goTos; }, 10000);
        test::settle(1000);
        return goToCommands();
    }
};

QStringList keyPresses(int delayMs, const char* key, int times)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"),
                          QString::number(delayMs)};
    for (int i = 0; i < times; ++i)
        arguments << QString::fromLatin1(key);
    return arguments;
}

TEST_F(EveryPress, AltGFiveTimesSendsFiveGoToFromTheListWindow)
{
    ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    EXPECT_EQ(goTosAfter(keyPresses(100, "alt+g", 5), 5), 5);
    // Faster than a GoTo's pause: the presses wait for it, and each acts.
    EXPECT_EQ(goTosAfter(keyPresses(50, "alt+g", 5), 10), 10);
}

TEST_F(EveryPress, AltGFiveTimesSendsFiveGoToFromTheHandControl)
{
    test::FixtureObject crab;
    crab.category = QStringLiteral("Messier");
    crab.objectNum = QStringLiteral("         1");
    crab.name = QStringLiteral("Crab");
    crab.raHour = 5;
    crab.raMinute = 34.5;
    crab.decSign = QStringLiteral("+");
    crab.decDeg = 22;
    crab.decMinute = 0;
    test::insertCatalogRows(dir.filePath(QStringLiteral("Stelvane.mdb")),
                            QStringLiteral("MessierObjects"), {crab});
    window->action(QStringLiteral("mnuHHC"))->trigger();
    HandControl* hand = openHandControl(*window);
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(test::focusOn(hand->findChild<QLineEdit*>(QStringLiteral("txtSearchMessier"))));
    EXPECT_EQ(goTosAfter(keyPresses(100, "alt+g", 5), 5), 5);
}

// Alt held down, N three times: three entries on from the first, and the
// GoTo after them goes to the fourth.
TEST_F(EveryPress, AltHeldWithNThreeTimesThenAltGSendsTheFourthEntry)
{
    ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    ASSERT_EQ(list->datPrimary()->currentRow(), 0);
    QStringList arguments{QStringLiteral("keydown"), QStringLiteral("alt")};
    arguments << keyPresses(80, "n", 3)
              << QStringList{QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("key"),
                             QStringLiteral("alt+g")};
    EXPECT_EQ(goTosAfter(arguments, 1), 1);
    EXPECT_EQ(list->datPrimary()->currentRow(), 3);
    const std::optional<test::TelescopeSimulator::Counts> target = simulator.lastGoTo();
    ASSERT_TRUE(target);
    // 4 h of 24 in the telescope's 65536 counts.
    EXPECT_NEAR(target->ra, 65536.0 * 4 / 24, 1.0);
}

TEST_F(EveryPress, AltQThreeTimesSendsThreeQuickGoTo)
{
    auto* hours = window->quickGotoBar()->findChild<QLineEdit*>(QStringLiteral("txtGotoRAHour"));
    ASSERT_NE(hours, nullptr);
    hours->setText(QStringLiteral("6"));
    ASSERT_TRUE(test::focusOn(hours));
    EXPECT_EQ(goTosAfter(keyPresses(100, "alt+q", 3), 3), 3);
}

// Two presses a program makes with no time between them (an on-screen
// keyboard, a remote session) are two presses: Enter and Space alike.
TEST_F(EveryPress, EnterOrSpaceTwiceWithNoDelayActsTwice)
{
    auto* observed = list->findChild<QPushButton*>(QStringLiteral("cmdObserved"));
    ASSERT_TRUE(test::focusOn(observed));
    const std::function<int()> presses = pressesOf(observed);
    // The program busy while they come, as it finds them all waiting: Qt
    // then sees each release with the press after it, at one moment.
    const auto pressWhileBusy = [](const char* key, int times) {
        test::settle();
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), keyPresses(0, key, times)), 0);
        test::settle();
    };
    int expected = 0;
    for (const char* key : {"Return", "space"}) {
        SCOPED_TRACE(key);
        pressWhileBusy(key, 2);
        EXPECT_EQ(presses(), expected += 2);
        pressWhileBusy(key, 5);
        EXPECT_EQ(presses(), expected += 5);
    }
}

// The program's boxes shown, as to the user: a box a key opens takes the
// keys typed once the X server gives it the focus.
class AnsweredBoxes : public EveryPress
{
protected:
    Messenger& windowMessages() override { return shownBoxes; }

    // Every entry below the minimum altitude: each GoTo asks first.
    void alertOnEveryGoTo()
    {
        state.Setup.UseAltLimit = true;
        state.Setup.MinAltLimit = 91;
    }

    // No message box is left open: waits a while for one to close.
    static bool noBoxLeftOpen()
    {
        const auto openBox = [] {
            return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        };
        const bool closed = QTest::qWaitFor([&] { return !openBox(); }, 3000);
        while (QMessageBox* box = openBox())
            box->reject();
        return closed;
    }

    // Types the keys (xdotool's names) one by one, `delayMs` apart; an
    // answer ("Return") waits until a message box is open and has the keys.
    // Runs from a timer, as each box's own loop holds the test beneath it.
    // False when a box the keys should open never came.
    static bool typeAnsweringBoxes(const QStringList& keys, int delayMs)
    {
        qsizetype next = 0;
        bool stuck = false;
        QElapsedTimer sinceLast;
        QElapsedTimer waiting;
        sinceLast.start();
        waiting.start();
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            if (next == keys.size() || sinceLast.elapsed() < delayMs)
                return;
            if (keys[next] == QLatin1String("Return")) {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || !test::keysGoTo(*box)) {
                    stuck = waiting.hasExpired(10000);
                    return;
                }
            }
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys[next]});
            ++next;
            sinceLast.start();
            waiting.start();
        });
        typing.start(20);
        EXPECT_TRUE(QTest::qWaitFor([&] { return next == keys.size() || stuck; }, 30000));
        return next == keys.size();
    }

    DialogMessenger shownBoxes;
};

struct AlertCase
{
    const char* name;
    const char* keys; // xdotool's names, typed in turn
    int delayMs;
    bool quickGoTo; // else the list window's GoTo
    int goTos;
};

void PrintTo(const AlertCase& row, std::ostream* out)
{
    *out << row.name;
}

class AlertAnswers : public AnsweredBoxes, public ::testing::WithParamInterface<AlertCase>
{};

// Each GoTo asks with the Altitude Alert, and Enter answers it; the second
// Alt+G may come during the first GoTo's pause, and waits for it.
TEST_P(AlertAnswers, EveryAlertTheKeysOpenIsAnswered)
{
    const AlertCase& row = GetParam();
    alertOnEveryGoTo();
    if (row.quickGoTo) {
        auto* hours =
            window->quickGotoBar()->findChild<QLineEdit*>(QStringLiteral("txtGotoRAHour"));
        ASSERT_NE(hours, nullptr);
        hours->setText(QStringLiteral("6"));
        ASSERT_TRUE(test::focusOn(hours));
    } else {
        ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    }
    EXPECT_TRUE(typeAnsweringBoxes(QString::fromLatin1(row.keys).split(u' '), row.delayMs))
        << "a key opened no Altitude Alert";
    (void)QTest::qWaitFor([&] { return goToCommands() >= row.goTos; }, 10000);
    test::settle(1000);
    EXPECT_EQ(goToCommands(), row.goTos);
    EXPECT_TRUE(noBoxLeftOpen());
}

const AlertCase kAlertCases[] = {
    {"TwoGoToAt150Ms", "alt+g Return alt+g Return", 150, false, 2},
    {"ThreeGoToAt150Ms", "alt+g Return alt+g Return alt+g Return", 150, false, 3},
    {"TwoQuickGoToAt150Ms", "alt+q Return alt+q Return", 150, true, 2},
};

INSTANTIATE_TEST_SUITE_P(AltitudeAlerts, AlertAnswers, ::testing::ValuesIn(kAlertCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Keys the user holds down in another program as the focus comes into this
// one were pressed for that program.
using FocusFromAnotherProgram = EveryPress;

// Starts another program and waits until it has the focus.
bool anotherProgramHasTheFocus(QProcess& other)
{
    other.start(QStringLiteral("xmessage"), {QStringLiteral("another program")});
    if (!other.waitForStarted())
        return false;
    const bool left = QTest::qWaitFor([] { return !QApplication::activeWindow(); }, 5000);
    test::settle();
    return left;
}

// Enter held down in another program, then the focus moved to the list
// window, its GoTo focused: the key's repeats act nowhere.
TEST_F(FocusFromAnotherProgram, AKeyHeldBeforeTheFocusCameDoesNotAct)
{
    auto* goTo = list->findChild<QPushButton*>(QStringLiteral("cmdGoto"));
    ASSERT_TRUE(test::focusOn(goTo));
    QProcess other;
    ASSERT_TRUE(anotherProgramHasTheFocus(other)) << "the other program never took the focus";
    ASSERT_EQ(xdotool("keydown", "Return"), 0);
    test::settle(600);
    EXPECT_TRUE(test::activateOnScreen(*window)) << "the focus back in the window";
    test::settle(1000);
    xdotool("keyup", "Return");
    test::settle(500);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(goToCommands(), 0);
    EXPECT_EQ(goTo->window(), QApplication::activeWindow());
}

// Alt held down since the other program, then G pressed here: Alt+G, the
// list window's GoTo.
TEST_F(FocusFromAnotherProgram, AModifierHeldThereCombinesWithAFreshLetter)
{
    ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    QProcess other;
    ASSERT_TRUE(anotherProgramHasTheFocus(other)) << "the other program never took the focus";
    ASSERT_EQ(xdotool("keydown", "alt"), 0);
    test::settle(600);
    EXPECT_TRUE(test::activateOnScreen(*window)) << "the focus back in the window";
    test::settle(500);
    EXPECT_EQ(xdotool("key", "g"), 0);
    xdotool("keyup", "alt");
    (void)QTest::qWaitFor([&] { return goToCommands() >= 1; }, 5000);
    test::settle(500);
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(goToCommands(), 1);
}

} // namespace
