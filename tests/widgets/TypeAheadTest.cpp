// The record of keys typed ahead: which presses are lost on a window that a
// box blocks or that closed, and which are sent again, in what order, once
// the focus is in a window that takes keys. The keys below come as the X
// server sends them: a press or a release of a key code at a moment.
#include "widgets/TypeAhead.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace stelvane;

namespace {

constexpr quint32 kBox = 7;
constexpr quint32 kOther = 8;

ServerKey key(bool press, quint32 code, quint64 time)
{
    ServerKey k;
    k.press = press;
    k.code = code;
    k.time = time;
    return k;
}

// What happens to the keys, step by step: "P36@1" the server sends a press
// of code 36 at moment 1 ("R" a release); "got P36@1" a window that takes
// keys received it, "lost P36@1" a hidden window was given it; "to-closed
// P36@1" the server sent it to a box Qt has destroyed since, "to-blocked
// P36@1" heard while a box already blocks the focus window; "changed" a
// box blocked a window, or a window was hidden; "focus-in" / "focus-in
// other" the server gave the focus to the box / another window of the
// program; "arrived" the focus reached the box in Qt; "focus-in after" the
// server gave the box the focus after Qt had; "gone" the focus left the
// program or never found a window for the lost keys; "focus back" the focus
// came back to the program with no key down. A key sent to the box
// itself is marked ">7"; the rest went to the window the box blocks.
// The keys to send again: a lost press as "P36@5", a key held meanwhile,
// sent as it is, in brackets.
std::string sentText(const std::vector<TypeAhead::Again>& keys)
{
    std::string text;
    for (const TypeAhead::Again& again : keys) {
        const ServerKey& k = again.key;
        const std::string one = std::string(k.press ? "P" : "R") + std::to_string(k.code) + "@" +
                                std::to_string(k.time);
        text += (text.empty() ? "" : " ") + (again.lost ? one : "(" + one + ")");
    }
    return text;
}

struct Case
{
    const char* name;
    std::vector<std::string> steps;
    // The keys sent again when the focus arrived, in order.
    std::string sentAgain;
};

void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class TypeAheadCases : public ::testing::TestWithParam<Case>
{};

TEST_P(TypeAheadCases, SendsAgainOnlyThePressesLostInOrder)
{
    TypeAhead typeAhead;
    std::string sent;
    for (const std::string& step : GetParam().steps) {
        SCOPED_TRACE(step);
        const auto parse = [](const std::string& text) {
            const auto at = text.find('@');
            const auto to = text.find('>');
            ServerKey k =
                key(text[0] == 'P', static_cast<quint32>(std::stoul(text.substr(1, at - 1))),
                    std::stoull(text.substr(at + 1, to - at - 1)));
            if (to != std::string::npos)
                k.window = static_cast<quint32>(std::stoul(text.substr(to + 1)));
            return k;
        };
        if (step == "focus-in") {
            typeAhead.focusIn(kBox);
        } else if (step == "focus-in after") {
            // Only the box takes keys: it blocks the window the rest went to.
            sent += sentText(
                typeAhead.focusInWhereQtHasIt(kBox, [](quint32 id) { return id == kBox; }));
        } else if (step == "focus-in other") {
            typeAhead.focusIn(kOther);
        } else if (step.rfind("to-closed ", 0) == 0) {
            EXPECT_EQ(typeAhead.heard(parse(step.substr(10)), false, TypeAhead::Bound::Gone),
                      TypeAhead::Heard::Read);
        } else if (step.rfind("to-blocked ", 0) == 0) {
            EXPECT_EQ(typeAhead.heard(parse(step.substr(11)), false, TypeAhead::Bound::Blocked),
                      TypeAhead::Heard::Read);
        } else if (step == "focus back") {
            typeAhead.focusCame({});
        } else if (step == "changed") {
            typeAhead.windowsChanged();
        } else if (step == "gone") {
            typeAhead.forgetLost();
        } else if (step == "arrived") {
            sent += sentText(typeAhead.focusArrived(kBox));
        } else if (step.rfind("got ", 0) == 0) {
            const ServerKey k = parse(step.substr(4));
            typeAhead.received(k.press, k.code, k.time);
        } else if (step.rfind("lost ", 0) == 0) {
            const ServerKey k = parse(step.substr(5));
            typeAhead.lost(k.press, k.code, k.time);
        } else {
            EXPECT_EQ(typeAhead.heard(parse(step), false), TypeAhead::Heard::Read);
        }
    }
    EXPECT_EQ(sent, GetParam().sentAgain);
}

const Case kCases[] = {
    // Alt+G opens a box; the Enter after it was addressed to the window
    // the box blocks.
    {"EnterAfterTheKeyThatOpenedABox",
     {"P64@1", "P42@2", "R42@3", "R64@4", "P36@5", "R36@6", "got P64@1", "got P42@2", "changed",
      "focus-in", "arrived"},
     "P36@5"},
    {"EveryKeyReceived",
     {"P36@1", "R36@2", "got P36@1", "got R36@2", "changed", "focus-in", "arrived"},
     ""},
    // Held down before the box opened: its repeats go nowhere.
    {"RepeatsOfAHeldKey",
     {"P36@1", "P36@2", "P36@3", "R36@4", "got P36@1", "changed", "focus-in", "arrived"},
     ""},
    // Passed over by a key the box received: lost, whatever focus-in comes.
    {"PassedOverByALaterKey", {"P36@1", "P38@2", "changed", "got P38@2", "arrived"}, "P36@1"},
    // Passed over with no window changed: the input method took it (a dead
    // key), and it is not typed twice.
    {"TakenByTheInputMethod", {"P36@1", "P38@2", "got P38@2", "changed", "arrived"}, ""},
    // Two presses at one moment: the first received, the second given to
    // the closed box.
    {"SecondPressAtTheSameMoment",
     {"P36@1", "R36@1", "P36@1", "R36@1", "got P36@1", "changed", "lost R36@1", "lost P36@1",
      "arrived"},
     "P36@1"},
    // The second Enter comes after the box the first one closed is gone.
    {"SentToAClosedBox",
     {"P36@1", "R36@1", "got P36@1", "got R36@1", "changed", "to-closed P36@2", "to-closed R36@3",
      "focus-in", "arrived"},
     "P36@2"},
    // Read while the box already blocks the window Qt sends it to, before
    // the server moves the focus to the box.
    {"HeardAfterTheBoxOpened",
     {"P64@1", "P42@2", "got P64@1", "got P42@2", "changed", "to-blocked P36@3", "to-blocked R36@4",
      "focus-in", "arrived"},
     "P36@3"},
    // Keys the server sent after the focus-in are not settled by it.
    {"AfterTheFocusIn", {"P38@1", "got P38@1", "changed", "focus-in", "P36@2", "arrived"}, ""},
    // The focus went to another window of the program: its focus-in says
    // nothing of the keys before the box's.
    {"FocusInOfAnotherWindow", {"P36@1", "changed", "focus-in other", "arrived"}, ""},
    // Qt focused the box as it opened it; the keys the server sent before
    // its focus-in went to the window the box blocks, the Enter included.
    {"QtFocusedTheBoxFirst",
     {"P64@1", "P42@2", "R42@3", "R64@4", "P36@5", "R36@6", "got P64@1", "got P42@2", "changed",
      "arrived", "focus-in after"},
     "P36@5"},
    // Sent to the box itself: the box has it, or will.
    {"SentToTheBoxBeforeItsFocusIn",
     {"P64@1", "got P64@1", "changed", "arrived", "P36@2>7", "focus-in after", "got P36@2"},
     ""},
    // The release of the first Enter went to another window while the focus
    // moved: the second Enter is a press of its own, no repeat.
    {"ReleaseSentElsewhere",
     {"P36@1", "got P36@1", "focus back", "P36@2", "changed", "focus-in", "arrived"},
     "P36@2"},
    // Lost presses for a window long gone act nowhere later.
    {"ForgottenWhenTheFocusLeft", {"P36@1", "changed", "lost P36@1", "gone", "arrived"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadCases, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A key typed while the focus moves waits behind the lost press; one typed
// while keys are on their way is sent again behind them, and its copy read.
TEST(TypeAhead, KeysTypedMeanwhileWaitBehindTheLostOnes)
{
    TypeAhead typeAhead;
    EXPECT_EQ(typeAhead.heard(key(true, 36, 1), false), TypeAhead::Heard::Read);
    typeAhead.windowsChanged();
    typeAhead.focusIn(kBox);
    EXPECT_TRUE(typeAhead.holding());
    EXPECT_EQ(typeAhead.heard(key(true, 38, 2), false), TypeAhead::Heard::Held);
    EXPECT_EQ(sentText(typeAhead.focusArrived(kBox)), "P36@1 (P38@2)");
    EXPECT_FALSE(typeAhead.holding());
    typeAhead.sent(2);
    EXPECT_EQ(typeAhead.heard(key(true, 39, 3), false), TypeAhead::Heard::SendAgainNow);
    EXPECT_EQ(typeAhead.heard(key(true, 36, 1), true), TypeAhead::Heard::Read);
    EXPECT_EQ(typeAhead.heard(key(true, 38, 2), true), TypeAhead::Heard::Read);
    EXPECT_EQ(typeAhead.heard(key(true, 40, 4), false), TypeAhead::Heard::Read);
    // Copies that never come back stop holding keys up.
    typeAhead.sent(1);
    EXPECT_EQ(typeAhead.heard(key(true, 41, 5), false), TypeAhead::Heard::SendAgainNow);
    typeAhead.giveUpThoseOnTheirWay();
    EXPECT_EQ(typeAhead.heard(key(true, 42, 6), false), TypeAhead::Heard::Read);
}

} // namespace
