// The program-wide key rules on presses as the window system sends them:
// with the keyboard's code for the key and the moment of each press, and
// repeats of a held key that Qt does not always flag.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

enum class Target
{
    Button,
    Box,
    List,
};

// One event of the key: a press or a release at a moment (ms), maybe
// flagged as a repeat by Qt.
struct Step
{
    QEvent::Type type;
    quint64 at;
    bool flagged = false;
};

constexpr QEvent::Type P = QEvent::KeyPress;
constexpr QEvent::Type R = QEvent::KeyRelease;

struct HeldCase
{
    const char* name;
    Target target;
    Qt::Key key;
    const char* text;
    quint32 scanCode; // none: a press a program made up
    std::vector<Step> steps;
    // The button's presses, the box's characters or the list's row after.
    int expected;
};

void PrintTo(const HeldCase& row, std::ostream* out)
{
    *out << row.name;
}

class InputRules : public ::testing::TestWithParam<HeldCase>
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Act"), &window);
        box = new QLineEdit(&window);
        list = new QListWidget(&window);
        for (int i = 0; i < 10; ++i)
            list->addItem(QString::number(i));
        list->setCurrentRow(0);
        layout->addWidget(button);
        layout->addWidget(box);
        layout->addWidget(list);
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget* focusOn(Target target)
    {
        QWidget* control = target == Target::Button ? static_cast<QWidget*>(button)
                           : target == Target::Box  ? static_cast<QWidget*>(box)
                                                    : static_cast<QWidget*>(list);
        control->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), control);
        return control;
    }

    // Sends the key event as the window system hands it over.
    static void send(QWidget* control, const HeldCase& row, QEvent::Type type, const Step& step)
    {
        QKeyEvent event(type, row.key, Qt::NoModifier, row.scanCode, 0, 0,
                        QString::fromLatin1(row.text), step.flagged);
        event.setTimestamp(step.at);
        QApplication::sendEvent(control, &event);
    }

    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* box = nullptr;
    QListWidget* list = nullptr;
    int presses = 0;
};

TEST_P(InputRules, AHeldKeyActsOnceAndMovesOrTypesOnEveryRepeat)
{
    const HeldCase& row = GetParam();
    QWidget* control = focusOn(row.target);
    for (const Step& step : row.steps) {
        // Qt offers every press to the shortcuts first.
        if (step.type == P)
            send(control, row, QEvent::ShortcutOverride, step);
        send(control, row, step.type, step);
    }
    const int result = row.target == Target::Button ? presses
                       : row.target == Target::Box  ? static_cast<int>(box->text().size())
                                                    : list->currentRow();
    EXPECT_EQ(result, row.expected);
}

const HeldCase kHeldCases[] = {
    // Repeats as presses without releases, the first one not flagged.
    {"EnterHeldOnAButton",
     Target::Button,
     Qt::Key_Return,
     "\r",
     36,
     {{P, 1000}, {P, 1500}, {P, 1530, true}, {P, 1560, true}, {R, 1600}},
     1},
    // Repeats as a release and a press at the same moment, not flagged.
    {"EnterRepeatedAsReleaseAndPress",
     Target::Button,
     Qt::Key_Return,
     "\r",
     36,
     {{P, 1000}, {R, 1500}, {P, 1500}, {R, 1530}, {P, 1530}, {R, 1700}},
     1},
    {"EnterPressedTwiceByTheUser",
     Target::Button,
     Qt::Key_Return,
     "\r",
     36,
     {{P, 1000}, {R, 1100}, {P, 1300}, {R, 1400}},
     2},
    // A made-up press carries no key code: only Qt's flag tells a repeat.
    {"FlaggedRepeatOfAMadeUpPress",
     Target::Button,
     Qt::Key_Return,
     "\r",
     0,
     {{P, 0}, {P, 0, true}, {P, 0, true}, {R, 0}},
     1},
    {"DownHeldInAList",
     Target::List,
     Qt::Key_Down,
     "",
     116,
     {{P, 1000}, {P, 1500}, {R, 1530}, {P, 1530}, {P, 1560, true}, {R, 1600}},
     4},
    {"LetterHeldInABox",
     Target::Box,
     Qt::Key_A,
     "a",
     38,
     {{P, 1000}, {P, 1500}, {R, 1530}, {P, 1530}, {P, 1560, true}, {R, 1600}},
     4},
};

INSTANTIATE_TEST_SUITE_P(PressesOfAKey, InputRules, ::testing::ValuesIn(kHeldCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A key let up while a box was opening over its window: Qt drops that
// release, as the window is blocked by then. The next press of the key,
// once the window has the focus back, is the user's.
TEST_F(InputRules, APressAfterTheFocusWentElsewhereIsTheUsers)
{
    QWidget* control = focusOn(Target::Button);
    const HeldCase enter{"", Target::Button, Qt::Key_Return, "\r", 36, {}, 0};
    send(control, enter, P, {P, 1000});
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget(), control);
    send(control, enter, P, {P, 3000});
    EXPECT_EQ(presses, 2);
}

// Qt runs a shortcut or an access key on the press before any control sees
// it, unless the ShortcutOverride it sends first is taken: a repeat's is.
TEST(InputRulesShortcuts, ARepeatOfAnActingKeyIsKeptFromTheShortcuts)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* grid = new QListWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(grid);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    const auto overrideTaken = [grid](Qt::Key key, Qt::KeyboardModifiers modifiers,
                                      quint32 scanCode, quint64 at) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, scanCode, 0, 0, QString());
        override.setTimestamp(at);
        override.ignore();
        QApplication::sendEvent(grid, &override);
        return override.isAccepted();
    };
    // Alt+G: the first press goes to the shortcuts, its repeat does not.
    EXPECT_FALSE(overrideTaken(Qt::Key_G, Qt::AltModifier, 42, 1000));
    EXPECT_TRUE(overrideTaken(Qt::Key_G, Qt::AltModifier, 42, 1500));
    // Ctrl+Tab turns pages however long it is held.
    EXPECT_FALSE(overrideTaken(Qt::Key_Tab, Qt::ControlModifier, 23, 2000));
    EXPECT_FALSE(overrideTaken(Qt::Key_Tab, Qt::ControlModifier, 23, 2500));
    // Delete outside a box acts (a grid's deletes an entry); in a box it
    // deletes characters and repeats.
    EXPECT_FALSE(overrideTaken(Qt::Key_Delete, Qt::NoModifier, 119, 3000));
    EXPECT_TRUE(overrideTaken(Qt::Key_Delete, Qt::NoModifier, 119, 3500));
    box->setFocus();
    EXPECT_FALSE(overrideTaken(Qt::Key_Delete, Qt::NoModifier, 119, 4000));
}

// A shortcut or access key Qt matches for a window that a box has blocked
// already (in the moment before the box is the active window) does nothing,
// as Qt blocks windows for the box; the box's own, those of a window it
// owns and those of a pop-up still act.
class ShortcutsUnderABox : public ::testing::Test
{
protected:
    // A button of the widget that counts its clicks.
    QPushButton* button(QWidget* parent)
    {
        auto* made = new QPushButton(QStringLiteral("&Act"), parent);
        QObject::connect(made, &QPushButton::clicked, [this, made] { ++clicks[made]; });
        return made;
    }

    // Whether the shortcut, sent to it, acts.
    bool acts(QObject* receiver)
    {
        const int before = clicks.value(receiver) + triggered;
        QShortcutEvent event(QKeySequence(Qt::ALT | Qt::Key_A), 0, false);
        QApplication::sendEvent(receiver, &event);
        return clicks.value(receiver) + triggered > before;
    }

    QHash<QObject*, int> clicks;
    int triggered = 0;
    QWidget window;
    QPushButton* windowsButton = button(&window);
    // An item of the window's menu, never shown.
    QAction* menuItem = new QAction(QStringLiteral("&New"), &window);
    QWidget other;
    QPushButton* othersButton = button(&other);
};

TEST_F(ShortcutsUnderABox, AllButTheBoxAndWhatItOwnsAreBlockedByAnApplicationBox)
{
    auto* menu = new QMenu(&window);
    menu->addAction(menuItem);
    QObject::connect(menuItem, &QAction::triggered, [this] { ++triggered; });
    window.show();
    other.show();
    EXPECT_TRUE(acts(windowsButton));
    EXPECT_TRUE(acts(menuItem));

    QDialog box(&window);
    QPushButton* boxsButton = button(&box);
    QDialog owned(&box);
    QPushButton* ownedsButton = button(&owned);
    QWidget popup(nullptr, Qt::Popup);
    QPushButton* popupsButton = button(&popup);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    owned.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    EXPECT_FALSE(acts(windowsButton));
    EXPECT_FALSE(acts(menuItem));
    EXPECT_FALSE(acts(othersButton));
    EXPECT_TRUE(acts(boxsButton));
    EXPECT_TRUE(acts(ownedsButton));
    popup.show();
    EXPECT_TRUE(acts(popupsButton));
    popup.hide();

    owned.hide();
    box.hide();
    EXPECT_TRUE(acts(windowsButton));
    EXPECT_TRUE(acts(menuItem));
}

TEST_F(ShortcutsUnderABox, OnlyTheWindowsFamilyIsBlockedByABoxOfOneWindow)
{
    QDialog sibling(&window);
    QPushButton* siblingsButton = button(&sibling);
    window.show();
    sibling.show();
    other.show();

    QDialog box(&window);
    QPushButton* boxsButton = button(&box);
    box.setWindowModality(Qt::WindowModal);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    EXPECT_FALSE(acts(windowsButton));
    EXPECT_FALSE(acts(siblingsButton));
    EXPECT_TRUE(acts(boxsButton));
    EXPECT_TRUE(acts(othersButton));
}

} // namespace
