// Quick GoTo: the checks, the altitude alert, the sign button, and the
// toolbar widget that reads the telescope back into its boxes.
#include "telescope/QuickGoto.h"

#include "telescope/QuickGotoBar.h"
#include "telescope/ScopeControl.h"
#include "platform/HandControlLink.h"
#include "platform/SerialLink.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

using namespace std::chrono_literals;
using test::RecordingMessenger;

// A port that accepts everything and keeps what was written.
class RecordingPort final : public SerialLink
{
public:
    // Open always returns an empty Status, which the tests treat as success.
    Status open(const QString&) override
    {
        m_open = true;
        return std::nullopt;
    }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    Status write(const QByteArray& bytes) override
    {
        // Writes are appended, so bytes from several runs pile up; each case clears written first.
        written += bytes;
        return std::nullopt;
    }
    void discardInput() override {}
    // The port never answers: every read returns nothing.
    QByteArray readFor(std::chrono::milliseconds) override { return {}; }

    QByteArray written;

private:
    bool m_open = false;
};

// The arguments of one call to the altitude hook, so a test can check what the goto asked for.
struct HookCall
{
    double raHour, raMinute;
    QString sign;
    double decDeg, decMinute;
};

class QuickGotoRun : public ::testing::Test
{
protected:
    QuickGotoRun()
    {
        // The pause does nothing, so no case waits on it.
        links.pause = [](double) {};
    }

    // Builds a fresh QuickGoto on each call, sharing the fixture's setup, messenger and links. Its
    // altitude hook records every call in calls and answers with the altitude field, so a case
    // sets altitude before calling run.
    QuickGoto quickGoto()
    {
        return QuickGoto(setup, messages, links,
                         [this](double h, double m, const QString& s, double d, double dm) {
                             calls.push_back({h, m, s, d, dm});
                             return altitude;
                         });
    }

    RecordingPort port;
    UnavailableHandControl noHandControl;
    // links refers to port and noHandControl, which are declared above it and so are constructed
    // first.
    ScopeLinks links{port, noHandControl};
    SetupSettings setup;
    RecordingMessenger messages;
    // 45 lies between the default limits of 20 and 90, so no alert is raised unless a case changes
    // it.
    double altitude = 45;
    std::vector<HookCall> calls;
};

struct RangeCase
{
    const char* name;
    QuickGotoEntry entry;
    const char* message; // nullptr: accepted
};

TEST_F(QuickGotoRun, ChecksTheTypedValuesInOrder)
{
    const char* badRA = "Please enter a valid Right Ascension";
    const char* badDec = "Please enter a valid Declination";
    // An entry lists RA hour, minute and second, then the Dec sign, degrees, minutes and seconds.
    // For example, "1","59","60" folds to 60 minutes, which is refused, and "12abc" reads as 12
    // from its leading number.
    const RangeCase cases[] = {
        {"all empty is 0 h, +0", {}, nullptr},
        {"fractional hours pass", {"22.5", "", "", "+", "", "", ""}, nullptr},
        {"23.5 h is refused", {"23.5", "", "", "+", "", "", ""}, badRA},
        {"24 h is refused", {"24", "", "", "+", "", "", ""}, badRA},
        {"23 59 59 passes", {"23", "59", "59", "+", "", "", ""}, nullptr},
        {"59 min 60 s is 60 minutes", {"1", "59", "60", "+", "", "", ""}, badRA},
        {"negative minutes", {"1", "-1", "", "+", "", "", ""}, badRA},
        {"90 0 0 passes", {"", "", "", "+", "90", "0", "0"}, nullptr},
        {"90 0 1 is refused", {"", "", "", "+", "90", "0", "1"}, badDec},
        {"91 degrees", {"", "", "", "+", "91", "", ""}, badDec},
        {"a minus typed in the box", {"", "", "", "+", "-5", "", ""}, badDec},
        {"60 arcminutes", {"", "", "", "-", "10", "60", ""}, badDec},
        {"RA is checked before Dec", {"24", "", "", "+", "91", "", ""}, badRA},
        {"leading numbers count", {"12abc", "30x", "", "-", "45deg", "", ""}, nullptr},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by every case in the loop, so messages and written bytes are
        // cleared each time.
        messages.messages.clear();
        port.written.clear();
        const QuickGoto::Outcome outcome = quickGoto().run(c.entry);
        if (c.message) {
            EXPECT_EQ(outcome, QuickGoto::Outcome::Refused);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, "Error");
            EXPECT_EQ(messages.messages[0].text, c.message);
            EXPECT_TRUE(port.written.isEmpty());
        } else {
            EXPECT_EQ(outcome, QuickGoto::Outcome::Sent);
            EXPECT_TRUE(messages.messages.empty());
            // An accepted entry writes one 10-byte command, the length of "R3B77,0FA4".
            EXPECT_EQ(port.written.size(), 10);
        }
    }
}

// A number too large for a double in any box takes the command's error
// path: nothing is sent, whatever the other boxes hold, and no altitude is
// asked for.
TEST_F(QuickGotoRun, ANumberBeyondADoubleInAnyBoxSendsNothing)
{
    // 1e400 and the 400 nines each overflow a double on their own. In the last case, 1.79e308
    // minutes plus 1.79e308 s / 60 comes to about 1.82e308, which is above the largest double once
    // the seconds are folded in.
    const QString huge = QStringLiteral("1e400");
    const QString digits(400, QLatin1Char('9'));
    const struct
    {
        const char* name;
        QuickGotoEntry entry;
    } cases[] = {
        {"RA hours 1e400", {huge, "", "", "+", "", "", ""}},
        {"RA hours of 400 digits", {digits, "", "", "+", "", "", ""}},
        {"RA minutes", {"5", huge, "", "+", "22", "", ""}},
        {"RA seconds", {"5", "34", huge, "+", "22", "", ""}},
        {"Dec degrees", {"5", "34", "", "-", digits, "", ""}},
        {"Dec minutes", {"5", "34", "", "+", "22", huge, ""}},
        {"Dec seconds", {"5", "34", "", "+", "22", "", huge}},
        {"minutes and seconds that pass a double only together",
         {"5", "1.79e308", "1.79e308", "+", "22", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        calls.clear();
        // The outcome is Failed, not Refused, and the altitude hook is never called; calls is
        // checked below to confirm it.
        EXPECT_EQ(quickGoto().run(c.entry), QuickGoto::Outcome::Failed);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, "Error");
        EXPECT_EQ(messages.messages[0].text, "Unable to communicate with the scope -\rOverflow");
        EXPECT_EQ(messages.messages[0].icon, Messenger::Icon::None);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(port.written.isEmpty());
    }
}

// Under a comma locale the boxes read "34,5" as the program shows it; a
// period still counts.
TEST_F(QuickGotoRun, TheUsersDecimalSeparatorCountsAsThePeriod)
{
    // The German locale makes the comma the decimal separator. The loop uses only EXPECT, so the
    // default locale saved here is always restored at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        const char* name;
        QuickGotoEntry entry;
        const char* bytes;
    } cases[] = {
        {"comma minutes", {"5", "34,5", "", "+", "22", "", ""}, "R3B77,0FA4"},
        {"period minutes", {"5", "34.5", "", "+", "22", "", ""}, "R3B77,0FA4"},
        {"comma seconds and Dec minutes", {"5", "34", "30,0", "+", "22", "0,5", ""}, "R3B77,0FA6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port.written.clear();
        EXPECT_EQ(quickGoto().run(c.entry), QuickGoto::Outcome::Sent);
        EXPECT_EQ(port.written, c.bytes);
    }
    QLocale::setDefault(before);
}

TEST_F(QuickGotoRun, SecondsAreFoldedIntoWhatIsSentAndAsked)
{
    // 34 min 30 s folds to 34.5 minutes, both in the bytes sent and in the hook call.
    const QuickGotoEntry entry{"5", "34", "30", "+", "22", "0", "0"};
    EXPECT_EQ(quickGoto().run(entry), QuickGoto::Outcome::Sent);
    EXPECT_EQ(port.written, "R3B77,0FA4");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].raHour, 5);
    EXPECT_EQ(calls[0].raMinute, 34.5);
    EXPECT_EQ(calls[0].sign, "+");
    EXPECT_EQ(calls[0].decDeg, 22);
    EXPECT_EQ(calls[0].decMinute, 0);
}

TEST_F(QuickGotoRun, AltitudeAlertBelowTheLimitAsksAndNoSendsNothing)
{
    // 15.3 is below the minimum limit of 20. The queued answer false declines the question, so
    // nothing is sent.
    altitude = 15.3;
    messages.answers = {false};
    EXPECT_EQ(quickGoto().run({}), QuickGoto::Outcome::Cancelled);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].question);
    EXPECT_EQ(messages.messages[0].title, "Altitude Alert!");
    EXPECT_EQ(messages.messages[0].text,
              "This object is at an altitude of  15.3, below your minimum altitude limit of  "
              "20.\rOverride and Goto anyway?");
    EXPECT_TRUE(port.written.isEmpty());

    // The empty entry means 0 h, +0°, and agreeing to the question sends it.
    messages.answers = {true};
    EXPECT_EQ(quickGoto().run({}), QuickGoto::Outcome::Sent);
    EXPECT_EQ(port.written, "R0000,0000");
}

TEST_F(QuickGotoRun, AlertsOffSendWithoutAskingOrComputing)
{
    // With alerts off, the hook is never called, even for an altitude of -40.
    setup.UseAltLimit = false;
    altitude = -40;
    EXPECT_EQ(quickGoto().run({}), QuickGoto::Outcome::Sent);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(QuickGotoRun, FailedGoToIsReportedAsNotSent)
{
    // With CommPort "HCD", the goto goes through the hand control link. Here that link is an
    // UnavailableHandControl, so the outcome is NotSent and an hcAnywhere message is shown.
    setup.CommPort = QStringLiteral("HCD");
    EXPECT_EQ(quickGoto().run({}), QuickGoto::Outcome::NotSent);
    EXPECT_EQ(messages.texts(), QStringList{"Unable to communicate with hcAnywhere"});
}

TEST(AltitudeAlertText, LimitsAndNumberForms)
{
    // Number form in the alert text: one decimal, a leading space where there is no minus sign,
    // and no zero before the point (0.5 shows as " .5"). 19.96 rounds to 20.0, which is not below
    // the limit, so no question is asked.
    SetupSettings setup; // limits 20 and 90
    const struct
    {
        double altitude;
        const char* text; // empty: no question
    } cases[] = {
        {20, ""},
        {90, ""},
        {45.26, ""},
        {19.96, ""}, // shown as 20.0, the limit itself
        {-5.2, "This object is at an altitude of -5.2, below your minimum altitude limit of  "
               "20.\rOverride and Goto anyway?"},
        {90.1, "This object is at an altitude of  90.1, above your maximum altitude limit of  "
               "90.\rOverride and Goto anyway?"},
        {0.5, "This object is at an altitude of  .5, below your minimum altitude limit of  "
              "20.\rOverride and Goto anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        EXPECT_EQ(altitudeAlertText(c.altitude, setup), QString::fromLatin1(c.text));
    }

    RecordingMessenger messages;
    setup.UseAltLimit = false;
    // With alerts off, AltitudeAlert lets the goto go ahead without asking anything.
    EXPECT_TRUE(AltitudeAlert(-30, setup, messages));
    EXPECT_TRUE(messages.messages.empty());
}

// "+" turns into "-", and any other text, including an empty one, turns into "+".
TEST(QuickGotoSign, ToggleReturnsAfterTwoPresses)
{
    EXPECT_EQ(QuickGoto::toggledSign("+"), "-");
    EXPECT_EQ(QuickGoto::toggledSign("-"), "+");
    EXPECT_EQ(QuickGoto::toggledSign(""), "+");
    EXPECT_EQ(QuickGoto::toggledSign("x"), "+");
}

// The widget against the telescope simulator on a real device.
class QuickGotoBarTest : public ::testing::Test
{
protected:
    QuickGotoBarTest()
    {
        // The bar talks to the simulator through a real serial device path. Alerts are off so that
        // no altitude hook is needed.
        setup.CommPort = sim.devicePath();
        setup.UseAltLimit = false;
        // A 300 ms reply wait keeps the cases with a silent or faulty simulator short.
        links.replyWait = 300ms;
    }

    // Looks up a child of the bar by object name; a missing name fails the test and names the
    // child.
    template <typename T> T* child(const char* name)
    {
        T* widget = bar.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The read-back boxes, in order: RA hour, RA minute, Dec sign, Dec degrees, Dec minutes.
    QStringList positionBoxes()
    {
        QStringList texts;
        for (const char* name : {"txtRAHour", "txtRAMin", "txtDecSign", "txtDecDeg", "txtDecMin"})
            texts << child<QLineEdit>(name)->text();
        return texts;
    }

    test::TelescopeSimulator sim;
    QtSerialLink port;
    UnavailableHandControl noHandControl;
    ScopeLinks links{port, noHandControl};
    SetupSettings setup;
    RecordingMessenger messages;
    // The bar is declared last because it takes setup, messages and links, which must already be
    // built. The empty last argument leaves it without an altitude hook.
    QuickGotoBar bar{setup, messages, links, {}};
};

TEST_F(QuickGotoBarTest, ReadBackFillsTheBoxesAndFailureLeavesThem)
{
    // This position reads back as 5 h 34.5 min and -16° 43'.
    sim.setPosition({0x3B77, 0xF41C});
    child<QPushButton>("cmdGetRA")->click();
    EXPECT_EQ(positionBoxes(), (QStringList{"5", "34.5", "-", "16", "43"}));
    EXPECT_TRUE(messages.messages.empty());

    for (auto answer :
         {test::TelescopeSimulator::Answer::Silent, test::TelescopeSimulator::Answer::Short,
          test::TelescopeSimulator::Answer::Garbage}) {
        // The position is moved to 0,0 before each faulty answer, so a reply that was wrongly
        // accepted would change the boxes.
        sim.setAnswer(answer);
        sim.setPosition({0, 0});
        messages.messages.clear();
        child<QPushButton>("cmdGetRA")->click();
        EXPECT_EQ(positionBoxes(), (QStringList{"5", "34.5", "-", "16", "43"}));
        EXPECT_EQ(messages.texts(), QStringList{"Unable to communicate with the scope"});
    }
    // The read-back boxes are read-only; only the button fills them.
    for (const char* name : {"txtRAHour", "txtRAMin", "txtDecSign", "txtDecDeg", "txtDecMin"})
        EXPECT_TRUE(child<QLineEdit>(name)->isReadOnly()) << name;
}

TEST_F(QuickGotoBarTest, TypedTargetGoesOutWithTheButtonsSign)
{
    child<QLineEdit>("txtGotoRAHour")->setText("5");
    child<QLineEdit>("txtGotoRAMin")->setText("34");
    child<QLineEdit>("txtGoToRASec")->setText("30");
    child<QLineEdit>("txtGotoDecDeg")->setText("22");
    auto* sign = child<QPushButton>("cmdDecSign");
    auto* hiddenSign = child<QLineEdit>("txtGotoDecSign");
    // The sign is held in a hidden line edit that follows the button's caption.
    EXPECT_FALSE(hiddenSign->isVisibleTo(&bar));

    sign->click();
    EXPECT_EQ(sign->text(), "-");
    EXPECT_EQ(hiddenSign->text(), "-");
    sign->click();
    EXPECT_EQ(sign->text(), "+");
    EXPECT_EQ(hiddenSign->text(), "+");

    child<QPushButton>("cmdQuickGoto")->click();
    // Waits up to 2 s for the 10 bytes of one command.
    ASSERT_TRUE(sim.waitForReceived(10, 2s));
    EXPECT_EQ(sim.receivedBytes(), "R3B77,0FA4");
    // The typed boxes keep their texts.
    EXPECT_EQ(child<QLineEdit>("txtGotoRAMin")->text(), "34");
    // The button captions, with their shortcut ampersands, are the same after the goto as before
    // it.
    EXPECT_EQ(child<QPushButton>("cmdQuickGoto")->text(), "&Quick GoTo");
    EXPECT_EQ(child<QPushButton>("cmdGetRA")->text(), "Get Scope &Position");
}

TEST_F(QuickGotoBarTest, EnteringATypedBoxSelectsItsText)
{
    for (const char* name :
         {"txtGotoRAHour", "txtGotoRAMin", "txtGotoDecDeg", "txtGotoDecMin", "txtGotoDecSec"}) {
        SCOPED_TRACE(name);
        auto* edit = child<QLineEdit>(name);
        edit->setText("12.5");
        edit->deselect();
        // A FocusIn with the Tab reason is sent straight to the edit. processEvents then lets any
        // queued work from the focus handler run before the selection is read.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &focusIn);
        QApplication::processEvents();
        EXPECT_EQ(edit->selectedText(), "12.5");
    }
}

TEST_F(QuickGotoBarTest, AlertsOnWithoutAnAltitudeHookSendNothing)
{
    setup.UseAltLimit = true;
    // With alerts on but no hook, the goto shows one Error box and sends nothing; the short wait
    // below finds no byte at the simulator.
    EXPECT_EQ(bar.quickGoto(), QuickGoto::Outcome::NotSent);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Error");
    EXPECT_FALSE(sim.waitForReceived(1, 100ms));
}

} // namespace
} // namespace stelvane
