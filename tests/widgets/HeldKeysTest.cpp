// The held-key rule where the X server sends a held key's repeats as
// presses without releases: the program's own record of the keys that are
// down tells a repeat from the user's press, whatever Qt's flag says, and a
// repeat stays in the window where its key went down.
#include "widgets/HeldKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;

namespace {

constexpr QEvent::Type P = QEvent::KeyPress;
constexpr QEvent::Type R = QEvent::KeyRelease;

// One event of the key as Qt hands it over: a press or a release at a
// moment (ms), maybe flagged by Qt as a repeat.
struct Step
{
    QEvent::Type type;
    quint64 at;
    bool flagged = false;
};

struct KeyInfo
{
    Qt::Key key;
    const char* text;
    quint32 scanCode;
};

const KeyInfo kEnter{Qt::Key_Return, "\r", 36};
const KeyInfo kLetter{Qt::Key_A, "a", 38};
const KeyInfo kDown{Qt::Key_Down, "", 116};

// A window with a button and a box; the rule asked directly, with the keys
// the fake X server holds down.
class HeldKeysWithoutReleases : public ::testing::Test
{
protected:
    struct Window
    {
        QWidget top;
        QPushButton* button;
        QLineEdit* box;

        Window()
        {
            auto* layout = new QVBoxLayout(&top);
            button = new QPushButton(QStringLiteral("Act"), &top);
            box = new QLineEdit(&top);
            layout->addWidget(button);
            layout->addWidget(box);
        }
        void activate(QWidget* control)
        {
            top.show();
            top.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control);
        }
    };

    // How many of the presses act (or move, or type): each is offered as
    // the ShortcutOverride Qt sends first, then as the press, and the rule
    // answers both alike.
    int acting(const KeyInfo& key, const std::vector<Step>& steps)
    {
        int acted = 0;
        for (const Step& step : steps)
            acted += send(key, step) ? 1 : 0;
        return acted;
    }

    // Whether a press acts; a release never does.
    bool send(const KeyInfo& key, const Step& step)
    {
        if (step.type == R) {
            heldKeys.released(*event(R, key, step));
            serverDown.remove(key.scanCode);
            return false;
        }
        serverDown.insert(key.scanCode);
        const bool overrideDropped =
            heldKeys.dropsPress(*event(QEvent::ShortcutOverride, key, step));
        const bool pressDropped = heldKeys.dropsPress(*event(P, key, step));
        EXPECT_EQ(overrideDropped, pressDropped) << "at " << step.at;
        return !pressDropped;
    }

    static std::unique_ptr<QKeyEvent> event(QEvent::Type type, const KeyInfo& key, const Step& step)
    {
        auto made = std::make_unique<QKeyEvent>(type, key.key, Qt::NoModifier, key.scanCode, 0, 0,
                                                QString::fromLatin1(key.text), step.flagged);
        made->setTimestamp(step.at);
        return made;
    }

    // The keys the X server holds down.
    QSet<quint32> serverDown;
    HeldKeys heldKeys{HeldKeys::Repeats::WithoutReleases,
                      [this](quint32 code) { return std::optional(serverDown.contains(code)); }};
    Window first;
};

struct PressCase
{
    const char* name;
    KeyInfo key;
    bool inBox;
    std::vector<Step> steps;
    int acting;
};

void PrintTo(const PressCase& row, std::ostream* out)
{
    *out << row.name;
}

class PressesWithoutReleases : public HeldKeysWithoutReleases,
                               public ::testing::WithParamInterface<PressCase>
{};

TEST_P(PressesWithoutReleases, APressOfAKeyThatIsDownIsARepeat)
{
    const PressCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(first.activate(row.inBox ? static_cast<QWidget*>(first.box)
                                                     : static_cast<QWidget*>(first.button)));
    EXPECT_EQ(acting(row.key, row.steps), row.acting);
}

const PressCase kPressCases[] = {
    // Held: presses without releases, none flagged by Qt.
    {"EnterHeldOnAButton",
     kEnter,
     false,
     {{P, 1000}, {P, 1500}, {P, 1530}, {P, 1560}, {R, 1600}},
     1},
    // Two presses a program sends in a row, all four events at one moment:
    // Qt flags the release and the second press as a repeat.
    {"EnterTwiceAtOneMoment",
     kEnter,
     false,
     {{P, 1000}, {R, 1000, true}, {P, 1000, true}, {R, 1000}},
     2},
    // A press in the moment of the release before it is the user's too.
    {"EnterAgainAtTheMomentOfItsRelease",
     kEnter,
     false,
     {{P, 1000}, {R, 1100}, {P, 1100}, {R, 1200}},
     2},
    {"LetterHeldInABox", kLetter, true, {{P, 1000}, {P, 1500}, {P, 1530}, {P, 1560}, {R, 1600}}, 4},
    {"DownHeldOnAButton", kDown, false, {{P, 1000}, {P, 1500}, {P, 1530}, {R, 1600}}, 3},
};

INSTANTIATE_TEST_SUITE_P(OneKey, PressesWithoutReleases, ::testing::ValuesIn(kPressCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A letter held in a box of one window types nothing into the box of the
// window that comes forward while it is held, until it has been let up.
TEST_F(HeldKeysWithoutReleases, TheRepeatsStayInTheWindowWhereTheKeyWentDown)
{
    ASSERT_NO_FATAL_FAILURE(first.activate(first.box));
    EXPECT_TRUE(send(kLetter, {P, 1000}));
    EXPECT_TRUE(send(kLetter, {P, 1500}));
    Window second;
    ASSERT_NO_FATAL_FAILURE(second.activate(second.box));
    heldKeys.focusMoved();
    EXPECT_EQ(acting(kLetter, {{P, 1530}, {P, 1560}, {R, 1600}}), 0);
    // Let up, the key types in the new window.
    EXPECT_EQ(acting(kLetter, {{P, 2000}, {P, 2500}, {R, 2600}}), 2);
}

// The release of a key is lost when it comes to a window a box has just
// blocked: once the focus has moved, what the X server says counts.
TEST_F(HeldKeysWithoutReleases, AKeyLetUpWhileTheFocusMovedIsUpAfterwards)
{
    ASSERT_NO_FATAL_FAILURE(first.activate(first.button));
    EXPECT_TRUE(send(kEnter, {P, 1000}));
    serverDown.remove(kEnter.scanCode);
    Window second;
    ASSERT_NO_FATAL_FAILURE(second.activate(second.button));
    heldKeys.focusMoved();
    EXPECT_TRUE(send(kEnter, {P, 2000}));
}

// Keys found down as the focus came in from another program went down for
// that program: their repeats act nowhere here, not even typing in a box,
// until they have been let up. A fresh key pressed meanwhile (a letter with
// the Alt held since Alt+Tab) acts.
TEST_F(HeldKeysWithoutReleases, AKeyDownBeforeTheFocusCameActsOnlyOnceLetUp)
{
    constexpr quint32 kAlt = 64;
    ASSERT_NO_FATAL_FAILURE(first.activate(first.box));
    serverDown.insert(kLetter.scanCode);
    serverDown.insert(kAlt);
    heldKeys.focusMoved();
    heldKeys.downBeforeTheFocusCame(kLetter.scanCode);
    heldKeys.downBeforeTheFocusCame(kAlt);
    EXPECT_EQ(acting(kLetter, {{P, 1500}, {P, 1530}, {R, 1600}}), 0);
    EXPECT_EQ(acting(kEnter, {{P, 1700}, {R, 1750}}), 1);
    EXPECT_EQ(acting(kLetter, {{P, 2000}, {R, 2100}}), 1);
}

// Where the repeats are guessed (no X server to ask), a flagged repeat is
// kept out of a window that came forward while the key was held all the
// same.
TEST(HeldKeysGuessed, AFlaggedRepeatStaysInTheWindowWhereTheKeyWentDown)
{
    HeldKeys heldKeys;
    QWidget first;
    auto* firstBox = new QLineEdit(&first);
    first.show();
    first.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    firstBox->setFocus();
    const auto press = [&heldKeys](quint64 at, bool flagged) {
        QKeyEvent made(P, Qt::Key_A, Qt::NoModifier, 38, 0, 0, QStringLiteral("a"), flagged);
        made.setTimestamp(at);
        return !heldKeys.dropsPress(made);
    };
    EXPECT_TRUE(press(1000, false));
    EXPECT_TRUE(press(1500, true));
    QWidget second;
    auto* secondBox = new QLineEdit(&second);
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    secondBox->setFocus();
    heldKeys.focusMoved();
    EXPECT_FALSE(press(1530, true));
}

} // namespace
